# vorlain_area(<Area> DIRS <folder>... [DEPS <target>...] [QT])
#
# Builds the static library Vorlain<Area> from the .cpp files of the folders (an
# interface library while an area has headers only) and, when Tests/<Area> holds
# .cpp files, the test executable <Area>Tests, registered with CTest.
#
# QT marks an area built on Qt: its headers are included from the source root
# ("Components/..."), moc runs over it, and its tests link Qt Test and the test support
# of Tests/Support/Qt (the application object) and run on Qt's offscreen platform.
function(vorlain_area AREA)
  cmake_parse_arguments(ARG "QT" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(lib Vorlain${AREA})
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/Include/Cpp)
    target_link_libraries(${lib} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
      target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
      set_target_properties(${lib} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR}/Include/Cpp)
    target_link_libraries(${lib} INTERFACE ${ARG_DEPS})
  endif()

  if(VORLAIN_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/${AREA}/*.cpp)
    if(tests)
      set(exe ${AREA}Tests)
      add_executable(${exe} ${tests})
      # Tests find committed fixtures (fuzz corpora, golden files) below the source root.
      target_compile_definitions(${exe} PRIVATE VORLAIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      target_link_libraries(${exe} PRIVATE ${lib} VorlainTestSupport GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
      set(properties LABELS ${AREA})
      if(ARG_QT)
        file(GLOB qt_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/Support/Qt/*.cpp)
        target_sources(${exe} PRIVATE ${qt_support})
        target_link_libraries(${exe} PRIVATE Qt6::Test)
        set_target_properties(${exe} PROPERTIES AUTOMOC ON)
        list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      endif()
      gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    endif()
  endif()
endfunction()
