# Writes OUT, a C++ source defining velmora::kBuildCommit: the git commit the
# sources were built from ("" outside a checkout), with "-modified" when the
# checkout had changes. Run at every build; OUT is rewritten only when its text
# changes, so an unchanged commit recompiles nothing.
#
#   cmake -DSOURCE_DIR=... -DOUT=... -P build_commit.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain
      --untracked-files=no OUTPUT_VARIABLE changes ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Generated at build time by cmake/build_commit.cmake; do not edit.\n")
string(APPEND text "namespace velmora {\nextern const char kBuildCommit[];\n")
string(APPEND text "const char kBuildCommit[] = \"${commit}\";\n}  // namespace velmora\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" previous)
endif()
if(NOT previous STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
