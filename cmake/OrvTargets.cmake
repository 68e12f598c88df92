# orv_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One test program per folder's tests/, registered with CTest as one entry.
function(orv_add_tests name)
  if(NOT ORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The test files of a folder compile as a few combined units: each repeats the same heavy
  # headers (the test framework, the messages), which cost three times the tests themselves.
  # Helpers a test file keeps to itself therefore need names of their own within the folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORV_UNITY_TESTS})
  if(ORV_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Combined, a file's own fixtures sit in an included file's unnamed namespace, which gcc
    # would report for every test of them.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # The tests' own units optimise less than the code they test: -O2 took a fifth longer to
  # compile them, for programs that spend their time in the libraries.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvtestsupport GTest::gtest GTest::gmock
    GTest::gtest_main)
  # One CTest entry per program rather than per test: starting a process per test costs more
  # than the tests themselves, above all under the sanitizers.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS ${name}
    ENVIRONMENT "LOCPATH=${ORV_TEST_LOCALES}:/usr/lib/locale")
endfunction()

# Adds the listed folders that exist: a folder joins the build when its first code arrives.
macro(orv_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
