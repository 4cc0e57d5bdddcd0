# vorlain_area(<Area> DIRS <folder>... [FILES <file>...] [EXCLUDE <file>...] [DEPS <target>...] [QT])
#
# Builds the static library Vorlain<Area> from the .cpp files of the folders (an
# interface library while an area has headers only) and, when Tests/<Area> holds
# .cpp files, the test executable <Area>Tests (vorlain_test).
#
# FILES names single sources of an area that shares a folder with another, EXCLUDE the
# sources of the folders that belong to that other area (paths from the source root). The
# headers of such a folder, as those of an area built on Qt, are included from the source root
# ("Components/...").
#
# QT marks an area built on Qt: its headers are included from the source root, moc runs over
# it, and its tests are Qt tests.
function(vorlain_area AREA)
  cmake_parse_arguments(ARG "QT" "" "DIRS;FILES;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  set(lib Vorlain${AREA})
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/Include/Cpp)
    target_link_libraries(${lib} PUBLIC ${ARG_DEPS})
    if(ARG_QT OR ARG_FILES OR ARG_EXCLUDE)
      target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
    endif()
    if(ARG_QT)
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
