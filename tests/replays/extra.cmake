# The replay reader and recorder live in the runner.
target_link_libraries(test_replays PRIVATE veltrane_runner)
add_dependencies(test_replays veltrane-sim)

# Every recorded game played back headless against its recorded outcome, and the runner's
# handling of replays that cannot or should not play (play.sh names the cases).
file(GLOB recorded_games CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/replays/*.replay)
set(replay_cases paced changed-mission other-settings options-file scaled bad-files window)
foreach(game ${recorded_games})
  get_filename_component(name ${game} NAME_WE)
  list(APPEND replay_cases ${name})
endforeach()
foreach(case ${replay_cases})
  add_test(NAME replays.${case}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/replays/play.sh ${case}
            ${CMAKE_BINARY_DIR}/bin ${VELTRANE_GAME_DIR})
  set_tests_properties(replays.${case} PROPERTIES TIMEOUT 300 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()
