#pragma once
// The scenery of a mission: dresses the level for the recorded season ("GPSeason") with one of six
// looks (spring, snow, autumn and their dusks): the landscape's materials recoloured and retextured,
// the sky, the sun's colour and intensity, and in the snow look the snow falling around the player.
// "Glasgow" (and any other season) leaves the level as built, or lights the city at dusk or at night
// when the level says so (`timeOfDay`; in a season it picks the dusk look). The looks go through the
// renderer's scene settings (eng::RenderSettings, a run state), which this component first puts back
// to the level's own, so a look never outlives its mission. Keys "1" and "2" step through the looks.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// The six textures of one season, for the six landscape materials.
struct SeasonTextureSet {
    eng::MaterialTexture Ground, Trees, ground_rocks, side_rocks, water_rocks, flowers;
};

// A sky: the gradient, the ground below the horizon, and the haze that goes with it.
struct SkyLook {
    eng::Vec3 zenith, horizon, ground, fogColor;
    float fogStart = 60, fogEnd = 450;
};

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

class SceneManager1 : public eng::Component {
public:
    SceneManager1();

    std::vector<std::string> season{"spring", "spring_dusk", "snow", "snow_dusk", "autumn", "autumn_dusk"};
    int index = 0;         // the test keys' position
    std::string mySeason;  // the look applied
    TimeOfDay timeOfDay = TimeOfDay::Day;  // the level's light; the mission scene sets it before Start

    // The landscape's six materials, each the renderer material names of the level it covers.
    std::vector<std::string> ground, trees, ground_rocks, side_rocks, water_rocks, flowers;
    SeasonTextureSet spring_textures, snow_textures, autumn_textures;
    std::map<std::string, SkyLook> skies;  // by look name
    Color32 DirectionLightColor_SpringDay, DirectionLightColor_SpringDust, DirectionLightColor_SnowDay,
        DirectionLightColor_SnowDust, DirectionLightColor_AutumnDay, DirectionLightColor_AutumnDust;
    eng::Ref<eng::ParticleEffect> SnowEffect;  // follows the player

    void Start() override;
    void Update() override;

    // Dresses the scene with the look at that position of `season` (0 to 5); other numbers do nothing.
    void changeSeason(int indexer);

    // The look a recorded season starts with: "Spring" 0, "Snow" 2, "Autumn" 5; a level at dusk or at
    // night takes the season's dusk (1, 3, 5); -1 leaves the level (or its city light).
    static int lookOfSeason(const std::string& gpSeason, TimeOfDay time = TimeOfDay::Day);

    // The city's own light at dusk or at night (Glasgow has no season's look): the sky, the sun, the
    // ambient light and the haze. The day leaves the level's light as it is.
    void lightTheCity(TimeOfDay time);

private:
    void applyTextures(const SeasonTextureSet& set);
};

// The snow that falls around the player in the snow look, as a child of `player` (inactive until the
// snow look plays it).
eng::ParticleEffect& makeSnowEffect(eng::Application& app, eng::GameObject& player);

}  // namespace game
