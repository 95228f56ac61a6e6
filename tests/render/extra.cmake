# The mesh tests write compressed .x files themselves.
target_link_libraries(test_render PRIVATE ZLIB::ZLIB)
