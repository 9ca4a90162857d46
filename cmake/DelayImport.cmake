# Delay-import libraries for system DLLs that Windows does not keep among its KnownDLLs.
#
# A DLL in a program's import table is looked for in the program's own folder first, so a file
# of that name planted beside a downloaded program would run the moment it starts. A delay-loaded
# DLL is loaded only at the first call into it, after the program has restricted the search to
# the system folder (App/DelayLoad.cpp). The export list comes from the toolchain's own import
# library; dlltool turns it into a library whose entries go through the runtime's delay-load
# helper.
#
#   varnhold_delay_import(<target> <dll>)   e.g. varnhold_delay_import(delay_hid hid.dll)
# makes the imported library target <target> with every export of the toolchain's import library
# of that DLL.
function(varnhold_delay_import target dll)
  get_filename_component(name "${dll}" NAME_WE)
  find_library(VARNHOLD_IMPLIB_${name} NAMES ${name})
  set(implib "${VARNHOLD_IMPLIB_${name}}")
  if(NOT EXISTS "${implib}")
    message(FATAL_ERROR "the toolchain has no import library for ${dll}")
  endif()
  execute_process(COMMAND "${CMAKE_NM}" -g --defined-only "${implib}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CMAKE_NM} could not read ${implib}")
  endif()
  # Every import slot "__imp_<name>" (x86_64) or "__imp__<name>@<bytes>" (i686) is one export.
  if(MINGW_TRIPLE MATCHES "^i686")
    set(prefix "__imp__")
  else()
    set(prefix "__imp_")
  endif()
  string(REGEX MATCHALL " I ${prefix}[A-Za-z0-9_@?$]+" slots "${symbols}")
  set(exports "")
  foreach(slot IN LISTS slots)
    string(REPLACE " I ${prefix}" "" export "${slot}")
    string(APPEND exports "  ${export}\n")
  endforeach()
  if(exports STREQUAL "")
    message(FATAL_ERROR "no exports found in ${implib}")
  endif()
  set(def "${CMAKE_BINARY_DIR}/delayimp/${name}.def")
  file(WRITE "${def}.new" "LIBRARY ${dll}\nEXPORTS\n${exports}")
  file(COPY_FILE "${def}.new" "${def}" ONLY_IF_DIFFERENT)
  file(REMOVE "${def}.new")
  varnhold_delay_import_def(${target} ${dll} "${def}")
endfunction()

# The same from a module-definition file of one's own (exports as the i686 compiler decorates them:
# a stdcall function's name ends in "@<bytes of its arguments>"; x86_64 names carry no such ending).
function(varnhold_delay_import_def target dll def)
  get_filename_component(name "${def}" NAME_WE)
  set(lib "${CMAKE_BINARY_DIR}/delayimp/lib${name}_delay.a")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/delayimp")
  set(kill_at "")
  if(MINGW_TRIPLE MATCHES "^i686")
    set(kill_at --kill-at) # import by the plain name, as Windows exports it
  else()
    file(READ "${def}" text)
    set(decoration "([^ \t\r\n@])@[0-9]+")
    if(text MATCHES "${decoration}")
      string(REGEX REPLACE "${decoration}" "\\1" text "${text}")
      set(plain "${CMAKE_BINARY_DIR}/delayimp/${name}.undecorated.def")
      file(WRITE "${plain}.new" "${text}")
      file(COPY_FILE "${plain}.new" "${plain}" ONLY_IF_DIFFERENT)
      file(REMOVE "${plain}.new")
      set(def "${plain}")
    endif()
  endif()
  if(NOT EXISTS "${lib}" OR "${def}" IS_NEWER_THAN "${lib}")
    execute_process(COMMAND "${CMAKE_DLLTOOL}" --input-def "${def}" --dllname "${dll}" ${kill_at}
                            --output-delaylib "${lib}"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make the delay-import library for ${dll}")
    endif()
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${lib}")
endfunction()
