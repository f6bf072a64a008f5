# velmora_windows_resources(TARGET NAME DESCRIPTION [ICON]): gives a Windows
# program its manifest and version record, and with ICON the emblem as its icon
# (dist/velmora.png wrapped into an .ico by scripts/png-to-ico at build time).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(Git QUIET)
set(VELMORA_RC_COMMIT "unknown")
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  # Read when CMake configures: the version record names the commit configured.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed)
    set(VELMORA_RC_COMMIT "${commit}")
  endif()
endif()

function(velmora_windows_resources target name description)
  cmake_parse_arguments(ARG "ICON" "" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources)
  set(VELMORA_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(VELMORA_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(VELMORA_RC_NAME ${name})
  set(VELMORA_RC_DESCRIPTION "${description}")
  set(VELMORA_RC_MANIFEST ${out}/${name}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/velmora.manifest ${VELMORA_RC_MANIFEST} @ONLY)
  set(depends ${VELMORA_RC_MANIFEST})
  set(VELMORA_RC_ICON "")
  if(ARG_ICON)
    set(icon ${out}/${name}.ico)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/png-to-ico
              ${CMAKE_SOURCE_DIR}/dist/velmora.png ${icon}
      DEPENDS ${CMAKE_SOURCE_DIR}/dist/velmora.png ${CMAKE_SOURCE_DIR}/scripts/png-to-ico
      VERBATIM)
    set(VELMORA_RC_ICON "1 ICON \"${icon}\"")
    list(APPEND depends ${icon})
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/program.rc.in ${out}/${name}.rc @ONLY)
  set_source_files_properties(${out}/${name}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${out}/${name}.rc ${depends})
endfunction()
