# Layering rules that the build enforces (needs ProjectTargets.cmake).
#
# Engine libraries (everything under src/pressbench but the program's own
# app/ folder) draw no widgets and talk to no desktop bus. A library that
# hosts real controls says so with the target property HOSTS_CONTROLS.
set(FORBIDDEN_ENGINE_LINKS Qt6::Widgets Qt6::DBus Qt6::PrintSupport)

# Fails the configuration when one of Targets links a forbidden library.
function(check_engine_links)
  foreach(_target IN LISTS ARGN)
    get_target_property(_hosts ${_target} HOSTS_CONTROLS)
    if(_hosts)
      continue()
    endif()
    reached_targets(_reached ${_target})
    foreach(_forbidden IN LISTS FORBIDDEN_ENGINE_LINKS)
      if(_forbidden IN_LIST _reached)
        message(FATAL_ERROR "Engine library ${_target} links ${_forbidden}; engine libraries draw no widgets "
                            "and use no desktop bus")
      endif()
    endforeach()
  endforeach()
endfunction()

# The library targets defined in Dir and the folders below it, but Skip.
function(library_targets_below out dir skip)
  set(_result "")
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "LIBRARY$")
      list(APPEND _result ${_target})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    if(NOT _subdir IN_LIST skip)
      library_targets_below(_below ${_subdir} "${skip}")
      list(APPEND _result ${_below})
    endif()
  endforeach()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()
