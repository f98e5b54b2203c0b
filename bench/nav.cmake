longshot_bench(nav_bench SOURCES nav_bench.cpp LIBS longshot_nav)
