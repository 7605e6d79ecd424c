# Two builds of the same sources give the same files, wherever their folders are.
# Every date a build writes (the sound packs' entries, the manual's font subsets) is SOURCE_DATE_EPOCH:
# the environment's when a packager sets it, else the last commit's, else the date of NEWS in a tree
# without its history.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(NEMORIA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE NEMORIA_SOURCE_DATE_EPOCH RESULT_VARIABLE NEMORIA_GIT_RESULT
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT NEMORIA_GIT_RESULT EQUAL 0 OR NEMORIA_SOURCE_DATE_EPOCH STREQUAL "")
    file(TIMESTAMP ${CMAKE_SOURCE_DIR}/NEWS NEMORIA_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
# The generators of the build run with it: ${NEMORIA_DATED} <command> ...
set(NEMORIA_DATED ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NEMORIA_SOURCE_DATE_EPOCH})

# The binaries name their sources relative to the tree and the build folder ("." and "build"), in
# their debug information and assertions, instead of where the tree happened to be.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
