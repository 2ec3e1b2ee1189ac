# The programs of scripts/bench's rows under wine (BENCH_ONLY=wine runs only those rows).
add_executable(bare_tick bench/win32/bare_tick.cpp)
target_link_libraries(bare_tick PRIVATE mokorie_tree)
target_link_options(bare_tick PRIVATE -municode -mwindows)
add_executable(counted_program bench/win32/counted_program.cpp)
target_link_libraries(counted_program PRIVATE form runtime_win32 platform_win32)
target_link_options(counted_program PRIVATE -mwindows)
add_executable(choose_bench bench/win32/choose_bench.cpp)
target_link_libraries(choose_bench PRIVATE form runtime_win32 platform_win32)
set_target_properties(bare_tick counted_program choose_bench PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
