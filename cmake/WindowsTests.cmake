# Windows test programs are declared once and used by both builds:
#  - the MinGW build compiles them;
#  - the native build registers them with CTest, run under Wine from the
#    MinGW build folder given by ZP_WINDOWS_BUILD_DIR.
#
# zp_windows_test(NAME name
#                 [TARGET target]          run an executable of the MinGW build
#                 [ARGS args...]           its command line
#                 [EXPECT code]            the Win32 exit code that passes (default 0)
#                 [LABELS labels...] [RESOURCE_LOCK locks...] [TIMEOUT seconds])
#
# The test passes when the program's full 32-bit exit code equals EXPECT
# (Wine's Unix exit status keeps only the low 8 bits, so a small Windows
# runner reports the real one).

set(ZP_WINDOWS_BUILD_DIR "" CACHE PATH "MinGW build folder whose programs the Wine tests run")

function(zp_windows_program_path out_var target)
  file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
  set(${out_var} "${ZP_WINDOWS_BUILD_DIR}/${relative}/${target}.exe" PARENT_SCOPE)
endfunction()

function(zp_windows_test)
  cmake_parse_arguments(T "" "NAME;TARGET;EXPECT;TIMEOUT" "ARGS;LABELS;RESOURCE_LOCK" ${ARGN})
  if(CMAKE_CROSSCOMPILING OR NOT ZP_WINDOWS_BUILD_DIR)
    return()
  endif()
  if(NOT T_EXPECT)
    set(T_EXPECT 0)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  zp_windows_program_path(program ${T_TARGET})
  add_test(NAME ${T_NAME}
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine-run.sh" --expect ${T_EXPECT} -- "${program}" ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "wine;${T_LABELS}"
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK wine_prefix_user
    COST 500
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "ZP_WINDOWS_BUILD_DIR=${ZP_WINDOWS_BUILD_DIR};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  if(T_RESOURCE_LOCK)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "wine_prefix_user;${T_RESOURCE_LOCK}")
  endif()
endfunction()

# A Wine test written as a shell script (for tests that drive several programs,
# the registry or the service control manager). The script gets WINEPREFIX,
# ZP_WINDOWS_BUILD_DIR and ZP_WINDOWS_TEST_DIR (this folder's MinGW twin).
function(zp_windows_script_test)
  cmake_parse_arguments(T "" "NAME;SCRIPT;TIMEOUT" "ARGS;LABELS;RESOURCE_LOCK" ${ARGN})
  if(CMAKE_CROSSCOMPILING OR NOT ZP_WINDOWS_BUILD_DIR)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/${T_SCRIPT}" ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "wine;${T_LABELS}"
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK wine_prefix_user
    COST 500
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "ZP_WINDOWS_BUILD_DIR=${ZP_WINDOWS_BUILD_DIR};ZP_WINDOWS_TEST_DIR=${ZP_WINDOWS_BUILD_DIR}/${relative};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;ZP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(T_RESOURCE_LOCK)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "wine_prefix_user;${T_RESOURCE_LOCK}")
  endif()
endfunction()

# One private Wine prefix per test run, created under the build folder and
# stopped at the end.
function(zp_windows_prefix_fixture)
  if(CMAKE_CROSSCOMPILING OR NOT ZP_WINDOWS_BUILD_DIR)
    return()
  endif()
  add_test(NAME wine_prefix_start
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh" start "${CMAKE_BINARY_DIR}/wineprefix")
  add_test(NAME wine_prefix_stop
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh" stop "${CMAKE_BINARY_DIR}/wineprefix")
  # The Wine tests take their turns one by one: they start early (a high
  # cost), so that the other tests fill the second processor beside them.
  set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine_prefix LABELS wine TIMEOUT 300 COST 600)
  set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS wine TIMEOUT 60)
endfunction()

# GoogleTest cross-built from Debian's sources, once per MinGW build, for the
# Windows test programs (targets gtest, gtest_main).
macro(zp_windows_googletest)
  if(NOT TARGET gtest)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    target_compile_options(gtest PRIVATE -w)
    target_compile_options(gtest_main PRIVATE -w)
  endif()
endmacro()
