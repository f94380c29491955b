# A save file is the same bytes whichever architecture writes it, and each build reads the other's.
# EXE is this (cross) build's command, HOST the host build's.
include(${CMAKE_CURRENT_LIST_DIR}/BotRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Cross.cmake)
require_host_build()

# Values whose bytes have the top bit set, and both ends of the 32-bit range.
set(counts 0,1,127,128,255,256,65535,-1,2147483647)
set(costs 60,-2147483648,1000000,-129)
set(arm64 ${EXE})
foreach(build host arm64)
  set(EXE ${${build}})
  set(file_${build} "${WORK}/cross-${build}.sv")
  file(REMOVE "${file_${build}}")
  critlets(ignored save write "${file_${build}}" --counts ${counts} --costs ${costs})
endforeach()
set(EXE ${arm64})

expect_same_file("${file_host}" "${file_arm64}")
read_save_across("${file_host}" "${file_arm64}")
set(expected "{\"playerResourcesCounts\":[${counts}],\"islandsResourcesCosts\":[${costs}]}")
if(NOT across STREQUAL expected)
  message(FATAL_ERROR "the save file reads back as\n${across}\ninstead of\n${expected}")
endif()
