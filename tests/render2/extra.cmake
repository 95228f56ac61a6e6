# Screenshots of every screen through the runner, kept in the build tree (tests/render2_screens).
if(TARGET veltrane-sim)
  add_dependencies(test_render2 veltrane-sim)
endif()
add_test(NAME render2.screens_flow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/render2/screens_flow.sh
          ${CMAKE_BINARY_DIR}/bin ${VELTRANE_GAME_DIR} ${CMAKE_CURRENT_BINARY_DIR}/render2_screens)
set_tests_properties(render2.screens_flow PROPERTIES TIMEOUT 300 LABELS e2e
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
# The weapon icons are measured with the pack's own models.
if(TARGET content)
  add_dependencies(test_render2 content)
endif()
