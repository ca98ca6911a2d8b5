# The tiles' game code needs sound and UI (which comes with input) to link; physics is measured beside it.
hd_bench(bench_digsite SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/digsite_bench.cpp
         DEPS hd_digsite hd_scene hd_physics hd_audio hd_input)
