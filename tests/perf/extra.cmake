# The seeded-run test starts the runner; the allocation test and it read the content pack.
if(TARGET veltrane-sim)
  add_dependencies(test_perf veltrane-sim)
endif()
