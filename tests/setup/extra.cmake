# The setup program's code, linked into its tests.
target_link_libraries(test_setup PRIVATE veltrane_setup)
