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
  reader_register_folder(${name} ${ARG_DEPS})
endfunction()

# The layers, checked once every library is made (reader_check_layers at the
# end of the top CMakeLists.txt): each library made by reader_folder_library,
# or registered with reader_register_folder, names in DEPS exactly the
# libraries of ours whose headers its folder's files include, stands on one
# of the layers, and includes only libraries on the layers below its own. A
# hidden dependency, an include of a folder that is no library, a library
# named and never included, a library on no layer, and an include of a
# library on its own layer or above stop the configuration with the mend.
function(reader_register_folder name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY READER_LIBRARY_OF_${folder} ${name})
  set_property(GLOBAL PROPERTY READER_FOLDER_OF_${name} ${folder})
  set_property(GLOBAL PROPERTY READER_DEPS_OF_${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY READER_LIBRARIES ${name})
endfunction()

# Stops the configuration when `name` (on layer `own`) includes `library`
# (on layer `theirs`) from `file`, which is only right from a layer above.
function(reader_check_layer_order name own file library theirs)
  if(theirs LESS own)
    return()
  endif()
  get_property(folder GLOBAL PROPERTY READER_FOLDER_OF_${library})
  if(theirs EQUAL own)
    message(SEND_ERROR "${file} includes ${folder}/, but ${library} stands beside ${name} on "
                       "layer ${own}, and libraries side by side include nothing of each other: "
                       "move what both need down into a library on a layer below them")
  else()
    message(SEND_ERROR "${file} includes ${folder}/, but ${library} (layer ${theirs}) stands "
                       "above ${name} (layer ${own}): move what ${name} needs of it down to a "
                       "layer below ${name}, or, where ${library} itself belongs lower, move it "
                       "to a layer below ${name} in reader_check_layers (top CMakeLists.txt)")
  endif()
endfunction()

function(reader_check_library name)
  get_property(own GLOBAL PROPERTY READER_FOLDER_OF_${name})
  get_property(deps GLOBAL PROPERTY READER_DEPS_OF_${name})
  get_property(ours GLOBAL PROPERTY READER_LIBRARIES)
  get_property(own_layer GLOBAL PROPERTY READER_LAYER_OF_${name})
  file(GLOB files ${PROJECT_SOURCE_DIR}/${own}/*.cpp ${PROJECT_SOURCE_DIR}/${own}/*.h)
  set(used "")
  set(seen "")  # each folder reported once
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]+/[^\"/]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.+)/[^\"/]+\".*" "\\1" folder "${include}")
      if(folder STREQUAL own)
        continue()
      endif()
      if(folder IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${folder})
      get_property(library GLOBAL PROPERTY READER_LIBRARY_OF_${folder})
      if(NOT library)
        message(SEND_ERROR "${file} includes ${folder}/, which is no library of ours")
        continue()
      elseif(NOT library IN_LIST deps)
        message(SEND_ERROR "${file} includes ${folder}/: name ${library} in the DEPS of ${name}")
      endif()
      get_property(their_layer GLOBAL PROPERTY READER_LAYER_OF_${library})
      if(own_layer AND their_layer)
        reader_check_layer_order(${name} ${own_layer} ${file} ${library} ${their_layer})
      endif()
      list(APPEND used ${library})
    endforeach()
  endforeach()
  foreach(dep IN LISTS deps)
    if(dep IN_LIST ours AND NOT dep IN_LIST used)
      message(SEND_ERROR "${name} names ${dep} in its DEPS but includes none of its headers")
    endif()
  endforeach()
endfunction()

# Each argument is one layer, from the ground up: the libraries that stand on
# it, separated by blanks. A library of another platform's build may be named
# where it is not made.
function(reader_check_layers)
  set(layer 0)
  foreach(libraries_on_layer IN LISTS ARGN)
    math(EXPR layer "${layer} + 1")
    separate_arguments(names UNIX_COMMAND "${libraries_on_layer}")
    foreach(name IN LISTS names)
      set_property(GLOBAL PROPERTY READER_LAYER_OF_${name} ${layer})
    endforeach()
  endforeach()
  get_property(libraries GLOBAL PROPERTY READER_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_property(own_layer GLOBAL PROPERTY READER_LAYER_OF_${library})
    if(NOT own_layer)
      message(SEND_ERROR "${library} stands on no layer: name it in reader_check_layers (top "
                         "CMakeLists.txt) on the layer above the highest library it includes")
    endif()
    reader_check_library(${library})
  endforeach()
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
