#pragma once
// The 3D scene's shaders (GLSL 3.30): the sky, the lit meshes, the scenery round the world, the sun's
// depth and the camera-facing sprites. SceneRenderer compiles them.

#include <string>

namespace eng::scene_shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kMeshVertex;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// A fragment shader's body behind the version line and the sky's colour function it may call.
std::string withSky(const char* body);

// What one draw of a mesh needs of its fragment shader. The mesh shader is compiled once for each
// variant a scene uses, with only that code in it: a software rasteriser runs every branch of a shader
// whatever its uniforms hold, so one shader for all would make a plain wall pay for bricks, windows,
// water, snow and shadows.
struct MeshVariant {
    int pattern = 0;       // the material's pattern, 0 plain .. 6 water (SceneRenderer's patternIndex)
    bool facade = false;   // a building's rows of windows
    bool shiny = false;    // a highlight from the sun (a shininess above 0, or a façade's panes)
    bool shadows = false;  // the sun's shadow map is drawn this frame
    bool snow = false;     // snow lies on what faces up this frame

    int key() const { return pattern | int(facade) << 3 | int(shiny) << 4 | int(shadows) << 5 | int(snow) << 6; }
};

// The mesh fragment shader of a variant: it shares the sky's function, for water mirrors the sky.
std::string meshFragmentSource(const MeshVariant& variant);
// The scenery's fragment shader of a variant: only its pattern and snow count.
std::string backdropFragmentSource(const MeshVariant& variant);

}  // namespace eng::scene_shaders
