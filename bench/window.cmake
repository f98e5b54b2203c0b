# Frame times in a window (needs a display: run it under xvfb-run for Mesa's software OpenGL).
if(LONGSHOT_WINDOW)
  longshot_bench(window_bench SOURCES window_bench.cpp LIBS longshot_app_window)
endif()
