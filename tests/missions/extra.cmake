# The map source compiler and decompiler and the content checks are forge's library; the mission
# checks run forge itself into a folder of their own.
if(TARGET test_missions)
  target_link_libraries(test_missions PRIVATE veltrane_content)
  # The survey's rules, tested on made-up runs.
  target_sources(test_missions PRIVATE ${CMAKE_CURRENT_LIST_DIR}/survey/survey_rules.cpp)
  if(TARGET forge)
    add_dependencies(test_missions forge veltrane-check)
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
# Every rule of the survey over the content pack; it uses every core it is given, so it runs alone.
# Under the sanitizers the rules are the plain build's (the runs play the same), and what is left
# to find is a report: one seed of each kind plays every mission to its end.
if(VELTRANE_SANITIZE)
  add_test(NAME survey.missions COMMAND veltrane-survey --dir ${VELTRANE_GAME_DIR}
           --idle-seeds 1 --autoplay-seeds 1 --no-rules)
else()
  add_test(NAME survey.missions COMMAND veltrane-survey --dir ${VELTRANE_GAME_DIR})
endif()
set_tests_properties(survey.missions PROPERTIES TIMEOUT 1800 LABELS survey RUN_SERIAL TRUE)
