# The settings tools' shared code, and veltrane-config itself, which the tests run.
target_link_libraries(test_config PRIVATE veltrane_settings_files)
add_dependencies(test_config veltrane-config)
