# The launcher's folder logic is linked into its unit tests; the installed game is tested end to
# end by install_test.sh: the files an install puts in place, and the launcher run on them.
target_link_libraries(test_install PRIVATE veltrane_launcher)
set(install_test_setup "")
if(TARGET veltrane-setup)
  set(install_test_setup setup)
endif()
foreach(case manifest desktop-files first-run second-run user-addon settings no-data)
  add_test(NAME install.${case}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${case}
            ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${install_test_setup})
  set_tests_properties(install.${case} PROPERTIES TIMEOUT 180 LABELS e2e SKIP_RETURN_CODE 77)
endforeach()
