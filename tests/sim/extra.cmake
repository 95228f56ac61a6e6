# The script reader lives in the runner; the runner itself is tested end to end by runner_test.sh.
target_link_libraries(test_sim PRIVATE veltrane_runner)
foreach(case json deterministic bad-script shot pad-menus pad-unplug pad-replay pad-rest watch watch-notice)
  add_test(NAME sim.runner.${case}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sim/runner_test.sh ${case}
            ${CMAKE_BINARY_DIR}/bin ${VELTRANE_GAME_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(sim.runner.${case} PROPERTIES TIMEOUT 120 LABELS e2e
    ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endforeach()
