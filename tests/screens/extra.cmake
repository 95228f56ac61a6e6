# Screenshots of every screen through the runner, kept in the build tree (tests/screens_flow).
if(TARGET veltrane-sim)
  add_dependencies(test_screens veltrane-sim)
endif()
add_test(NAME screens.flow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/screens/screens_flow.sh
          ${CMAKE_BINARY_DIR}/bin ${VELTRANE_GAME_DIR} ${CMAKE_CURRENT_BINARY_DIR}/screens_flow)
set_tests_properties(screens.flow PROPERTIES TIMEOUT 300 LABELS e2e
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
# The weapon icons are measured with the pack's own models.
if(TARGET content)
  add_dependencies(test_screens content)
endif()
