# The regression test replays the fuzzers' inputs through the same entries the fuzzers call.
target_sources(tests_${area} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/FuzzTargets.cpp)
target_compile_definitions(tests_${area} PRIVATE FD_FUZZ_DIR="${CMAKE_SOURCE_DIR}/fuzz")
target_link_libraries(tests_${area} PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF)
