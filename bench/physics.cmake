longshot_bench(physics_bench SOURCES physics_bench.cpp LIBS longshot_physics)
