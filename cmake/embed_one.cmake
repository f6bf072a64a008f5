# Script mode: writes the text of IN (with #include "x" lines expanded) as a C++
# character array NAME in namespace NAMESPACE to OUT.
cmake_minimum_required(VERSION 3.25)
function(expand_includes path depth result)
  if(depth GREATER 8)
    message(FATAL_ERROR "include nesting too deep at ${path}")
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "included file not found: ${path}")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  file(READ "${path}" text)
  math(EXPR next "${depth} + 1")
  while(TRUE)
    string(REGEX MATCH "#include[ \t]+\"([^\"]+)\"" directive "${text}")
    if(NOT directive)
      break()
    endif()
    expand_includes("${dir}/${CMAKE_MATCH_1}" ${next} inner)
    string(REPLACE "${directive}" "${inner}" text "${text}")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

expand_includes("${IN}" 0 body)
string(FIND "${body}" ")velmora\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} contains the raw-string delimiter")
endif()
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; edit the source file, not this one.\n"
  "namespace ${NAMESPACE} {\n"
  "extern const char ${NAME}[];\n"
  "const char ${NAME}[] = R\"velmora(${body})velmora\";\n"
  "}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
