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

# Qt resources of a STATIC library: the linker would drop their objects, as
# nothing refers to them, so they form an OBJECT library whose objects go on
# the link line of every executable that reaches Target. Sources are .qrc
# files or rcc output; a second call adds to the first. The .qrc files are
# compiled here rather than by AUTORCC, so the objects are known when the
# link lines are written.
function(add_library_resources target)
  get_target_property(_rcc Qt6::rcc LOCATION)
  set(_sources "")
  foreach(_file IN LISTS ARGN)
    if(NOT _file MATCHES "\\.qrc$")
      list(APPEND _sources ${_file})
      continue()
    endif()
    get_filename_component(_name ${_file} NAME_WE)
    set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${_name}.cpp)
    execute_process(COMMAND ${_rcc} --list ${_file} OUTPUT_VARIABLE _inputs OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" _inputs "${_inputs}")
    add_custom_command(OUTPUT ${_cpp}
                       COMMAND Qt6::rcc --name ${_name} --output ${_cpp} ${_file}
                       DEPENDS ${_file} ${_inputs}
                       VERBATIM)
    list(APPEND _sources ${_cpp})
  endforeach()
  set_source_files_properties(${_sources} PROPERTIES SKIP_AUTOGEN ON)
  if(TARGET ${target}_resources)
    target_sources(${target}_resources PRIVATE ${_sources})
    return()
  endif()
  add_library(${target}_resources OBJECT ${_sources})
  set_target_properties(${target}_resources PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(${target}_resources PRIVATE Qt6::Core)
  target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_resources>)
  add_dependencies(${target} ${target}_resources)
endfunction()

# One STATIC library per subsystem: an executable links only the units it
# reaches, so units start through explicit start-up calls, never static
# initialisers. Sources are the .cpp files of the folder itself and of the
# SUBDIRS named; its .qrc files become the library's resources.
# The heavy, stable headers (Qt Core and the standard library) are compiled
# once per layer (platform_, snippetry_, pressbench_): the first library of a
# layer owns the precompiled header, the others reuse it.
option(AXTOOLS_PCH "Precompile the Qt Core and standard headers once per layer" ON)

function(_use_layer_pch name)
  string(REGEX MATCH "^[a-z]+_" _layer "${name}")
  get_property(_owner GLOBAL PROPERTY AXTOOLS_PCH_OWNER_${_layer})
  if(_owner)
    target_precompile_headers(${name} REUSE_FROM ${_owner})
  else()
    target_precompile_headers(${name} PRIVATE <QByteArray> <QHash> <QList> <QString> <QStringList> <algorithm>
                              <functional> <map> <memory> <unordered_map> <vector>)
    set_property(GLOBAL PROPERTY AXTOOLS_PCH_OWNER_${_layer} ${name})
  endif()
endfunction()

# NO_PCH: the library's own headers must come before Qt's (GLib headers use
# the names Qt's keywords define).
function(add_subsystem_library name)
  cmake_parse_arguments(ARG "NO_PCH" "" "LINKS;SUBDIRS" ${ARGN})
  set(_patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_dir IN LISTS ARG_SUBDIRS)
    list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
  file(GLOB _resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _sources)
    # A library without sources yet still names its links, so its users build.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  # The folders of its sources, for the layering test of includes.
  set(_folders "")
  foreach(_source IN LISTS _sources)
    get_filename_component(_folder ${_source} DIRECTORY)
    file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/src ${_folder})
    list(APPEND _folders ${_folder})
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  set_property(TARGET ${name} PROPERTY SOURCE_FOLDERS ${_folders})
  _compile_for_program_lto(${name})
  if(AXTOOLS_PCH AND NOT ARG_NO_PCH)
    _use_layer_pch(${name})
  endif()
  _rerun_autogen_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(_resources)
    add_library_resources(${name} ${_resources})
  endif()
endfunction()

# The targets Libs reach through their link interfaces, Libs included.
function(reached_targets out)
  set(_todo ${ARGN})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _item)
    while(_item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(_item "${CMAKE_MATCH_1}")
    endwhile()
    if(NOT TARGET ${_item} OR _item IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_item})
    get_target_property(_links ${_item} INTERFACE_LINK_LIBRARIES)
    if(_links)
      list(APPEND _todo ${_links})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

