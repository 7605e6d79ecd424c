# A library the program loads when it first needs it instead of linking it (libzip, SDL2): the target
# gets the library's headers and compile flags, and NAME_SONAME, the SONAME of the file it was built
# against, read from that file, to load the same library at run time (also a cache variable, for tests).
#   nemoria_loaded_library(target NAME pkg-config-prefix LIBRARY library-name)
function(nemoria_loaded_library target)
  cmake_parse_arguments(ARG "" "NAME;LIBRARY" "" ${ARGN})
  target_include_directories(${target} PRIVATE ${${ARG_NAME}_INCLUDE_DIRS})
  target_compile_options(${target} PRIVATE ${${ARG_NAME}_CFLAGS_OTHER})
  find_library(${ARG_NAME}_FILE NAMES ${ARG_LIBRARY} HINTS ${${ARG_NAME}_LIBRARY_DIRS} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${${ARG_NAME}_FILE} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  if(NOT headers MATCHES "SONAME +([^\n]+)")
    message(FATAL_ERROR "No SONAME in ${${ARG_NAME}_FILE}")
  endif()
  target_compile_definitions(${target} PRIVATE ${ARG_NAME}_SONAME="${CMAKE_MATCH_1}")
  set(${ARG_NAME}_SONAME ${CMAKE_MATCH_1} CACHE INTERNAL "")
endfunction()
