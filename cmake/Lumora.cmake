# lumora_folder_sources(<variable>)
# Every .cpp of the current folder and of its sub-folders, except sub-folders that have a
# CMakeLists.txt of their own: those are libraries of their own (a Qt or Linux layer, the camera
# value rules the bridge needs early).
function(lumora_folder_sources variable)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS own_lists)
    get_filename_component(folder ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# lumora_library(<name> DEPENDS ...)
# One static library per source folder, named lumora_<name>, built from every .cpp of the
# folder and its sub-folders (see lumora_folder_sources); its DEPENDS list is the folder's
# dependency statement.
function(lumora_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(target lumora_${name})
  lumora_folder_sources(sources)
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
# One test executable per tested folder from the *.cpp files of the folder and its sub-folders,
# labelled with the folder's name for `ctest -L`.
function(lumora_tests label)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(target tests_${label})
  lumora_folder_sources(sources)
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
