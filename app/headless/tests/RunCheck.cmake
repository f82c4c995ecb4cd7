# Runs belvaro-headless once and checks its exit code and output (cmake -P -DSETTINGS=file).
# The settings file sets: BINARY, ARGS (a list), STDIN (file or empty), WORK_DIR (fresh each run),
#   EXPECT_EXIT, EXPECT_STDOUT / EXPECT_STDERR (lists of regular expressions, all must match),
#   EXPECT_PNG (a shot path relative to WORK_DIR that must be a PNG, unless the run drew without pixels).
include("${SETTINGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(input_option)
if(STDIN)
  set(input_option INPUT_FILE "${STDIN}")
else()
  # CI has no standard input; the runner must never wait for it.
  set(input_option INPUT_FILE /dev/null)
endif()
execute_process(COMMAND "${BINARY}" ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  ${input_option}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 240)
message("--- stdout\n${out}--- stderr\n${err}--- exit ${result}")
if(NOT "${result}" STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${result}, expected ${EXPECT_EXIT}")
endif()
foreach(pattern IN LISTS EXPECT_STDOUT)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "standard output does not match: ${pattern}")
  endif()
endforeach()
foreach(pattern IN LISTS EXPECT_STDERR)
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "standard error does not match: ${pattern}")
  endif()
endforeach()
if(EXPECT_PNG)
  if(err MATCHES "null renderer")
    message("no renderer producing pixels here: ${EXPECT_PNG} not checked")
  else()
    if(NOT EXISTS "${WORK_DIR}/${EXPECT_PNG}")
      message(FATAL_ERROR "the shot ${EXPECT_PNG} was not written")
    endif()
    file(READ "${WORK_DIR}/${EXPECT_PNG}" signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      message(FATAL_ERROR "${EXPECT_PNG} is not a PNG (starts with ${signature})")
    endif()
  endif()
endif()
