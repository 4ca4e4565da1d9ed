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
    # A library without sources yet still names its links, so its users build.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} OBJECT ${_sources})
  _rerun_autogen_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# The targets Libs reach through their link interfaces, Libs included.
# With OBJECT_ONLY the walk keeps to OBJECT libraries.
function(reached_targets out)
  cmake_parse_arguments(ARG "OBJECT_ONLY" "" "" ${ARGN})
  set(_todo ${ARG_UNPARSED_ARGUMENTS})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _item)
    if(_item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(_item "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET ${_item} OR _item IN_LIST _seen)
      continue()
    endif()
    if(ARG_OBJECT_ONLY)
      get_target_property(_type ${_item} TYPE)
      if(NOT _type STREQUAL "OBJECT_LIBRARY")
        continue()
      endif()
    endif()
    list(APPEND _seen ${_item})
    get_target_property(_links ${_item} INTERFACE_LINK_LIBRARIES)
    if(_links)
      list(APPEND _todo ${_links})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# OBJECT libraries do not pass their objects on to the targets that link
# them through another library: an executable names every one.
# Links Target with Libs and every OBJECT library they reach.
function(link_with_object_closure target)
  reached_targets(_objects OBJECT_ONLY ${ARGN})
  target_link_libraries(${target} PRIVATE ${ARGN} ${_objects})
endfunction()

# A GoogleTest executable from the .cpp files of the current test folder,
# linking LIBS and the OBJECT libraries they reach.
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
  link_with_object_closure(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# Runs the cases of Target matching Filter once more as an unprivileged user
# (the "permission denied" paths that root never meets); a skipped case fails.
function(add_unprivileged_test name target filter)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-unprivileged.sh $<TARGET_FILE:${target}>
                   --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                          FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
