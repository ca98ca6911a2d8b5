if(TARGET hd_render)
  hd_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp DEPS hd_render)
endif()
