# vorlain_test(<Name> SOURCES <file>... [LIBS <target>...] LABEL <label> [QT] [OWN_MAIN]
#              [INCLUDES <folder>...] [DEFINITIONS <name=value>...] [ENVIRONMENT <name=value>])
#
# Builds the GoogleTest executable <Name> from SOURCES, linked with LIBS and the test support
# of Tests/Support, and registers its tests with CTest under LABEL. Tests find committed
# fixtures (fuzz corpora, golden files) below VORLAIN_SOURCE_DIR, the source root.
#
# QT marks tests built on Qt: moc runs over them, they link Qt Test and run on Qt's offscreen
# platform. OWN_MAIN leaves out GoogleTest's main() for tests that bring their own; otherwise
# Qt tests get the application object of Tests/Support/Qt. ENVIRONMENT takes the place of the
# offscreen platform's variable; it is one variable, since a list does not survive the test
# discovery.
#
# Every test runs through VORLAIN_TEST_LAUNCHER (cmake/RunInScratch.sh), which gives it a
# home, settings, data, cache, runtime and temporary folder of its own below the build folder;
# process tests registered with add_test put it before their command themselves.

# The launcher; CMake puts a target's CROSSCOMPILING_EMULATOR in front of its discovered tests
# and of the listing that discovers them, also when not cross-compiling (under CMake 3.29 and
# later, policy CMP0158 keeps this while it is not set to NEW).
set(VORLAIN_TEST_LAUNCHER /bin/sh ${CMAKE_CURRENT_LIST_DIR}/RunInScratch.sh ${CMAKE_BINARY_DIR}/s)

function(vorlain_test NAME)
  cmake_parse_arguments(ARG "QT;OWN_MAIN" "LABEL;ENVIRONMENT" "SOURCES;LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES})
  target_compile_definitions(${NAME} PRIVATE VORLAIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ${ARG_DEFINITIONS})
  target_include_directories(${NAME} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} VorlainTestSupport GTest::gtest GTest::gmock Threads::Threads)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${NAME} PRIVATE GTest::gtest_main)
  endif()
  set(environment "")
  if(ARG_QT)
    if(NOT ARG_OWN_MAIN)
      file(GLOB qt_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/Support/Qt/*.cpp)
      target_sources(${NAME} PRIVATE ${qt_support})
    endif()
    target_link_libraries(${NAME} PRIVATE Qt6::Test)
    set(environment "QT_QPA_PLATFORM=offscreen")
  endif()
  set_target_properties(${NAME} PROPERTIES AUTOMOC ${ARG_QT} CROSSCOMPILING_EMULATOR "${VORLAIN_TEST_LAUNCHER}")
  if(ARG_ENVIRONMENT)
    set(environment "${ARG_ENVIRONMENT}")
  endif()
  set(properties LABELS ${ARG_LABEL})
  if(environment)
    list(APPEND properties ENVIRONMENT "${environment}")
  endif()
  gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
