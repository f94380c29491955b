# Shared by the playthrough scripts: run the game headless and hand back its output.

# bot_run(<prefix> <data-dir> <args>...): runs `critlets run --headless --data-dir <data-dir> <args>`;
# sets <prefix>_rc, <prefix>_log (every line) and <prefix>_summary (the last line, the JSON summary).
function(bot_run prefix data)
  execute_process(COMMAND ${EXE} run --headless --data-dir "${data}" ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}" out)
  string(REGEX REPLACE "^.*\n" "" summary "${out}")
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_log "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_summary "${summary}" PARENT_SCOPE)
endfunction()

# critlets(<var> <args>...): the output of another critlets command; a failure stops the test.
function(critlets var)
  execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "critlets ${ARGN} failed (${rc}): ${err}")
  endif()
  string(STRIP "${out}" out)
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# expect_at_least(<what> <value> <minimum> <context>)
function(expect_at_least what value minimum context)
  if(value LESS minimum)
    message(FATAL_ERROR "${what}: expected at least ${minimum}, got ${value}\n${context}")
  endif()
endfunction()
