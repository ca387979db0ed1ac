# velmora_library(NAME SHARED|STATIC DIR LINK...) globs the folder's sources so that
# adding a file never means editing a build script.
function(velmora_library name kind)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} ${kind} ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# velmora_test(NAME LINK... [ISOLATED SUITE...]) builds every *.cpp of the current test
# folder into one GoogleTest binary and registers it with CTest: one test per suite,
# named <binary>.<Suite>, so that a suite's cases share one process (cmake/TestSuites.cmake).
# A suite named after ISOLATED runs each case in a fresh process instead; say why at the call.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "ISOLATED" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Each test process gets a fresh sandbox home (tests/support/TestSandbox.cpp) and a main
  # that stops the platform's workers before the exit (tests/support/TestMain.cpp).
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestSandbox.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} platform_foundation
    GTest::gtest GTest::gmock)
  # Not position-independent: a sanitizer build's test binary carries millions of relative
  # relocations, which the loader would apply at every start, and a suite is a start.
  target_link_options(${name} PRIVATE -no-pie)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")

  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  string(REPLACE ";" "," isolated "${ARG_ISOLATED}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${name} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${suites_file}
            -D ISOLATED=${isolated} -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# velmora_platform_layer(NAME [FLAT] PUBLIC|PRIVATE LINK...) adds the current folder's
# sources (its subfolders too, unless FLAT) and links to the one platform library, and
# defines NAME as a target that stands for the layer: linking it links velmora_platform.
function(velmora_platform_layer name)
  cmake_parse_arguments(ARG "FLAT" "" "PUBLIC;PRIVATE" ${ARGN})
  if(ARG_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  target_sources(velmora_platform PRIVATE ${srcs})
  # The other layers are already inside the library.
  list(FILTER ARG_PUBLIC EXCLUDE REGEX "^platform_")
  list(FILTER ARG_PRIVATE EXCLUDE REGEX "^platform_")
  target_link_libraries(velmora_platform PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE velmora_platform)
endfunction()

# velmora_bind_own_functions(TARGET): a shared library's calls and vtable entries that name
# its own functions are bound when it is linked, not looked up by name across every loaded
# library at each start (about 3,300 fewer lookups for the platform's). Data (typeinfo,
# statics of inline functions) is still bound by name, so each stays one in the process.
function(velmora_bind_own_functions target)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()

# velmora_export_headers_only(TARGET): a shared library exports only what its headers
# declare (each wraps its declarations in the library's EXPORT_BEGIN and EXPORT_END), so
# what its .cpp files keep to themselves, and every inline function, is bound when it is
# linked rather than looked up by the loader at each start. Static variables of inline
# functions stay exported, so each is still one in the process.
function(velmora_export_headers_only target)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${target} PRIVATE LINKER:-O1)
endfunction()
