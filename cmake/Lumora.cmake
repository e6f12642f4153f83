# Build helpers of every folder: one library per src/ folder, one test executable per tested
# folder, for the core and for the folders that use Qt Widgets. A view folder under src/ui/ has
# two: its Qt views, and the plain rules beside them that build and test without Qt.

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

# lumora_exclude_sources(<variable> <file>...)
# Drops the named files of the current folder from the list of sources in <variable>.
function(lumora_exclude_sources variable)
  set(sources ${${variable}})
  foreach(file IN LISTS ARGN)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# lumora_warnings(<target> [TESTS])
# The warnings every target compiles with. Product code is also held to -Wpedantic; test code is
# not, because GoogleTest's macros trip it.
function(lumora_warnings target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  set(pedantic -Wpedantic)
  if(ARG_TESTS)
    set(pedantic)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra ${pedantic}
                         -Wno-missing-field-initializers)
endfunction()

# lumora_library(<name> [SOURCES <file>...] DEPENDS ...)
# One static library per source folder, named lumora_<name>, built from every .cpp of the
# folder and its sub-folders (see lumora_folder_sources); its DEPENDS list is the folder's
# dependency statement. With SOURCES it is built from those files of the folder only: a view
# folder's plain rules, which build without Qt beside the views that use them.
function(lumora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target lumora_${name})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    lumora_folder_sources(sources)
  endif()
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
  lumora_warnings(${target})
endfunction()

# lumora_tests(<label> DEPENDS ...)
# One test executable per tested folder from the *.cpp files of the folder and its sub-folders,
# labelled with the folder's name for `ctest -L`. Tests link the test support library (the
# doubles and fixtures); the product never does.
function(lumora_tests label)
  lumora_test_executable(tests_${label} ${label} ${ARGN})
endfunction()

# lumora_qt_library(<name> [EXCLUDE <file>...] DEPENDS ...): as lumora_library, for a folder
# that uses Qt Widgets. A main.cpp in the folder is the entry point of an executable, not part of
# the library; EXCLUDE leaves out the folder's plain rules, which are a library of their own.
function(lumora_qt_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS" ${ARGN})
  set(target lumora_${name})
  lumora_folder_sources(sources)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  lumora_exclude_sources(sources ${ARG_EXCLUDE})
  add_library(${target} STATIC ${sources})
  # moc reads our headers only, so it need not wait for the libraries we link.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Qt6::Widgets)
  lumora_warnings(${target})
endfunction()

# lumora_qt_tests(<label> <target> [EXCLUDE <file>...] DEPENDS ...): a test executable of Qt
# views or Qt services from the folder's *.cpp files, with the shared main() that starts the Qt
# application; Qt draws into its offscreen platform, so no display is needed. EXCLUDE leaves out
# the tests of the folder's plain rules (see lumora_rules_tests).
function(lumora_qt_tests label target)
  lumora_test_executable(${target} ${label} QT ${ARGN})
endfunction()

# lumora_tests_at_scales(<target> <label> <gtest filter>): the filter's tests of a Qt test
# executable once more at each of the desktop's fractional scales, 125 % and 150 %.
function(lumora_tests_at_scales target label filter)
  string(REGEX REPLACE "[^A-Za-z]" "" name "${filter}")
  foreach(scale 1.25 1.5)
    add_test(NAME ${name}AtScale${scale} COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${name}AtScale${scale} PROPERTIES
      LABELS ${label}
      ENVIRONMENT "QT_SCALE_FACTOR=${scale};LUMORA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests")
  endforeach()
endfunction()

# lumora_rules_tests(<label> <target> SOURCES <file>... DEPENDS ...): a test executable without
# Qt from the listed files of the folder: the tests of a view folder's plain rules, which sit
# beside the tests of its Qt views and also build and run where Qt is missing.
function(lumora_rules_tests label target)
  lumora_test_executable(${target} ${label} ${ARGN})
endfunction()

# lumora_test_executable(<target> <label> [QT] [SOURCES <file>...] [EXCLUDE <file>...]
#                        DEPENDS ...): what the test helpers share.
function(lumora_test_executable target label)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;EXCLUDE;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    lumora_folder_sources(sources)
  endif()
  lumora_exclude_sources(sources ${ARG_EXCLUDE})
  if(NOT sources)
    return()
  endif()
  if(ARG_QT)
    # The Qt main chooses the offscreen platform itself: test discovery runs the executable
    # without the test environment.
    set(qt_libraries Qt6::Widgets)
    set(gtest_main lumora_qttestmain)
  else()
    set(qt_libraries)
    set(gtest_main GTest::gtest_main)
  endif()
  add_executable(${target} ${sources})
  if(ARG_QT)
    # moc reads our headers only, so it need not wait for the libraries we link.
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} ${qt_libraries} lumora_testsupport
                        GTest::gtest GTest::gmock ${gtest_main})
  lumora_warnings(${target} TESTS)
  # Test code keeps line tables only: a failure, a debugger's backtrace and a sanitizer report
  # still name file and line, and full debug information of the test code was about a third of
  # its compile time. The product code the tests link keeps its full debug information.
  target_compile_options(${target} PRIVATE -g1)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label}
    ENVIRONMENT "LUMORA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests"
    DISCOVERY_TIMEOUT 60)
endfunction()
