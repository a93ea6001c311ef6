# Compiler settings shared by every target of the project.

find_program(KX_CCACHE ccache)
if(KX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${KX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KX_CCACHE})
endif()

# mold links the fifty-odd test programs, each pulling in the same large
# static libraries, several times faster than the default linker.
option(QUILLON_MOLD "Link with mold when the compiler can" ON)
if(QUILLON_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=mold KX_LINKER_MOLD)
  if(KX_LINKER_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# The program ships at -O2, the level the sanitizer test build compiles at.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

# Unity builds: each library compiles its sources in batches, so the platform
# layer's and the standard library's headers, and the inline functions they
# define, are compiled once per batch. With the sanitizers that code is half a
# library's compile time (fifty-six sources: 181 s in batches of eight, 91 s
# as one), most of it the instrumented inline functions rather than the
# parsing. Within one target no two sources may define file-local names alike.
option(QUILLON_UNITY "Compile each library's sources in unity batches" ON)
set(CMAKE_UNITY_BUILD ${QUILLON_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
# A test program's sources compile as one batch (0: no limit): a test file is
# mostly GoogleTest's, Qt's and the platform layer's headers, compiled once per
# batch, so one batch per program costs less than half of batches of eight.
set(KX_TEST_UNITY_BATCH_SIZE 0 CACHE STRING "Test sources per unity batch (0: the whole program)")
include(${CMAKE_CURRENT_LIST_DIR}/KxUnity.cmake)

# All text in the program is GBK; GB18030 writes every GBK character as GBK does.
add_compile_options(-fexec-charset=GB18030 -Wall -Wextra)
# Paths in objects (assertion texts, debug lines) are relative to the source
# tree, so a compiler cache filled by one clone serves a clone in another folder.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(QUILLON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The thread-sanitizer build (scripts/build.sh tsan): the project's own code
# with TSan. Qt and glib are not instrumented, so the accesses their own code
# makes are not judged (ignore_noninstrumented_modules; see tests/support/tsan.supp).
option(QUILLON_TSAN "Build the project's own code with ThreadSanitizer" OFF)
if(QUILLON_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(KX_TSAN_TEST_OPTIONS "TSAN_OPTIONS=ignore_noninstrumented_modules=1 history_size=7 suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp")
endif()

# The fuzzing build (scripts/fuzz.sh): gcc's basic-block hook on all of the
# project's code, which tests/fuzz turns into the fuzzer's edge coverage.
option(QUILLON_FUZZ "Build the fuzz targets as instrumented AFL++ programs" OFF)
if(QUILLON_FUZZ)
  add_compile_options(-fsanitize-coverage=trace-pc)
endif()

# A shared library of our own exports only its flat functions; the static
# libraries built into it stay private to it.
function(kx_hide_internals target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
endfunction()

# kx_add_test(<name> [GUI] [SHARDS <n>] SOURCES ... LIBS ...): one GoogleTest
# program per area, one CTest entry, or with SHARDS <n> entries that ctest runs
# side by side (kx_test_shards). Its main creates the Qt application object the
# platform layer runs on: a core application, or with GUI a widget application.
function(kx_add_test name)
  cmake_parse_arguments(ARG "GUI" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(test_main kx_gui_test_main)
  else()
    set(test_main kx_core_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${test_main} GTest::gtest)
  if("quillon_program" IN_LIST ARG_LIBS)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/program/MessageCentrePort.cpp)
  endif()
  # Each test file parses GoogleTest, Qt and the standard library again, the
  # larger part of its compile time; in batches that is done once per batch.
  # So file-local names (anonymous namespaces, statics) are unique within a
  # test folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QUILLON_UNITY} UNITY_BUILD_BATCH_SIZE ${KX_TEST_UNITY_BATCH_SIZE})
  if(QUILLON_SANITIZE OR QUILLON_TSAN)
    # The code under test is in the libraries, at -O2 and sanitized; test
    # bodies full of assertions cost more than twice the build time at -O2,
    # a quarter more with UBSan's checks and a tenth more with line tables,
    # and gain nothing from them (ASan stays: a test's own overrun shows).
    target_compile_options(${name} PRIVATE -O0 -g0)
    if(QUILLON_SANITIZE)
      target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    endif()
  endif()
  kx_test_program_folder(${name})
  if(ARG_SHARDS)
    kx_test_shards(${name} ${ARG_SHARDS})
  else()
    set(folder ${CMAKE_BINARY_DIR}/testbin/${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${folder})
    kx_test_entry_properties(${name} ${folder})
    add_custom_command(TARGET ${name} POST_BUILD COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/tmp)
  endif()
endfunction()

# What every CTest entry of a test program runs with; <folder> is its program
# folder. Temporary files go to a folder of the entry's own, so that entries
# and clones running side by side never meet on a fixed name under /tmp.
function(kx_test_entry_properties test folder)
  set(environment QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
    TMPDIR=${folder}/tmp ${KX_TSAN_TEST_OPTIONS} ${ARGN})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()

# A test program whose tests take minutes runs as <count> CTest entries,
# <name>.0 to <name>.<count-1>, each one of GoogleTest's shards (every
# <count>th test). A program keeps its settings, its registry file and what
# its tests write in its program folder, the folder of /proc/self/exe; so
# each shard runs a hard link of the program in a folder of its own,
# testbin/<name>/shard-<i>/ (a symbolic link would name the original's
# folder), beside links to what the build puts in the program's folder
# (kx_test_program_folder_file). The links are made again whenever the
# program is linked.
function(kx_test_shards name count)
  set(folder ${CMAKE_BINARY_DIR}/testbin/${name})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DSHARDS=${count}
      "-DBESIDE=$<TARGET_PROPERTY:${name},KX_PROGRAM_FOLDER_FILES>" -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KxTestShardFolders.cmake
    VERBATIM)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    set(shard ${folder}/shard-${index})
    add_test(NAME ${name}.${index} COMMAND ${shard}/${name} WORKING_DIRECTORY ${shard})
    kx_test_entry_properties(${name}.${index} ${shard} GTEST_TOTAL_SHARDS=${count} GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()

# kx_test_program_folder_file(<target> <name>...): files or folders the build
# puts in the test program's folder, which each shard's folder links to.
function(kx_test_program_folder_file target)
  set_property(TARGET ${target} APPEND PROPERTY KX_PROGRAM_FOLDER_FILES ${ARGN})
endfunction()

# kx_test_unity_apart(<target> <regex>): the target's sources whose text
# matches <regex> share unity batches only with each other. For tests that
# bring stand-ins into scope under the names of the program's own classes
# (a using-directive), which would make those names ambiguous in a batch
# neighbour that includes the real class.
function(kx_test_unity_apart target regex)
  get_target_property(sources ${target} SOURCES)
  set(apart_count 0)
  set(rest_count 0)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} hit REGEX "${regex}" LIMIT_COUNT 1)
    if(hit)
      set(kind apart)
    else()
      set(kind rest)
    endif()
    if(KX_TEST_UNITY_BATCH_SIZE GREATER 0)
      math(EXPR batch "${${kind}_count} / ${KX_TEST_UNITY_BATCH_SIZE}")
    else()
      set(batch 0)
    endif()
    math(EXPR ${kind}_count "${${kind}_count} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${kind}_${batch})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# Adds every direct subfolder of <dir> that has a CMakeLists.txt, in name order,
# except the ones listed after it.
function(kx_add_subdirectories dir)
  file(GLOB children RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(sub ${child} DIRECTORY)
    if(NOT sub IN_LIST ARGN)
      add_subdirectory(${dir}/${sub})
    endif()
  endforeach()
endfunction()

# Every test program runs from a program folder of its own: the settings it
# writes under that folder's Setting\ are read by no other test program that
# ctest runs at the same time.
function(kx_test_program_folder target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin/${target})
endfunction()

# The same, with a copy of one of our libraries beside the program, for tests
# that bind it from the program folder as the program does; the copy follows
# every rebuild of the library.
function(kx_test_program_folder_with_library target library file)
  set(folder ${CMAKE_BINARY_DIR}/testbin/${target})
  add_custom_command(OUTPUT ${folder}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${folder}/${file}
    DEPENDS ${library})
  add_custom_target(${target}_${library} DEPENDS ${folder}/${file})
  add_dependencies(${target} ${target}_${library})
  string(REGEX REPLACE "/.*" "" first ${file})
  kx_test_program_folder_file(${target} ${first})
endfunction()

# The formula library's default trees as a fresh install has them, in
# defaults/ of the test program's folder, for the journeys to copy into the
# settings folder. The installer keeps a tree already there, so the folder is
# written anew whenever the installer changes.
function(kx_test_default_formula_trees target)
  set(folder ${CMAKE_BINARY_DIR}/testbin/${target}/defaults)
  add_custom_command(OUTPUT ${folder}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:formix-default-trees> ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${folder}.stamp
    DEPENDS formix-default-trees)
  add_custom_target(${target}_default_trees DEPENDS ${folder}.stamp)
  add_dependencies(${target} ${target}_default_trees)
  kx_test_program_folder_file(${target} defaults)
endfunction()

function(kx_test_program_folder_with_commlet target)
  kx_test_program_folder_with_library(${target} Commlet libCommlet.so)
endfunction()

# kx_test_build_paths(<target> <key> <path> [<key> <path>...]): the paths of
# this build a test program reads (kxtest::BuildPath), filed beside it in
# build-paths.txt instead of compiled in, so its objects are alike in every
# clone and the compiler cache serves them. Paths may be generator expressions.
function(kx_test_build_paths target)
  set(content "")
  while(ARGN)
    list(POP_FRONT ARGN key path)
    string(APPEND content "${key}=${path}\n")
  endwhile()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/testbin/${target}/build-paths.txt CONTENT "${content}")
  kx_test_program_folder_file(${target} build-paths.txt)
endfunction()
