# lumora_library(<name> DEPENDS ...)
# One static library per source folder, named lumora_<name>, built from every .cpp of the
# folder (not its sub-folders); its DEPENDS list is the folder's dependency statement.
function(lumora_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(target lumora_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

# lumora_tests(<label> DEPENDS ...)
# One test executable per tested folder from its *.cpp files, labelled with the folder's name
# for `ctest -L`.
function(lumora_tests label)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(target tests_${label})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} lumora_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label}
    ENVIRONMENT "LUMORA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests"
    DISCOVERY_TIMEOUT 60)
endfunction()
