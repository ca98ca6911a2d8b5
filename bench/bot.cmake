# The bot's whole cycle of levels, on every service the program installs.
if(TARGET hd_bot)
  hd_bench(bench_bot SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bot_bench.cpp DEPS hd_app)
endif()
# A long game: many cycles of levels, what the process holds at each level start.
if(TARGET hd_bot)
  hd_bench(bench_soak SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/soak_bench.cpp DEPS hd_app)
endif()
