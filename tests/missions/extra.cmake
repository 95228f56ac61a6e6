# The map source compiler and decompiler are forge's; their tests build them in directly. The
# mission checks run forge itself into a folder of their own.
if(TARGET test_missions)
  target_sources(test_missions PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/forge/map_blocks.cpp
    ${CMAKE_SOURCE_DIR}/tools/forge/map_points.cpp
    ${CMAKE_SOURCE_DIR}/tools/forge/map_text.cpp)
  target_include_directories(test_missions PRIVATE ${CMAKE_SOURCE_DIR}/tools/forge)
  if(TARGET forge)
    add_dependencies(test_missions forge)
  endif()
endif()

# The survey: every mission played idle and on autoplay over fixed seeds, its rules checked. The
# character, grenade and bullet updates are wrapped at link time so that it can tell who struck
# whom down without a line of game code knowing (survey/kill_tracker.h).
file(GLOB survey_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/survey/*.cpp)
add_executable(veltrane-survey ${survey_sources})
target_link_libraries(veltrane-survey PRIVATE veltrane_core)
target_link_options(veltrane-survey PRIVATE
  -Wl,--wrap=_Z13update_humansv -Wl,--wrap=_Z15update_grenadesv -Wl,--wrap=_Z14update_bulletsv)
