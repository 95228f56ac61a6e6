# The runner test starts veltrane-sim on a hand-made game folder.
if(TARGET veltrane-sim)
  add_dependencies(test_flow veltrane-sim)
endif()
