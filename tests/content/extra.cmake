# The content tests run forge itself into folders of their own.
if(TARGET forge)
  add_dependencies(test_content forge)
endif()
