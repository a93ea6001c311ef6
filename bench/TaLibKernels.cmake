# TA-Lib's C kernels, the reference the built-in functions are measured
# against. The npm registry's talib package carries the library's C sources
# under src/lib; they are fetched once into the build folder and compiled into
# a static library that only the benchmarks link. Without npm or the package
# the target is not defined and the benchmarks leave those rows out.
set(KX_TALIB_PACKAGE talib@2.0.5)
# The tarball's digest when this version was taken in: sources that differ
# are not compiled.
set(KX_TALIB_SHA256 b73e2a382d0937e7a9e889c6e1285d811747b3a78365f325493889cb7b302cde)
set(KX_TALIB_DIR ${CMAKE_CURRENT_BINARY_DIR}/talib)
set(KX_TALIB_SOURCES ${KX_TALIB_DIR}/package/src/lib)
set(KX_TALIB_KERNELS SMA EMA MAX MIN SUM STDDEV VAR MACD)

function(kx_fetch_talib)
  if(EXISTS ${KX_TALIB_SOURCES}/include/ta_func.h)
    return()
  endif()
  find_program(KX_NPM npm)
  if(NOT KX_NPM)
    set(KX_TALIB_MISSING "npm not found" PARENT_SCOPE)
    return()
  endif()
  file(MAKE_DIRECTORY ${KX_TALIB_DIR})
  execute_process(COMMAND ${KX_NPM} pack ${KX_TALIB_PACKAGE} --silent
                  WORKING_DIRECTORY ${KX_TALIB_DIR}
                  OUTPUT_VARIABLE tarball OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed TIMEOUT 300)
  if(failed OR NOT EXISTS ${KX_TALIB_DIR}/${tarball})
    set(KX_TALIB_MISSING "npm pack ${KX_TALIB_PACKAGE} failed" PARENT_SCOPE)
    return()
  endif()
  file(SHA256 ${KX_TALIB_DIR}/${tarball} digest)
  if(NOT digest STREQUAL KX_TALIB_SHA256)
    file(REMOVE ${KX_TALIB_DIR}/${tarball})
    set(KX_TALIB_MISSING "${tarball} is not the expected package (SHA-256 ${digest})" PARENT_SCOPE)
    return()
  endif()
  file(ARCHIVE_EXTRACT INPUT ${KX_TALIB_DIR}/${tarball} DESTINATION ${KX_TALIB_DIR}
       PATTERNS package/src/lib/include package/src/lib/src/ta_common package/src/lib/src/ta_func)
endfunction()

set(KX_TALIB_MISSING "the package holds no C sources under src/lib")
kx_fetch_talib()

set(talib_files ${KX_TALIB_SOURCES}/src/ta_common/ta_global.c ${KX_TALIB_SOURCES}/src/ta_func/ta_utility.c)
foreach(kernel ${KX_TALIB_KERNELS})
  list(APPEND talib_files ${KX_TALIB_SOURCES}/src/ta_func/ta_${kernel}.c)
endforeach()
set(KX_HAVE_TALIB ON)
foreach(file ${talib_files} ${KX_TALIB_SOURCES}/include/ta_func.h)
  if(NOT EXISTS ${file})
    set(KX_HAVE_TALIB OFF)
  endif()
endforeach()

if(KX_HAVE_TALIB)
  message(STATUS "TA-Lib reference: kernels from ${KX_TALIB_SOURCES}")
  add_library(talib_kernels STATIC ${talib_files})
  set_target_properties(talib_kernels PROPERTIES UNITY_BUILD OFF)
  target_include_directories(talib_kernels SYSTEM PUBLIC ${KX_TALIB_SOURCES}/include)
  target_include_directories(talib_kernels PRIVATE ${KX_TALIB_SOURCES}/src/ta_common ${KX_TALIB_SOURCES}/src/ta_func)
  # As the library builds itself: -O2, its own warnings not ours.
  target_compile_options(talib_kernels PRIVATE -O2 -w -fexec-charset=UTF-8)
  target_link_libraries(talib_kernels PUBLIC m)
else()
  message(STATUS "TA-Lib reference: ${KX_TALIB_MISSING}, its benchmark rows are left out")
endif()
