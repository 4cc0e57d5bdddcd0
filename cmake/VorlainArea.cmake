# vorlain_area(<Area> DIRS <folder>... [DEPS <target>...] [QT])
#
# Builds the static library Vorlain<Area> from the .cpp files of the folders (an
# interface library while an area has headers only) and, when Tests/<Area> holds
# .cpp files, the test executable <Area>Tests (vorlain_test).
#
# QT marks an area built on Qt: its headers are included from the source root
# ("Components/..."), moc runs over it, and its tests are Qt tests.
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
      set(qt "")
      if(ARG_QT)
        set(qt QT)
      endif()
      vorlain_test(${AREA}Tests SOURCES ${tests} LIBS ${lib} LABEL ${AREA} ${qt})
    endif()
  endif()
endfunction()
