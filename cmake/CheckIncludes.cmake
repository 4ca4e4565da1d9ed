# cmake -DSOURCE_DIR=<tree> -P CheckIncludes.cmake
# The two programs share no code: sources of src/snippetry never include
# headers of src/pressbench, and the other way round; the same holds for
# their tests.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()

set(_offences "")
foreach(_pair "snippetry;pressbench" "pressbench;snippetry")
  list(GET _pair 0 _side)
  list(GET _pair 1 _other)
  file(GLOB_RECURSE _files ${SOURCE_DIR}/src/${_side}/*.h ${SOURCE_DIR}/src/${_side}/*.cpp
       ${SOURCE_DIR}/tests/${_side}/*.h ${SOURCE_DIR}/tests/${_side}/*.cpp)
  foreach(_file IN LISTS _files)
    file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${_other}/")
    foreach(_line IN LISTS _lines)
      file(RELATIVE_PATH _relative ${SOURCE_DIR} ${_file})
      string(STRIP "${_line}" _line)
      list(APPEND _offences "${_relative}: ${_line}")
    endforeach()
  endforeach()
endforeach()

if(_offences)
  list(JOIN _offences "\n  " _text)
  message(FATAL_ERROR "Headers of the other program included:\n  ${_text}")
endif()
message(STATUS "No source includes the other program's headers")
