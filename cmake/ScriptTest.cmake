# joblog_add_script_test(NAME (SCRIPT FILE [ARGS ARG...] | COMMAND ARG...)
#                        LABEL LABEL [TIMEOUT SECONDS] [ENVIRONMENT VAR=VALUE...]
#                        [PROPERTIES PROPERTY VALUE...])
# Registers a test script as a CTest test: `bash FILE ARGS...`, FILE relative
# to the calling CMakeLists.txt (or COMMAND as it stands, for a test that can
# only report why it cannot run), labelled so that its group runs alone
# (ctest -L LABEL), with its time limit, environment and any further test
# properties.
function(joblog_add_script_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;LABEL;TIMEOUT" "ARGS;COMMAND;ENVIRONMENT;PROPERTIES")
  if(arg_SCRIPT)
    set(command bash ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT} ${arg_ARGS})
  else()
    set(command ${arg_COMMAND})
  endif()
  if(NOT command OR NOT arg_LABEL OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "joblog_add_script_test(${name}): SCRIPT or COMMAND, and LABEL, and nothing else")
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set(properties LABELS ${arg_LABEL} ${arg_PROPERTIES})
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES ${properties})
  # Apart: the environment is a list, which a list of properties would split.
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()
