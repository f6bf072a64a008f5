# Turns text files (shader stages) into constant strings compiled into a target.
#
#   velmora_embed_text(TARGET target NAMESPACE ns FILES stage=path/file.glsl ...)
#
# Each FILES entry "name=path" becomes `extern const char name[]` in namespace ns.
# A line of the form `#include "other.glsl"` is replaced by that file's text (paths
# relative to the including file), so stages can share helper functions. Nothing is
# read from disk at run time.
set(VELMORA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_one.cmake)
# VELMORA_GLSL_ES (the browser build) translates each stage to GLSL ES 3.00 first.
if(VELMORA_GLSL_ES)
  find_program(VELMORA_GLSLANG glslangValidator REQUIRED)
  find_program(VELMORA_SPIRV_CROSS spirv-cross REQUIRED)
endif()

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
    if(VELMORA_GLSL_ES AND abs MATCHES "\\.glsl$")
      # WebGL2 takes GLSL ES 3.00: the stage, its includes expanded, goes through
      # SPIR-V and comes back in that dialect, its uniform names kept.
      set(es_dir "${CMAKE_CURRENT_BINARY_DIR}/glsl-es")
      if(name MATCHES "Vertex")
        set(stage vert)
      else()
        set(stage frag)
      endif()
      add_custom_command(
        OUTPUT "${es_dir}/${name}.glsl"
        COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${es_dir}/${name}.source.glsl -DPLAIN=ON
                -P ${VELMORA_EMBED_SCRIPT}
        COMMAND ${VELMORA_GLSLANG} -G --auto-map-locations --auto-map-bindings -S ${stage}
                -o ${es_dir}/${name}.spv ${es_dir}/${name}.source.glsl
        COMMAND ${VELMORA_SPIRV_CROSS} --es --version 300 ${es_dir}/${name}.spv
                --output ${es_dir}/${name}.glsl
        DEPENDS "${abs}" ${siblings} ${VELMORA_EMBED_SCRIPT}
        COMMENT "Translating ${name} to GLSL ES 3.00"
        VERBATIM)
      set(abs "${es_dir}/${name}.glsl")
      set(siblings "")
    endif()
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
