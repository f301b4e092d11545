# The show's layers as libraries, and the check that keeps each layer's includes pointing down.
#
# Every source includes headers by their path from the project's root ("graphics/surface.h"),
# which keeps a file's layer visible at each include. One include root serves all layers, so
# the compiler alone would let a low layer include a high one; the check below, which the build
# runs before any layer compiles, refuses that.

set(TROX_LAYERS "" CACHE INTERNAL "")

# trox_layer(NAME DIR [NON_RECURSIVE] [DEPENDS target...] [EXCLUDE file...])
# A static library of DIR's sources (below it, unless NON_RECURSIVE; EXCLUDE names files in DIR
# left out). It may include its own headers and those of the layers it DEPENDS on, and of theirs.
function(trox_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NON_RECURSIVE" "" "DEPENDS;EXCLUDE")
  if(arg_NON_RECURSIVE)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${dir}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TROX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS})

  # What it may include: its own folder and everything the layers below it may.
  set(allowed ${dir})
  foreach(dependency IN LISTS arg_DEPENDS)
    get_property(below GLOBAL PROPERTY TROX_LAYER_ALLOWED_${dependency})
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TROX_LAYER_ALLOWED_${name} ${allowed})
  set_property(GLOBAL PROPERTY TROX_LAYER_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY TROX_LAYER_FLAT_${name} ${arg_NON_RECURSIVE})
  set_property(GLOBAL APPEND PROPERTY TROX_LAYER_NAMES ${name})
endfunction()

# Adds the include check over every layer declared so far; each layer's library waits for it.
function(trox_check_layers)
  get_property(names GLOBAL PROPERTY TROX_LAYER_NAMES)
  set(rules "")
  set(all_files "")
  foreach(name IN LISTS names)
    get_property(dir GLOBAL PROPERTY TROX_LAYER_DIR_${name})
    get_property(flat GLOBAL PROPERTY TROX_LAYER_FLAT_${name})
    get_property(allowed GLOBAL PROPERTY TROX_LAYER_ALLOWED_${name})
    if(flat)
      file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
           ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    else()
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
           ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    endif()
    list(APPEND all_files ${files})
    string(REPLACE ";" "," allowed_list "${allowed}")
    string(APPEND rules "${dir}|${flat}|${allowed_list}\n")
  endforeach()
  set(rules_file ${CMAKE_BINARY_DIR}/layers.rules)
  file(WRITE ${rules_file}.new "${rules}")
  file(COPY_FILE ${rules_file}.new ${rules_file} ONLY_IF_DIFFERENT)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DRULES=${rules_file}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${all_files} ${rules_file} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that every layer includes only the layers below it"
    VERBATIM)
  add_custom_target(trox_layer_check DEPENDS ${stamp})
  foreach(name IN LISTS names)
    add_dependencies(${name} trox_layer_check)
  endforeach()
endfunction()
