# The content check over a broken file.
hd_bench(bench_check SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/check_bench.cpp DEPS hd_app)
