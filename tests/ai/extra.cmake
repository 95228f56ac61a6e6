# The autoplay test starts veltrane-sim on a hand-made game folder.
if(TARGET veltrane-sim AND TARGET test_ai)
  add_dependencies(test_ai veltrane-sim)
endif()
