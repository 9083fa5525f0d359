# Common compile settings for every target of the project.
#
# -frounding-math: the estimate calculation evaluates under upward rounding,
# so the compiler must not fold or reorder floating-point operations as if the
# rounding direction were fixed.
#
# Programs (the application, its tools, tests and benchmarks) allocate through
# mimalloc when it is installed: loading a workbook makes thousands of small
# allocations, and glibc's allocator was a quarter of its time. The sanitizers
# bring their own allocator, so they keep theirs.
function(kerbo_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -frounding-math)
  if(KERBO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" AND TARGET mimalloc AND NOT KERBO_SANITIZE)
    # Listed before the C library, so its malloc is the one every library binds to.
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()

# A library of the project: kerbo_library(name SOURCES ... LINK ...)
function(kerbo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  kerbo_target_options(${name})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  if(KERBO_SANITIZE)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# Tests run headless, in C.UTF-8 unless LC_ALL says otherwise (scripts/test.sh
# runs them once more with LC_ALL=ru_RU.UTF-8).
set(KERBO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")

# A GoogleTest executable: kerbo_gtest(name [OWN_MAIN] [ONE_PROCESS] SOURCES ... LINK ...)
# OWN_MAIN: the sources bring main() (for tests that need a Qt application).
# ONE_PROCESS: CTest runs the whole program once instead of each test alone
# (for programs that start an office once for all their tests).
function(kerbo_gtest name)
  cmake_parse_arguments(ARG "OWN_MAIN;ONE_PROCESS" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kerbo_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE KERBO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             KERBO_PROGRAM_DIR="${KERBO_PROGRAM_DIR}")
  if(ARG_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KERBO_TEST_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${KERBO_TEST_ENVIRONMENT}")
  endif()
endfunction()

# A QtTest executable, one per suite: kerbo_qtest(name SOURCES ... LINK ...)
function(kerbo_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kerbo_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Qt6::Test)
  target_compile_definitions(${name} PRIVATE KERBO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             KERBO_PROGRAM_DIR="${KERBO_PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KERBO_TEST_ENVIRONMENT}")
endfunction()
