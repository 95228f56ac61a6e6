# The setup program's code, linked into its tests.
target_link_libraries(test_setup PRIVATE veltrane_setup)
# The setup window under Xvfb, worked with xdotool: rebinding, the slider, Save, every way of
# cancelling, and a config.dat of the wrong size. Screenshots of each step are kept in
# setup-artifacts/ of the build folder. Skipped (77) when Xvfb, xdotool or ImageMagick is missing.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME e2e.setup
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/setup/setup_window_test.py
          --bin ${CMAKE_BINARY_DIR}/bin --game ${VELTRANE_GAME_DIR}
          --out ${CMAKE_BINARY_DIR}/setup-artifacts)
set_tests_properties(e2e.setup PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS e2e ENVIRONMENT "SDL_AUDIODRIVER=dummy")
