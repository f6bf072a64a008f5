# Header-only libraries installed on the build machine, made usable by a cross
# build without putting the build machine's whole include folder on its path
# (its C library headers would shadow the target's): each library's own folder
# is linked into a folder of the build tree that holds nothing else.
set(VELMORA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELMORA_HOST_HEADERS})

function(velmora_host_header_library target folder)
  set(found "")
  foreach(root /usr/include /usr/local/include)
    if(EXISTS ${root}/${folder})
      set(found ${root}/${folder})
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${folder}/ is not installed on the build machine (see scripts/packages)")
  endif()
  file(CREATE_LINK ${found} ${VELMORA_HOST_HEADERS}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${VELMORA_HOST_HEADERS})
endfunction()

velmora_host_header_library(CLI11::CLI11 CLI)
