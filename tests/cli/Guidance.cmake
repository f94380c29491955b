# The bot in the scenes the guides live in: the rate-us prompt of Canyon answered by the seed (stars
# or the close button) and never asked again, and the upgrade tutorial followed in Forest.
include(${CMAKE_CURRENT_LIST_DIR}/BotRun.cmake)

# A player with Sparkit who resumes in the given scene with some coins.
function(player data scene coins)
  file(REMOVE_RECURSE "${data}")
  foreach(setting CritletOpen0=1 CritletTeam0=1 LevelNumber=${scene} Level=${scene} Coins=${coins})
    string(REPLACE "=" ";" pair "${setting}")
    list(GET pair 0 key)
    list(GET pair 1 value)
    critlets(ignored prefs set ${key} ${value} --data-dir "${data}")
  endforeach()
endfunction()

function(expect_summary run key expected)
  string(JSON value GET "${${run}_summary}" ${key})
  if(NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "${key}: expected ${expected}, got ${value}\n${${run}_log}")
  endif()
endfunction()

# Seed 4: four stars, the store page of the build's identifier opens; a restart does not ask again.
set(ENV{CRITLETS_STORE_ID} 1234567)
player("${WORK}/rate-four" 4 0)
bot_run(four "${WORK}/rate-four" --bot --seconds 12 --seed 4)
expect_summary(four rateUs 4)
expect_summary(four storePageOpened 1)
critlets(stored prefs get RateUs --data-dir "${WORK}/rate-four")
if(NOT stored EQUAL 1)
  message(FATAL_ERROR "RateUs should be stored, got ${stored}")
endif()
critlets(rated events --json --name rate_us --data-dir "${WORK}/rate-four")
if(NOT rated MATCHES "\"rate_result\": *4")
  message(FATAL_ERROR "the four stars were not reported: ${rated}")
endif()
bot_run(again "${WORK}/rate-four" --bot --seconds 12 --seed 4)
expect_summary(again rateUs -1)
unset(ENV{CRITLETS_STORE_ID})

# Seed 2: two stars bring the thanks, which the bot closes; seed 6 closes the prompt unrated.
foreach(seed 2 6)
  player("${WORK}/rate-${seed}" 4 0)
  bot_run(rated "${WORK}/rate-${seed}" --bot --seconds 12 --seed ${seed})
  math(EXPR stars "${seed} % 6")
  expect_summary(rated rateUs ${stars})
  expect_summary(rated storePageOpened 0)
  if(seed EQUAL 2 AND NOT rated_log MATCHES "close the thanks")
    message(FATAL_ERROR "the thanks were not closed:\n${rated_log}")
  endif()
endforeach()

# Forest with coins for the first upgrade: the bot takes up the tutorial and upgrades where it points.
player("${WORK}/tutor" 3 45)
bot_run(tutor "${WORK}/tutor" --bot --seconds 12 --seed 1)
expect_summary(tutor upgradeTutorial ON)  # a JSON true, as CMake reads it
expect_summary(tutor rateUs -1)
critlets(upgraded prefs get Upgrade --data-dir "${WORK}/tutor")
if(NOT upgraded EQUAL 1)
  message(FATAL_ERROR "the first upgrade was not stored:\n${tutor_log}")
endif()
