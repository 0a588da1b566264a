# The snapshot folder's numbering is tested on its own, without a window.
target_sources(tests_window PRIVATE ${CMAKE_SOURCE_DIR}/app/Snapshots.cpp)
