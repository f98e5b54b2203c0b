longshot_unit_test(anim_tests SOURCES unit/anim_animator_test.cpp unit/anim_controllers_test.cpp unit/anim_pose_test.cpp unit/anim_clip_player_test.cpp LIBS longshot_game longshot_anim)
