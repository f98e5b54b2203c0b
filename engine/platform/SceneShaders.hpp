#pragma once
// The 3D scene's shaders (GLSL 3.30): the sky, the lit meshes, the scenery round the world, the sun's
// depth and the camera-facing sprites. SceneRenderer compiles them.

#include <string>

namespace eng::scene_shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kMeshVertex;
extern const char* const kBackdropFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// A fragment shader's body behind the version line and the sky's colour function it may call.
std::string withSky(const char* body);

// The mesh fragment shader: it shares the sky's function, for water mirrors the sky.
std::string meshFragmentSource();

}  // namespace eng::scene_shaders
