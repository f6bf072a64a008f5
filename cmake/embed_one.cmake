# Script mode: writes the text of IN (with its includes expanded) as a C++
# character array NAME in namespace NAMESPACE to OUT; with -DPLAIN=ON, the
# expanded text alone.
#
# The include rule, the same in the authoring mode's reader (app/stage_files.cpp,
# whose tests hold the two to the same text): a line that holds nothing but
# `#include "name"` (blanks around it allowed) is replaced by the text of that
# file, relative to the including file, itself expanded, at most 8 deep. Every
# line of the result ends in a newline alone (file(READ) turns CRLF into one). Any other mention of #include (in a
# comment, after code) stays as it is.
cmake_minimum_required(VERSION 3.25)

# The text of a file with each line ended by a newline (a last line without one
# gets one), for both sides of an include to agree on where lines end.
function(read_lines path result)
  file(READ "${path}" text)
  string(LENGTH "${text}" length)
  if(length GREATER 0)
    math(EXPR last "${length} - 1")
    string(SUBSTRING "${text}" ${last} 1 end)
    if(NOT end STREQUAL "\n")
      string(APPEND text "\n")
    endif()
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(expand_includes path depth result)
  if(depth GREATER 8)
    message(FATAL_ERROR "include nesting too deep at ${path}")
  endif()
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "included file not found: ${path}")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  read_lines("${path}" text)
  math(EXPR next "${depth} + 1")
  # `rest` always starts with a newline of its own (not part of the text), so
  # that a directive on the first line is found like any other.
  set(rest "\n${text}")
  set(out "")
  while(TRUE)
    string(REGEX MATCH "\n[ \t]*#include[ \t]+\"([^\"\n]+)\"[ \t\r]*\n" directive "${rest}")
    if(NOT directive)
      break()
    endif()
    set(name "${CMAKE_MATCH_1}")
    string(FIND "${rest}" "${directive}" at)
    string(LENGTH "${directive}" directiveLength)
    # The text before the directive, with the newline that ends its last line.
    if(at GREATER 0)
      string(SUBSTRING "${rest}" 1 ${at} before)
      string(APPEND out "${before}")
    endif()
    expand_includes("${dir}/${name}" ${next} inner)
    string(APPEND out "${inner}")
    math(EXPR after "${at} + ${directiveLength}")
    string(SUBSTRING "${rest}" ${after} -1 tail)
    set(rest "\n${tail}")
  endwhile()
  string(SUBSTRING "${rest}" 1 -1 tail)
  string(APPEND out "${tail}")
  set(${result} "${out}" PARENT_SCOPE)
endfunction()

expand_includes("${IN}" 0 body)
if(PLAIN)
  # The stage alone, includes expanded, for a translation step to read.
  file(WRITE "${OUT}" "${body}")
  return()
endif()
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
