# orv_compile_as_test(<target>): the compile options of the tests' own units.
function(orv_compile_as_test target)
  if(ORV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Combined, a file's own fixtures sit in an included file's unnamed namespace, which gcc
    # would report for every test of them.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # The tests' own units optimise less than the code they test: -O2 took a fifth longer to
  # compile them, for programs that spend their time in the libraries.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  # One kind of code for every test unit, whether its program links the presenter (whose
  # libraries ask for position-independent code) or not: they share one precompiled header.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# orv_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One test program per folder's tests/, registered with CTest as one entry.
function(orv_add_tests name)
  if(NOT ORV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES ORV_TEST_PROGRAM ON)
  orv_compile_as_test(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvtestsupport orvtestchecks GTest::gtest
    GTest::gmock GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY ORV_TEST_PROGRAMS ${name})
  # One CTest entry per program rather than per test: starting a process per test costs more
  # than the tests themselves, above all under the sanitizers.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # With a locale path set, the C library keeps a locale's name list to the end once a library
  # the station links (libcurl's) has looked up the locale: not a leak of the station's.
  set_tests_properties(${name} PROPERTIES LABELS ${name}
    ENVIRONMENT "LOCPATH=${ORV_TEST_LOCALES}:/usr/lib/locale;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform-qt/tests/lsan.supp")
endfunction()

# orv_add_test_support(<name> SOURCES <files...> LIBS <targets...>)
# Helpers that test programs of other folders (and benchmarks) share, compiled once as a static
# library in the folder that owns them rather than again into every program that uses them.
function(orv_add_test_support name)
  if(NOT ORV_BUILD_TESTS AND NOT ORV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  orv_compile_as_test(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} orvtestsupport)
  # A build of the benchmarks alone has no GoogleTest: the helpers they use assert nothing.
  if(ORV_BUILD_TESTS)
    target_link_libraries(${name} PUBLIC GTest::gtest GTest::gmock)
  endif()
endfunction()

# Adds the listed folders that exist: a folder joins the build when its first code arrives.
macro(orv_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# orv_compile_alone(<target> <files...>): the files, given relative to the calling folder, compile
# on their own rather than in one of the target's combined units.
function(orv_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# orv_group_units_by_folder(<dir>): the combined units of the targets of <dir> and its subfolders
# hold one source folder each. A unit then changes only when a file of its own folder comes or
# goes, so a new file meets only its neighbours, and files elsewhere never start to clash (fixed
# batches would shift every later file into a new neighbourhood).
function(orv_group_units_by_folder dir)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    orv_group_units_by_folder(${sub})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(type ${target} TYPE)
    if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      if(NOT relative MATCHES "^[^.].*\\.cpp$")
        continue()
      endif()
      get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(alone)
        continue()
      endif()
      get_filename_component(folder ${relative} DIRECTORY)
      string(MAKE_C_IDENTIFIER "in_${folder}" group)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    endforeach()
  endforeach()
endfunction()

# orv_add_programs_target(<dir>): the target `programs` builds every program of <dir> and its
# subfolders but the test programs (the station, Dovefeed, the test servers, the benchmarks), with
# the libraries they link.
function(orv_add_programs_target dir)
  orv_collect_programs(${dir} programs)
  add_custom_target(programs)
  if(programs)
    add_dependencies(programs ${programs})
  endif()
endfunction()

function(orv_collect_programs dir out)
  set(found)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    orv_collect_programs(${sub} in_sub)
    list(APPEND found ${in_sub})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(test ${target} ORV_TEST_PROGRAM)
    if(type STREQUAL "EXECUTABLE" AND NOT test)
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# orv_precompile(<target> <header>): the target's units share <header> (relative to the calling
# folder) as a precompiled header, when ORV_PCH is on. For libraries of many units whose common
# headers cost more to parse than most of their units' own code. clang only: gcc 12 loses the
# system-header mark of what comes from a precompiled header and warns inside the standard library.
function(orv_precompile target header)
  if(ORV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  endif()
endfunction()

# orv_share_test_pch(): every test program reuses the precompiled header of orvtestchecks, so
# that the test units parse gtest, gmock and the libraries' common headers once a build rather
# than once a program. Called once every folder is added: the header's target comes after the
# platform's tests.
function(orv_share_test_pch)
  if(NOT (ORV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang") OR NOT TARGET orvtestchecks)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY ORV_TEST_PROGRAMS)
  foreach(program ${programs})
    set_target_properties(${program} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM orvtestchecks)
  endforeach()
endfunction()

# orv_station_library(<name> <libraries...>): the folder library <name> of the station, made with
# add_library(<name> STATIC ...) in its folder, links the station's folder libraries its code
# includes (<libraries>, which docs/architecture.md's folder order places below it) and the
# libraries below the station. Its units share the station's precompiled header.
function(orv_station_library name)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} orvgui orvsocket orvmsg orvutility orvplatform)
  if(TARGET manager_precompiled)
    set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM manager_precompiled)
  endif()
endfunction()

# orv_test_windows(<program> STATION | <folder>/<Name>...): the windows the sessions of a test
# program register (the session fixture's RegisterTestWindows, defined in a file made here): the
# whole station's (STATION, linking manager_rudorar), or the core's and those of the folders named,
# each by Register<Name>Windows of manager/<folder>/<Name>Windows.h, in the order given, linking
# the folders' libraries. A window folder's program thus links only the folders its tests open.
function(orv_test_windows program)
  if(NOT TARGET ${program})
    return()
  endif()
  if(ARGN STREQUAL "STATION")
    set(includes "#include \"manager/rudorar/StationWindows.h\"\n")
    set(calls "  RegisterStationWindows(registry);\n")
    set(libraries manager_rudorar)
  else()
    set(includes "#include \"manager/core/app/KindTemplates.h\"\n")
    set(calls "  RegisterCoreWindows(registry);\n")
    set(libraries manager_core_app)
    foreach(entry ${ARGN})
      get_filename_component(folder ${entry} DIRECTORY)
      get_filename_component(name ${entry} NAME)
      string(APPEND includes "#include \"manager/${entry}Windows.h\"\n")
      string(APPEND calls "  Register${name}Windows(registry);\n")
      string(REPLACE "/" "_" library "manager_${folder}")
      list(APPEND libraries ${library})
    endforeach()
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}_windows.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "\
// The windows the sessions of ${program} register.
#include \"manager/core/session/tests/SessionTestSupport.h\"
${includes}
void RegisterTestWindows(CWindowRegistry& registry) {
${calls}}
" @ONLY)
  target_sources(${program} PRIVATE ${file})
  target_link_libraries(${program} PRIVATE ${libraries})
endfunction()
