# A player in the loop with a team of two, played by the bot: it claims the first daily gift, takes
# offers and opens a chest; started again at once the next gift waits, a day later (the clock moved
# with --clock-shift) it is claimed, and with the clock set back an hour short of the wait it waits.
include(${CMAKE_CURRENT_LIST_DIR}/BotRun.cmake)
set(data "${WORK}/rewards")
file(REMOVE_RECURSE "${data}")
foreach(setting Level=4 LevelNumber=3 CritletOpen0=1 CritletTeam0=1 CritletOpen2=1 CritletTeam1=3 Coins=100)
  string(REPLACE "=" ";" pair "${setting}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  critlets(ignored prefs set ${key} ${value} --data-dir "${data}")
endforeach()

function(gifts_claimed prefix)
  string(JSON claimed GET "${${prefix}_summary}" giftsClaimed)
  set(claimed ${claimed} PARENT_SCOPE)
endfunction()

bot_run(first "${data}" --bot --seconds 300 --seed 3)
if(NOT first_rc EQUAL 0)
  message(FATAL_ERROR "the first run failed (${first_rc}):\n${first_err}")
endif()
foreach(stat giftsClaimed chestsOpened bonusesTaken)
  string(JSON value GET "${first_summary}" ${stat})
  expect_at_least("${stat} in the first run" ${value} 1 "${first_log}")
endforeach()
critlets(day prefs get Gift --data-dir "${data}")
if(NOT day EQUAL 1)
  message(FATAL_ERROR "after the first gift the next is day 2 (Gift 1), stored ${day}\n${first_log}")
endif()
critlets(stamp prefs get LastTime --data-dir "${data}")
if(NOT stamp MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z$")
  message(FATAL_ERROR "LastTime is not ISO 8601 UTC: ${stamp}")
endif()

# At once: the 20-hour wait has hardly begun.
bot_run(again "${data}" --bot --seconds 20 --seed 4)
gifts_claimed(again)
if(NOT claimed EQUAL 0)
  message(FATAL_ERROR "a gift was claimed before its wait:\n${again_log}")
endif()

# The clock set back: an hour short of the wait is still short.
bot_run(early "${data}" --bot --seconds 20 --seed 4 --clock-shift 68400)
gifts_claimed(early)
if(NOT claimed EQUAL 0)
  message(FATAL_ERROR "a gift was claimed an hour early:\n${early_log}")
endif()

# A day later the next gift is ready and the badge brings the bot to it.
bot_run(tomorrow "${data}" --bot --seconds 20 --seed 4 --clock-shift 86400)
gifts_claimed(tomorrow)
if(NOT claimed EQUAL 1)
  message(FATAL_ERROR "the next day's gift was not claimed (${claimed}):\n${tomorrow_log}")
endif()
critlets(day prefs get Gift --data-dir "${data}")
if(NOT day EQUAL 2)
  message(FATAL_ERROR "after day 2 the next is day 3 (Gift 2), stored ${day}")
endif()
