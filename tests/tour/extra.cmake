# The tour runs the binary on the window tests' virtual display.
target_sources(tests_tour PRIVATE ${dir}/../window/AppRunner.cpp ${dir}/../window/XvfbServer.cpp)
