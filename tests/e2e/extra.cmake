# The real game binary in a real X window (Xvfb), played with xdotool from the opening to the
# result screen, with the shipped content of the playable folder. Screenshots of every step are
# kept in e2e-artifacts/ of the build folder. It runs alone: its waits are timed against a real
# clock, and a machine busy with the other tests can starve the game of frames. Skipped (77) when Xvfb or xdotool is missing.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e.play
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/play_test.py
          --bin ${CMAKE_BINARY_DIR}/bin --game ${VELTRANE_GAME_DIR}
          --source ${CMAKE_SOURCE_DIR} --out ${CMAKE_BINARY_DIR}/e2e-artifacts)
set_tests_properties(e2e.play PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS e2e RUN_SERIAL TRUE ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# The game in windows two and three times 640 x 480 and full screen on a large Xvfb screen, each
# scaled another way (veltrane.ini): the picture's place, the pointer, a click on a row.
add_test(NAME e2e.scaled_window
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/scaled_window_test.py
          --bin ${CMAKE_BINARY_DIR}/bin --game ${VELTRANE_GAME_DIR}
          --source ${CMAKE_SOURCE_DIR} --out ${CMAKE_BINARY_DIR}/e2e-artifacts/scaled)
set_tests_properties(e2e.scaled_window PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS e2e ENVIRONMENT "SDL_AUDIODRIVER=dummy")
