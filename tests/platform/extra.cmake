# The game binary in a real X window under Xvfb, and without any display.
# The window and input tests feed the layer with SDL events of their own; the mesh and picture
# tests write compressed .x and PNG files themselves.
target_link_libraries(test_platform PRIVATE PkgConfig::SDL2 ZLIB::ZLIB)
foreach(case no-config-headless no-config-box own-box own-box-graphics window options-file)
  add_test(NAME platform.window.${case}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/platform/window_test.sh ${case}
            ${CMAKE_BINARY_DIR}/bin ${VELTRANE_GAME_DIR})
  set_tests_properties(platform.window.${case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS e2e ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endforeach()
