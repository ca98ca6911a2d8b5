hd_bench(bench_physics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp DEPS hd_physics)
