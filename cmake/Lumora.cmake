# lumora_library(<folder> SOURCES ... DEPENDS ...)
# One static library per source folder, named lumora_<folder>; its DEPENDS list is the
# folder's dependency statement.
function(lumora_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target lumora_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# lumora_tests(<label> SOURCES ... DEPENDS ...)
# One test executable per tested folder, labelled with the folder's name for `ctest -L`.
function(lumora_tests label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target tests_${label})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} lumora_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label}
    ENVIRONMENT "LUMORA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests"
    DISCOVERY_TIMEOUT 60)
endfunction()
