# Frame times in a window (needs a display: run it under xvfb-run for Mesa's software OpenGL).
if(LONGSHOT_WINDOW)
  longshot_bench(window_bench SOURCES window_bench.cpp LIBS longshot_app_window)
endif()

# Launch to the main menu's first frame, the real executable driven through its standard input
# (needs a display too).
if(LONGSHOT_WINDOW)
  longshot_bench(start_bench SOURCES start_bench.cpp)
  add_dependencies(start_bench longshot)
  target_compile_definitions(start_bench PRIVATE LONGSHOT_BINARY="$<TARGET_FILE:longshot>")
endif()
