# The same seed plays the same game on x86-64 and on 64-bit Arm: the same progress lines, summary,
# analytics events, stored settings and save file, and each build reads the files the other wrote.
# EXE is this (cross) build's command, HOST the host build's.
include(${CMAKE_CURRENT_LIST_DIR}/BotRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
require_host_build()

set(arm64 ${EXE})
foreach(build host arm64)
  set(EXE ${${build}})
  set(data_${build} "${WORK}/cross-${build}")
  file(REMOVE_RECURSE "${data_${build}}")
  bot_run(${build} "${data_${build}}" --bot --seconds 600 --seed 5)
  if(NOT ${build}_rc EQUAL 0)
    message(FATAL_ERROR "the ${build} run failed (${${build}_rc}):\n${${build}_err}")
  endif()
  string(JSON summary_${build} REMOVE "${${build}_summary}" wallSeconds)
  string(REGEX REPLACE "\n[^\n]*$" "" lines_${build} "${${build}_log}")
endforeach()
set(EXE ${arm64})

if(NOT summary_host STREQUAL summary_arm64)
  message(FATAL_ERROR "the summaries differ:\nhost  ${summary_host}\narm64 ${summary_arm64}")
endif()
expect_same_lines("the progress lines" "${lines_host}" "${lines_arm64}")
string(JSON fights GET "${summary_host}" fightsWon)
expect_at_least("fights won" ${fights} 3 "${summary_host}")

# Every store read by both builds, each from both data folders: one and the same reading.
read_across(prefs dump)
read_across(events --json)
expect_at_least("analytics lines" ${across_lines} 20 "${across}")

# The save file the quit left behind: the same bytes, and the same record whoever reads it.
set(save_host "${data_host}/saves.sv")
set(save_arm64 "${data_arm64}/saves.sv")
if(NOT EXISTS "${save_host}" OR NOT EXISTS "${save_arm64}")
  message(FATAL_ERROR "both runs should leave a save file: ${save_host}, ${save_arm64}")
endif()
expect_same_file("${save_host}" "${save_arm64}")
read_save_across("${save_host}" "${save_arm64}")