set(AXTOOLS_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together in one unit (0: a folder's all)")

# A GoogleTest executable from the .cpp files of the current test folder,
# linking LIBS (and through them what they link).
function(add_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    message(STATUS "${name}: no tests yet, target skipped")
    return()
  endif()
  add_executable(${name} ${_sources} ${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp)
  # Test files share most of their headers: compiled in batches, each
  # header is parsed once a batch. A batch of 0 puts a folder's every file
  # in one unit, which shows any clash of file-local names.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${AXTOOLS_TEST_UNITY_BATCH})
  # The code under test is optimised in its libraries; the test bodies need
  # only build quickly. GCC takes a file included into a batch for a header
  # and warns of its fixtures in anonymous namespaces.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>
                                         $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # Only the shared main carries the build folder, so the other sources stay
  # free of absolute paths for the compiler cache.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                              PROPERTIES COMPILE_DEFINITIONS "AXTOOLS_BINARY_DIR=\"${CMAKE_BINARY_DIR}\"")
  _rerun_autogen_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY AXTOOLS_TEST_EXECUTABLES ${name})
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

# tests.shuffled: every test executable once more, all its tests in one
# process in the order of one shuffle seed (AXTOOLS_SHUFFLE_SEED), so that
# no test leans on another having run before it. Called once, after every
# test folder.
function(add_shuffled_tests_run)
  get_property(_executables GLOBAL PROPERTY AXTOOLS_TEST_EXECUTABLES)
  set(_files "")
  foreach(_executable IN LISTS _executables)
    list(APPEND _files $<TARGET_FILE:${_executable}>)
  endforeach()
  set(AXTOOLS_SHUFFLE_SEED 7303 CACHE STRING "Seed of the tests.shuffled run")
  add_test(NAME tests.shuffled
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-shuffled.sh ${AXTOOLS_SHUFFLE_SEED} ${_files})
  set_tests_properties(tests.shuffled PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 3600
                                                 LABELS shuffled)
endfunction()

# The programs' heap. Layout makes and frees millions of small objects a
# document, which jemalloc serves about a fifth faster than the C library's
# allocator at the same peak. Sanitizer builds keep the C library's, which
# the sanitizers replace with their own; so does a tree configured with
# -DPROGRAM_ALLOCATOR_LIBRARY=OFF, for heap profilers that hook malloc.
find_library(PROGRAM_ALLOCATOR_LIBRARY NAMES jemalloc)

# The programs' code. Linked with link-time optimisation, a long document
# converts a tenth to a fifth faster: the hot paths of layout and painting cross
# many small functions in different libraries. The libraries' objects carry
# machine code as well (fat objects), so the tests link them as before,
# without the long optimising link. Sanitizer and fuzzing trees leave it off,
# and so does a tree configured with -DAXTOOLS_PROGRAM_LTO=OFF.
option(AXTOOLS_PROGRAM_LTO "Link the programs with link-time optimisation" ON)
set(_program_lto OFF)
if(AXTOOLS_PROGRAM_LTO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND CMAKE_CXX_COMPILER_AR)
  set(_program_lto ON)
  # Everything but the programs links with lld, which takes the machine code
  # and leaves the intermediate code alone. GNU ld would hand it to GCC's
  # plugin even with -fno-lto, and then defines the members of an archive
  # named twice on a link line twice.
  find_program(LLD_LINKER ld.lld REQUIRED)
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:AXTOOLS_PROGRAM>>>:-fno-lto;-fuse-ld=lld>")
  # Archives of fat objects need the plugin's symbol table.
  set(CMAKE_AR "${CMAKE_CXX_COMPILER_AR}")
  set(CMAKE_RANLIB "${CMAKE_CXX_COMPILER_RANLIB}")
endif()

# The programs' branches and code layout. scripts/train-profile.sh builds a
# tree with AXTOOLS_PROGRAM_PROFILE=GENERATE, converts the benchmark pages
# with it and leaves the counts beside the objects of the tree that is then
# configured with USE; the converter runs about a seventh faster. Code the
# training never ran is optimised as without a profile, and a source changed
# since the training keeps its counts only where its functions still match.
# Needs the optimising link; sanitizer and fuzzing trees leave it off.
set(AXTOOLS_PROGRAM_PROFILE "" CACHE STRING "Profile of the programs' code: empty, GENERATE or USE")
set(_program_profile_options "")
if(_program_lto AND AXTOOLS_PROGRAM_PROFILE STREQUAL "GENERATE")
  # The converter packs pages on threads: their counts add up atomically.
  set(_program_profile_options -fprofile-generate -fprofile-update=prefer-atomic)
  add_link_options(-fprofile-generate)
elseif(_program_lto AND AXTOOLS_PROGRAM_PROFILE STREQUAL "USE")
  set(_program_profile_options -fprofile-use -fprofile-partial-training -Wno-missing-profile
                               -Wno-coverage-mismatch)
elseif(AXTOOLS_PROGRAM_PROFILE)
  message(WARNING "AXTOOLS_PROGRAM_PROFILE=${AXTOOLS_PROGRAM_PROFILE} ignored: GENERATE or USE, with the optimising link")
endif()

# The training tree links only the programs, so its objects need no machine
# code of their own.
set(_program_lto_objects -ffat-lto-objects)
if(AXTOOLS_PROGRAM_PROFILE STREQUAL "GENERATE")
  set(_program_lto_objects -fno-fat-lto-objects)
endif()

function(_compile_for_program_lto target)
  if(_program_lto)
    target_compile_options(${target} PRIVATE -flto=auto ${_program_lto_objects} ${_program_profile_options})
  endif()
endfunction()

# A program executable: its heap and its optimising link.
function(set_up_program target)
  if(PROGRAM_ALLOCATOR_LIBRARY AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_libraries(${target} PRIVATE ${PROGRAM_ALLOCATOR_LIBRARY})
  endif()
  if(_program_lto)
    set_target_properties(${target} PROPERTIES AXTOOLS_PROGRAM ON)
    _compile_for_program_lto(${target})
    # Qt's hash tables trip GCC's object-size warning once inlined across units.
    target_link_options(${target} PRIVATE -flto=auto -Wno-alloc-size-larger-than)
  endif()
endfunction()
