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
