# The local ad network on the command line: --ads shapes it, --offline keeps every advert away, and the
# ad units given in the environment never reach the log.
set(content "${CMAKE_CURRENT_LIST_DIR}/../fixtures/ads")
set(data "${WORK}/ads")

function(count_events folder name pattern out)
  execute_process(COMMAND ${EXE} events --data-dir "${folder}" --name ${name} OUTPUT_VARIABLE lines RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "events failed with ${rc}")
  endif()
  string(REGEX MATCHALL "${pattern}" found "${lines}")
  list(LENGTH found count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The fixture's client shows an interstitial after each 5 s of play; headless adverts close themselves.
# The ad client's calls are debug lines.
file(REMOVE_RECURSE "${data}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env CRITLETS_AD_INTERSTITIAL_UNIT=inter-unit-from-env
                        ${EXE} --log-level debug run --headless --content "${content}" --data-dir "${data}" --seconds 12
                        --ads fill=1,load=0.5,fail=0,length=2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the advert run failed with ${rc}: ${log}")
endif()
count_events("${data}" video_ads_started "\"start\"" started)
count_events("${data}" video_ads_watch "\"watched\"" watched)
if(NOT started EQUAL 2 OR NOT watched EQUAL 1)
  message(FATAL_ERROR "12 s of play should start 2 interstitials and see 1 to its end, got ${started} and ${watched}")
endif()
if(log MATCHES "inter-unit-from-env" OR NOT log MATCHES "LoadInterstitial\\(adUnitId=\\[secret\\]\\)")
  message(FATAL_ERROR "the ad unit must be redacted in the log: ${log}")
endif()

# Offline the service never starts: every interstitial is unavailable.
file(REMOVE_RECURSE "${data}")
execute_process(COMMAND ${EXE} run --headless --offline --content "${content}" --data-dir "${data}" --seconds 12
                        --ads load=0.5,length=2
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
count_events("${data}" video_ads_started "\"start\"" started)
count_events("${data}" video_ads_available "not_available" unavailable)
if(NOT rc EQUAL 0 OR NOT started EQUAL 0 OR NOT unavailable EQUAL 2)
  message(FATAL_ERROR "offline: expected no advert and 2 unavailable reports, got ${started} and ${unavailable} (${rc})")
endif()

# A mistake in --ads is refused with its reason.
execute_process(COMMAND ${EXE} run --headless --ads fill=1.5 --frames 1 --data-dir "${data}"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--ads: fill: expected a share from 0 to 1")
  message(FATAL_ERROR "a bad --ads should exit 2 with its reason, got ${rc}: ${err}")
endif()
