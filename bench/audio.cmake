longshot_bench(audio_bench SOURCES audio_bench.cpp LIBS longshot_game longshot_audio)
