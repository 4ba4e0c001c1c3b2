# Each source folder adds its files to a library and builds its tests into one
# executable. Globbing keeps new screens from touching shared build files.

set(MARROWBY_PCH ${CMAKE_SOURCE_DIR}/src/pch.h)

# Adds every .cpp/.h of the calling folder (tests excepted) to TARGET.
function(marrowby_folder_sources target)
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "_test\\.cpp$")
  target_sources(${target} PRIVATE ${_src})
endfunction()

# Builds the folder's *_test.cpp into NAME and registers each case with CTest.
function(marrowby_folder_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport testsupport_main
                        GTest::gtest GTest::gmock)
  # Own header per test: Qt Test defines a macro per folder, so one shared header would not be used.
  target_precompile_headers(${name} PRIVATE ${MARROWBY_PCH})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
               TIMEOUT 120)
endfunction()

