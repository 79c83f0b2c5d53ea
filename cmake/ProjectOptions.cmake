# One place that gives every target of ours the language level and warnings:
# besides -Wall -Wextra, a name that hides another and an implicit conversion
# that may change a value or its sign are warnings too. With READER_WERROR
# every warning is an error.
function(reader_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
  if(READER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every source file in the calling folder (not below it),
# linked to the libraries named after DEPS.
function(reader_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    reader_target_options(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The test main shared by every test program: it sets READER_SOURCE_DIR and
# READER_BINARY_DIR for the tests (unless the environment already has them).
function(reader_test_main target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/main/test_main.cpp)
  target_compile_definitions(${target} PRIVATE TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${target} PRIVATE GTest::gtest)
endfunction()

# A test program made of every source file in the calling folder, registered
# with CTest through GoogleTest's discovery.
function(reader_folder_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  reader_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  reader_test_main(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
