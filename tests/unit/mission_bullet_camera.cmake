# The bullet camera: the cinematic bullet's slow motion over a whole shot and its ends.
longshot_unit_test(mission_bullet_camera_tests SOURCES unit/mission_bullet_camera_test.cpp LIBS longshot_game longshot_render_view)
