# Run by the build (cmake -P): reads RULES, one layer a line as "DIR|FLAT|ALLOWED,...", and fails
# when a source of a layer includes, by its path from ROOT, a header of a layer it may not
# include. Writes STAMP when every include points down.
cmake_minimum_required(VERSION 3.20)
file(STRINGS ${RULES} lines)

# The layer folders in descending order, so that a folder comes before any folder its name
# begins with: "platform/sdl/x.h" is the window's, not the platform core's.
set(dirs "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 dir)
  list(APPEND dirs ${dir})
endforeach()
list(SORT dirs COMPARE STRING ORDER DESCENDING)

# The project's own top folders: an include under one of them that is no layer's (the content
# generator, the setup program, the tests) is above every layer.
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)

set(faults "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 dir)
  list(GET fields 1 flat)
  list(GET fields 2 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  if(flat)
    file(GLOB files ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  else()
    file(GLOB_RECURSE files ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${include}")
      # The layer the header belongs to: the longest layer folder it lies in.
      set(owner "")
      foreach(candidate IN LISTS dirs)
        string(FIND "${header}" "${candidate}/" at)
        if(at EQUAL 0)
          set(owner ${candidate})
          break()
        endif()
      endforeach()
      if(owner STREQUAL "")
        string(REGEX MATCH "^[^/]+" top "${header}")
        if(NOT header MATCHES "/" OR NOT top IN_LIST tops)
          continue() # not one of the project's headers
        endif()
        set(owner ${top})
      endif()
      if(NOT owner IN_LIST allowed)
        file(RELATIVE_PATH where ${ROOT} ${file})
        string(APPEND faults "  ${where} (layer ${dir}) includes \"${header}\" (${owner})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A layer may include only itself and the layers below it:\n${faults}")
endif()
file(TOUCH ${STAMP})
