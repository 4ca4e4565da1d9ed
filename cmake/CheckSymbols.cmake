# cmake -DNM=<nm> -DLIBRARY_LIST=<file of library paths, one a line> -P CheckSymbols.cmake
# Every library of both programs linked into one executable must not meet a
# symbol twice: a function or object defined by two libraries (weak and
# inline definitions aside) works today only because no executable links
# both, and would silently take one of them the day one does.
if(NOT NM OR NOT LIBRARY_LIST)
  message(FATAL_ERROR "NM and LIBRARY_LIST must be given")
endif()
file(STRINGS ${LIBRARY_LIST} LIBRARIES)

set(_entries "")
foreach(_library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${_library}
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${_library}")
  endif()
  get_filename_component(_name ${_library} NAME)
  # "symbol type [value size]": strong code, data, zeroed and read-only data.
  string(REGEX MATCHALL "[^\n]+ [TDBR][^\n]*" _lines "${_out}")
  set(_seen "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE " [TDBR].*" "" _symbol "${_line}")
    list(APPEND _seen "${_symbol}")
  endforeach()
  list(REMOVE_DUPLICATES _seen)
  foreach(_symbol IN LISTS _seen)
    list(APPEND _entries "${_symbol} ${_name}")
  endforeach()
endforeach()

list(SORT _entries)
set(_offences "")
set(_last_symbol "")
set(_last_library "")
foreach(_entry IN LISTS _entries)
  string(REGEX REPLACE " [^ ]+$" "" _symbol "${_entry}")
  string(REGEX REPLACE "^.* " "" _library "${_entry}")
  if(_symbol STREQUAL _last_symbol)
    list(APPEND _offences "${_symbol}: ${_last_library} and ${_library}")
  endif()
  set(_last_symbol "${_symbol}")
  set(_last_library "${_library}")
endforeach()

if(_offences)
  list(LENGTH _offences _count)
  list(JOIN _offences "\n  " _text)
  message(FATAL_ERROR "${_count} symbols defined by two libraries:\n  ${_text}")
endif()
list(LENGTH LIBRARIES _count)
message(STATUS "No symbol is defined by two of the ${_count} libraries")
