# One frame of the first level with the machine digging and a burst in
# flight, at the level's own tile count and at ten times as many tiles.
set(machine_bench_deps hd_machine)
foreach(lib hd_physics hd_anim hd_audio hd_vcam hd_input hd_scene hd_tween hd_analytics hd_store hd_render)
  if(TARGET ${lib})
    list(APPEND machine_bench_deps ${lib})
  endif()
endforeach()
hd_bench(bench_machine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/machine_bench.cpp DEPS ${machine_bench_deps})
