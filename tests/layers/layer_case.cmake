# One case of the layer check: writes a tree of three one-file libraries
# (low, beside and high), configures it with the project's own check, and
# fails unless the configuration ends as the case expects.
#   cmake -DCASE=NAME -DSOURCE_DIR=REPO -DWORK_DIR=FOLDER -P layer_case.cmake

# Each case: the layers, the DEPS of each library, the includes each file
# adds, and the text the configuration must stop with ("" = it must succeed).
set(layers "\"low beside\" \"high\"")
set(low_deps "")
set(beside_deps "")
set(high_deps "low")
set(low_includes "")
set(beside_includes "")
set(high_includes "low/low.h")
set(expected "")
if(CASE STREQUAL "Sound")
elseif(CASE STREQUAL "IncludeOfALayerAbove")
  set(low_deps "high")
  set(low_includes "high/high.h")
  set(expected "but high \\(layer 2\\) stands above low \\(layer 1\\)")
elseif(CASE STREQUAL "IncludeOfALibraryBeside")
  set(low_deps "beside")
  set(low_includes "beside/beside.h")
  set(expected "but beside stands beside low on layer 1")
elseif(CASE STREQUAL "LibraryOnNoLayer")
  set(layers "\"low beside\"")
  set(expected "high stands on no layer")
elseif(CASE STREQUAL "HiddenDependency")
  set(high_deps "")
  set(expected "includes low/: name low in the DEPS of high")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(tree ${WORK_DIR}/tree)
set(top "cmake_minimum_required(VERSION 3.25)\nproject(LayerCase LANGUAGES CXX)\n")
string(APPEND top "include(${SOURCE_DIR}/cmake/ProjectOptions.cmake)\n")
foreach(library low beside high)
  set(text "")
  foreach(header IN LISTS ${library}_includes)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${tree}/${library}/${library}.h "#pragma once\n")
  file(WRITE ${tree}/${library}/${library}.cpp "${text}int ${library}_value = 1;\n")
  file(WRITE ${tree}/${library}/CMakeLists.txt
       "reader_folder_library(${library} DEPS ${${library}_deps})\n")
  string(APPEND top "add_subdirectory(${library})\n")
endforeach()
string(APPEND top "reader_check_layers(${layers})\n")
file(WRITE ${tree}/CMakeLists.txt "${top}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${WORK_DIR}/build
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n\t]+" " " said "${err}")  # messages come wrapped
if(expected STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the sound tree did not configure:\n${err}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "the tree configured, where the check should stop it with: ${expected}")
elseif(NOT said MATCHES "${expected}")
  message(FATAL_ERROR "the check did not say \"${expected}\":\n${err}")
endif()
