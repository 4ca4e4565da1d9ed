# Incremental builds: moc does not notice sources that a glob adds later,
# so a changed source list drops the moc step's stamp and it runs again.
function(_rerun_autogen_on_new_sources name sources)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt")
  set(_old "")
  if(EXISTS "${_list}")
    file(READ "${_list}" _old)
  endif()
  if(NOT _old STREQUAL "${sources}")
    file(WRITE "${_list}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
  endif()
endfunction()

# One OBJECT library per subsystem: every unit is linked, so self-registering
# units are never dropped. Sources are the .cpp files of the folder itself and
# of the SUBDIRS named.
function(add_subsystem_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;SUBDIRS" ${ARGN})
  set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_dir IN LISTS ARG_SUBDIRS)
    list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
  if(NOT _sources)
    message(STATUS "${name}: no sources yet, target skipped")
    return()
  endif()
  add_library(${name} OBJECT ${_sources})
  _rerun_autogen_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# A GoogleTest executable from the .cpp files of the current test folder.
# OBJECT libraries do not pass their objects on, so every subsystem the
# test needs is named in LIBS.
function(add_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    message(STATUS "${name}: no tests yet, target skipped")
    return()
  endif()
  add_executable(${name} ${_sources} ${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp)
  _rerun_autogen_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()
