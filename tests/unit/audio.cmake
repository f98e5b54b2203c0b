longshot_unit_test(audio_tests SOURCES unit/audio_playback_test.cpp unit/audio_mix_test.cpp unit/audio_synth_test.cpp unit/audio_choices_test.cpp LIBS longshot_game longshot_audio)
