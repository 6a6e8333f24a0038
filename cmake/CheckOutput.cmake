# Test step: runs PROGRAM with the file INPUT on its standard input and fails
# unless it exits with status 0 and its standard output equals the file
# EXPECTED; ARGUMENTS, when given, are its command-line words (separated by
# blanks). Usage: cmake -DPROGRAM=... [-DARGUMENTS=...] -DINPUT=... -DEXPECTED=...
# -P CheckOutput.cmake
cmake_minimum_required(VERSION 3.16)

foreach(variable IN ITEMS PROGRAM INPUT EXPECTED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckOutput.cmake needs -D${variable}=...")
  endif()
endforeach()

separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
                INPUT_FILE "${INPUT}"
                OUTPUT_VARIABLE actual
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} < ${INPUT} ended with status ${status}\n${errors}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} < ${INPUT}: output differs from ${EXPECTED}\n"
                      "--- expected\n${expected}--- actual\n${actual}--- standard error\n${errors}")
endif()
