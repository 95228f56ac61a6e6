# The soak driver: a long session of mission after mission in one process (scripts/soak.sh runs it
# in the sanitizer build). Not a ctest: it takes minutes.
add_executable(veltrane-soak ${CMAKE_CURRENT_LIST_DIR}/soak/soak_driver.cpp)
target_link_libraries(veltrane-soak PRIVATE veltrane_core)
