# velmora_library(NAME SHARED|STATIC DIR LINK...) globs the folder's sources so that
# adding a file never means editing a build script.
function(velmora_library name kind)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} ${kind} ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# velmora_test(NAME LINK...) builds every *.cpp of the current test folder into one
# GoogleTest binary and registers its cases with CTest.
function(velmora_test name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Each test process gets a fresh sandbox home (tests/support/TestSandbox.cpp).
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestSandbox.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} platform_foundation GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
