# critlets edit: a scripted session drags an island of Meadow and saves with Ctrl+S. The level's file
# changes, the generator's list of hand-edited scenes names it, the folder passes the content check and
# the game runs on it. A scene that is not in the build, or no window to edit in, is an error (exit 2).
set(content "${WORK}/edit-content")
set(data "${WORK}/edit-data")
file(REMOVE_RECURSE "${content}" "${data}")
file(COPY "${CONTENT}/" DESTINATION "${content}")
file(READ "${content}/scenes/Meadow.json" before)
execute_process(COMMAND ${EXE} --data-dir "${data}" --content "${content}" edit Meadow --frames 40
                        --screenshot "${WORK}/edit.png" --input "${SCRIPTS}/edit-input.json"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "edit failed (${rc}):\n${out}\n${err}")
endif()
file(READ "${content}/scenes/Meadow.json" after)
if(after STREQUAL before)
  message(FATAL_ERROR "the dragged island was not saved into scenes/Meadow.json:\n${err}")
endif()
if(NOT EXISTS "${content}/hand-edited.json")
  message(FATAL_ERROR "the save should list scenes/Meadow.json in hand-edited.json")
endif()
file(READ "${content}/hand-edited.json" listed)
if(NOT listed MATCHES "\"scenes/Meadow.json\"")
  message(FATAL_ERROR "hand-edited.json should name scenes/Meadow.json, got:\n${listed}")
endif()
execute_process(COMMAND ${EXE} content check "${content}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the saved content fails the content check (${rc}):\n${err}")
endif()
execute_process(COMMAND ${EXE} --data-dir "${WORK}/edit-run" --content "${content}" run --headless --frames 30
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game does not run on the saved content (${rc}):\n${err}")
endif()

execute_process(COMMAND ${EXE} --data-dir "${data}" --content "${content}" edit Nowhere --screenshot "${WORK}/x.png"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no level scene \"Nowhere\" in the build; the scenes are: 0 Start, 1 Meadow")
  message(FATAL_ERROR "an unknown scene should exit 2 and list the scenes (${rc}):\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${EXE} --data-dir "${data}" --content "${content}" edit Meadow
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "the layout tools need a window")
  message(FATAL_ERROR "edit without a display should say it needs a window and exit 2 (${rc}):\n${err}")
endif()
