# The first level's frame as the game runs it, at its own tile count and at
# ten and sixteen times as many, beside a plain Bullet world of the same
# shapes and bodies; heap allocations counted in the release build.
if(TARGET hd_app AND TARGET physics_bullet)
  hd_bench(bench_level SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/level_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/LevelRun.cpp
           ${CMAKE_CURRENT_SOURCE_DIR}/PlainBullet.cpp
           ${CMAKE_SOURCE_DIR}/tests/AllocationCount.cpp DEPS hd_app physics_bullet)
  # The allocation counter is the tests' own.
  target_include_directories(bench_level PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
