# The replay reader and recorder live in the runner.
target_link_libraries(test_replays PRIVATE veltrane_runner)
