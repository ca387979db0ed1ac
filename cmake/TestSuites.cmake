# Run after a test binary is built (cmake -P): lists its GoogleTest cases and writes one
# CTest per suite, `<binary>.<Suite>` running `--gtest_filter=<Suite>.*`, so that a
# whole suite shares one process start. Suites named in ISOLATED (comma-separated) get
# one CTest, and one process, per case instead.
#
# Inputs: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, ISOLATED.

cmake_minimum_required(VERSION 3.20)

# Sanitizer settings for every test process, the listing run included.
set(test_environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0" "UBSAN_OPTIONS=print_stacktrace=1")
set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=0")

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE "," ";" isolated "${ISOLATED}")

function(bracket out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(script "# Written by cmake/TestSuites.cmake from `${TEST_TARGET} --gtest_list_tests`.\n")
bracket(exe "${TEST_EXECUTABLE}")
bracket(workdir "${TEST_WORKING_DIR}")
bracket(environment "${test_environment}")
macro(add_ctest name filter)
  bracket(quoted_name "${name}")
  bracket(quoted_filter "--gtest_filter=${filter}")
  string(APPEND script "add_test(${quoted_name} ${exe} ${quoted_filter})\n"
    "set_tests_properties(${quoted_name} PROPERTIES WORKING_DIRECTORY ${workdir} "
    "ENVIRONMENT ${environment} LABELS ${TEST_TARGET})\n")
endmacro()

# The listing names a suite flush left ("Suite." or "Prefix/Suite/0.  # TypeParam = int")
# and its cases indented below it ("  Case" or "  Case/0  # GetParam() = 3"); other lines,
# such as gtest_main's greeting, are no names.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suite_count 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    math(EXPR suite_count "${suite_count} + 1")
    if(NOT suite IN_LIST isolated)
      add_ctest("${TEST_TARGET}.${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND suite IN_LIST isolated)
    add_ctest("${TEST_TARGET}.${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

if(suite_count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
