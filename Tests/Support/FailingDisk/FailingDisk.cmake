# The failing disk of the process tests (FailingDisk.c) and the program that shows it at work.
# Included by the tool's tests: VORLAIN_FAILING_DISK_PRELOAD is what they put in LD_PRELOAD.
add_library(FailingDisk MODULE ${CMAKE_CURRENT_LIST_DIR}/FailingDisk.c)
# Any program may preload it, also one without sanitizers: it carries none.
set_target_properties(FailingDisk PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra" LINK_OPTIONS "")
target_link_libraries(FailingDisk PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)

add_executable(FailingDiskCheck ${CMAKE_CURRENT_LIST_DIR}/FailingDiskCheck.cpp)

# A program built with AddressSanitizer wants the sanitizer's runtime first among the loaded
# libraries: a shared runtime goes before the library in LD_PRELOAD.
set(VORLAIN_FAILING_DISK_PRELOAD $<TARGET_FILE:FailingDisk>)
if(VORLAIN_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${sanitizer_runtime}" AND EXISTS "${sanitizer_runtime}")
    set(VORLAIN_FAILING_DISK_PRELOAD "${sanitizer_runtime}:${VORLAIN_FAILING_DISK_PRELOAD}")
  endif()
endif()
