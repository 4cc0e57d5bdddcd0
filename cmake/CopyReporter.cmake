# cmake -D FROM=<folder of Bugwisp> -D TO=<folder of the tool> -P CopyReporter.cmake
#
# Copies the error reporter and its language files into the tool's folder; files that have not
# changed are left alone.
file(GLOB reporter_files ${FROM}/Bugwisp ${FROM}/Bugwisp*.btx)
file(MAKE_DIRECTORY ${TO})
file(COPY ${reporter_files} DESTINATION ${TO})
