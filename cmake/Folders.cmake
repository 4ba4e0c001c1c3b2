# Each source folder adds its files to a library and builds its tests into one
# executable. Globbing keeps new screens from touching shared build files.

set(MARROWBY_PCH ${CMAKE_SOURCE_DIR}/src/pch.h)

# Two precompiled headers, each built once and reused by every target of its
# kind. Tests need their own: GoogleTest's targets define GTEST_HAS_PTHREAD,
# which a header built without it would not match, and gtest itself is as
# costly to parse as Qt. Everything else shares the first.
add_library(marrowby_pch OBJECT ${CMAKE_SOURCE_DIR}/src/pch.cpp)
target_link_libraries(marrowby_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
# No moc: the targets hold no Q_OBJECT class, and an empty
# mocs_compilation.cpp would load the header once more for nothing.
set_target_properties(marrowby_pch PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
target_precompile_headers(marrowby_pch PRIVATE ${MARROWBY_PCH})

add_library(marrowby_test_pch OBJECT ${CMAKE_SOURCE_DIR}/src/pch.cpp)
target_link_libraries(marrowby_test_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql
                      GTest::gtest)
set_target_properties(marrowby_test_pch PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
target_precompile_headers(marrowby_test_pch PRIVATE ${MARROWBY_PCH} <gtest/gtest.h>)

# The tests' own code is built unoptimised and without debug information: it
# spends its time in the libraries and the database, GoogleTest's macros
# compile in half the time at -O0 that they take at -O1, and a failing case
# says what failed itself. The code under test keeps the build type's flags.
set(MARROWBY_TEST_OPT $<$<NOT:$<CONFIG:Debug>>:-O0> $<$<NOT:$<CONFIG:Debug>>:-g0>)
target_compile_options(marrowby_test_pch PRIVATE ${MARROWBY_TEST_OPT})

function(marrowby_use_pch target)
  target_precompile_headers(${target} REUSE_FROM marrowby_pch)
endfunction()

function(marrowby_use_test_pch target)
  target_precompile_headers(${target} REUSE_FROM marrowby_test_pch)
  target_compile_options(${target} PRIVATE ${MARROWBY_TEST_OPT})
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
  # A test program's files include their own moc output, which leaves its
  # mocs_compilation.cpp empty; loading the header for it would cost more
  # than two seconds of each such program's build.
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Adds every .cpp/.h of the calling folder (tests excepted) to TARGET.
function(marrowby_folder_sources target)
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "_test\\.cpp$")
  target_sources(${target} PRIVATE ${_src})
endfunction()

# A side program's folder: its files, main.cpp excepted, as the shared
# library LIBRARY on LINKS (which its tests and other programs link), and
# main.cpp as the program PROGRAM on that library, stamped with the version.
# With MAIN_PCH the main reads the one precompiled header too, and so is
# position-independent like it.
function(marrowby_side_program library program)
  cmake_parse_arguments(P "MAIN_PCH" "" "LINKS" ${ARGN})
  add_library(${library} SHARED)
  target_link_libraries(${library} PUBLIC ${P_LINKS})
  marrowby_use_pch(${library})
  marrowby_folder_sources(${library})
  get_target_property(_src ${library} SOURCES)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set_property(TARGET ${library} PROPERTY SOURCES ${_src})
  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${library})
  target_compile_definitions(${program} PRIVATE MARROWBY_VERSION="${PROJECT_VERSION}")
  if(P_MAIN_PCH)
    set_target_properties(${program} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
    marrowby_use_pch(${program})
  endif()
endfunction()

# The folder's tests NAME on LIBS, which start the built PROGRAM: built after
# it, with its path in the definition DEFINE.
function(marrowby_program_tests name program define)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  marrowby_folder_tests(${name} LIBS ${T_LIBS})
  if(TARGET ${name})
    add_dependencies(${name} ${program})
    target_compile_definitions(${name} PRIVATE ${define}="$<TARGET_FILE:${program}>")
  endif()
endfunction()

# Builds the folder's *_test.cpp into NAME and registers each case with CTest.
# COST starts its cases before the cheaper ones: a fresh clone has no timings
# of its own, and long cases started last would leave the other cores idle.
function(marrowby_folder_tests name)
  cmake_parse_arguments(T "" "COST" "LIBS" ${ARGN})
  set(_cost)
  if(T_COST)
    set(_cost COST ${T_COST})
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport testsupport_main
                        GTest::gtest)
  marrowby_use_test_pch(${name})
  # One value per property: the discovery splits a list value into words,
  # which took every property after it. test_main.cpp turns the web
  # engine's sandbox off, and the run's --timeout bounds each case.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${_cost})
endfunction()
