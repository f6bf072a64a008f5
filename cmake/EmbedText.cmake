# Turns text files (shader stages) into constant strings compiled into a target.
#
#   velmora_embed_text(TARGET target NAMESPACE ns FILES stage=path/file.glsl ...)
#
# Each FILES entry "name=path" becomes `extern const char name[]` in namespace ns.
# A line of the form `#include "other.glsl"` is replaced by that file's text (paths
# relative to the including file), so stages can share helper functions. Nothing is
# read from disk at run time.
set(VELMORA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_one.cmake)

function(velmora_embed_text)
  cmake_parse_arguments(ARG "" "TARGET;NAMESPACE" "FILES" ${ARGN})
  foreach(entry IN LISTS ARG_FILES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 path)
    get_filename_component(abs "${path}" ABSOLUTE)
    get_filename_component(dir "${abs}" DIRECTORY)
    file(GLOB siblings "${dir}/*.glsl")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DNAME=${name}
              -DNAMESPACE=${ARG_NAMESPACE} -P ${VELMORA_EMBED_SCRIPT}
      DEPENDS "${abs}" ${siblings} ${VELMORA_EMBED_SCRIPT}
      COMMENT "Embedding ${name}"
      VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${out}")
  endforeach()
endfunction()
