# Builds the layer probes of BUILD_DIR. PROBES holds "target|header|builds"
# entries separated by commas: a probe that builds must build, and one that
# does not must stop at its header, not found, rather than fail for any
# other reason.
string(REPLACE "," ";" probes "${PROBES}")
set(failures)
foreach(probe IN LISTS probes)
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  list(GET fields 2 builds)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCH "${header}: No such file or directory|'${header}' file not found" missing
         "${output}")
  if(builds STREQUAL "yes" AND NOT result EQUAL 0)
    list(APPEND failures "${target} should build with ${header}:\n${output}")
  elseif(builds STREQUAL "no" AND result EQUAL 0)
    list(APPEND failures "${target} built with ${header}, a layer it does not link")
  elseif(builds STREQUAL "no" AND NOT missing)
    list(APPEND failures "${target} failed, but not for want of ${header}:\n${output}")
  else()
    message(STATUS "${target}: ${header} ${builds}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
