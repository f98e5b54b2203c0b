/*
 * Dresses the city by writing textures, sky, fog and light into the run's shared RenderSettings.
 * Start resets those settings, then applies either the look of the stored season or, when there is
 * none, the lighting for the time of day. A look is a number that picks both a name from season
 * and a row from the table in changeSeason; the name in turn finds the sky. Update lets two keys
 * step through the looks while playing.
 */
#include "game/mission/SceneManager1.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/services/PlayerSettings.hpp"

namespace game {

namespace {

using eng::MaterialPattern;
using eng::MaterialTexture;
using eng::Vec3;
using eng::Vec4;

// Fixes the pattern and the unused field, so the tables below state only what differs between
// surfaces.
MaterialTexture noise(float scale, float contrast, Vec4 tint, float shininess = 0) {
    return MaterialTexture{MaterialPattern::Noise, scale, contrast, shininess, 0, tint};
}

// Brings byte colours into the 0 to 1 range of the settings and drops alpha: 255, 170, 110 becomes
// about 1, 0.67, 0.43.
Vec3 rgb(const Color32& c) { return Vec3(c.r, c.g, c.b) / 255.f; }

}  // namespace

// Each list names the materials that share one texture of a season's set; asphalt and grass
// therefore get the same texture as the ground.
SceneManager1::SceneManager1()
    : ground{"ground", "asphalt", "grass"},
      trees{"foliage"},
      ground_rocks{"rock"},
      side_rocks{"concrete"},
      water_rocks{"sandstone"},
      flowers{"flowers"} {
    // The six entries of a set are positional, so swapping two would give each surface the other's
    // texture.
    spring_textures = {noise(0.6f, 0.25f, {0.36f, 0.55f, 0.24f, 0.75f}), noise(1.5f, 0.3f, {0.25f, 0.5f, 0.2f, 0.6f}),
                       noise(0.8f, 0.3f, {0.5f, 0.5f, 0.45f, 0.3f}), noise(1.2f, 0.12f, {0.55f, 0.56f, 0.5f, 0.2f}),
                       MaterialTexture{MaterialPattern::Bricks, 1.2f, 0.18f, 0, 0, {1, 1, 1, 0}},
                       noise(3.f, 0.4f, {0.9f, 0.5f, 0.7f, 0.6f})};
    // Snow keeps its contrasts low, 0.06 to 0.15 against up to 0.4 in the other seasons, and only
    // its first texture has any shininess.
    snow_textures = {noise(0.4f, 0.06f, {0.93f, 0.95f, 0.98f, 0.92f}, 0.1f),
                     noise(1.5f, 0.15f, {0.85f, 0.9f, 0.92f, 0.7f}),
                     noise(0.8f, 0.15f, {0.8f, 0.82f, 0.86f, 0.6f}),
                     noise(1.2f, 0.08f, {0.9f, 0.92f, 0.95f, 0.55f}),
                     noise(1.2f, 0.1f, {0.85f, 0.87f, 0.9f, 0.4f}),
                     noise(3.f, 0.1f, {0.95f, 0.96f, 1.f, 0.9f})};
    autumn_textures = {noise(0.5f, 0.3f, {0.55f, 0.4f, 0.2f, 0.7f}), noise(1.5f, 0.35f, {0.8f, 0.45f, 0.15f, 0.7f}),
                       noise(0.8f, 0.3f, {0.5f, 0.42f, 0.34f, 0.3f}), noise(1.2f, 0.15f, {0.6f, 0.5f, 0.4f, 0.25f}),
                       noise(1.2f, 0.2f, {0.5f, 0.4f, 0.3f, 0.2f}), noise(3.f, 0.4f, {0.85f, 0.35f, 0.1f, 0.6f})};
    // The keys have to match the names in season: changeSeason looks the sky up by name and, for
    // one that is not here, leaves sky and fog as they were.
    skies = {
        {"spring", {{0.30f, 0.55f, 0.90f}, {0.75f, 0.87f, 0.95f}, {0.30f, 0.40f, 0.22f}, {0.75f, 0.85f, 0.92f}, 80, 500}},
        {"spring_dusk", {{0.20f, 0.22f, 0.45f}, {0.95f, 0.60f, 0.40f}, {0.25f, 0.22f, 0.20f}, {0.80f, 0.60f, 0.50f}, 60, 400}},
        {"snow", {{0.62f, 0.68f, 0.76f}, {0.88f, 0.90f, 0.93f}, {0.90f, 0.92f, 0.95f}, {0.86f, 0.88f, 0.92f}, 30, 260}},
        {"snow_dusk", {{0.18f, 0.20f, 0.32f}, {0.55f, 0.50f, 0.60f}, {0.60f, 0.62f, 0.70f}, {0.50f, 0.50f, 0.58f}, 30, 240}},
        {"autumn", {{0.35f, 0.55f, 0.85f}, {0.90f, 0.82f, 0.65f}, {0.42f, 0.32f, 0.20f}, {0.88f, 0.80f, 0.66f}, 100, 600}},
        {"autumn_dusk", {{0.25f, 0.18f, 0.35f}, {0.98f, 0.55f, 0.28f}, {0.35f, 0.22f, 0.14f}, {0.85f, 0.55f, 0.35f}, 80, 500}},
    };
    // The Dust colours light the odd looks, 1, 3 and 5, in changeSeason's table.
    DirectionLightColor_SpringDay = {255, 244, 214, 255};
    DirectionLightColor_SpringDust = {255, 170, 110, 255};
    DirectionLightColor_SnowDay = {235, 242, 255, 255};
    DirectionLightColor_SnowDust = {180, 170, 200, 255};
    DirectionLightColor_AutumnDay = {255, 220, 160, 255};
    // Dim, for the autumn dusk's strong light (intensity 5.16).
    DirectionLightColor_AutumnDust = {64, 42, 30, 255};
}

// Gives the index of a row in changeSeason's table, where each season has its day at an even index
// and its dusk right after it. "Snow" at night gives 2 + 1 = 3. An unknown or unset season gives
// -1, which sends Start to lightTheCity instead.
int SceneManager1::lookOfSeason(const std::string& gpSeason, TimeOfDay time) {
    const int dusk = time == TimeOfDay::Day ? 0 : 1;  // a season has no night look: its dusk
    if (gpSeason == "Spring") return 0 + dusk;
    if (gpSeason == "Snow") return 2 + dusk;
    if (gpSeason == "Autumn") return 5;  // the season's own look is its dusk
    return -1;
}

// Day returns at once, because the settings Start has just reset are the day's. Dusk leaves the
// fog distances and the ambient colour alone, so it too builds on that reset.
void SceneManager1::lightTheCity(TimeOfDay time) {
    if (time == TimeOfDay::Day) return;
    eng::RenderSettings& settings = app().runState<eng::RenderSettings>();
    if (time == TimeOfDay::Dusk) {
        settings.skyZenithColor = {0.22f, 0.24f, 0.45f};
        settings.skyHorizonColor = {0.92f, 0.58f, 0.40f};
        settings.groundColor = {0.24f, 0.21f, 0.20f};
        settings.fogColor = {0.72f, 0.56f, 0.48f};
        settings.sunColor = {1.0f, 0.66f, 0.42f};
        settings.sunIntensity = 0.8f;
        settings.ambientIntensity = 0.75f;
    } else {
        // Night: moonlight and the city's orange glow low in the sky; dark, but the streets still read.
        settings.skyZenithColor = {0.02f, 0.03f, 0.08f};
        settings.skyHorizonColor = {0.20f, 0.14f, 0.12f};
        settings.groundColor = {0.05f, 0.05f, 0.06f};
        settings.fogColor = {0.10f, 0.09f, 0.10f};
        settings.fogStart = 40;
        settings.fogEnd = 320;
        settings.sunColor = {0.55f, 0.62f, 0.85f};
        settings.sunIntensity = 0.3f;
        settings.ambientColor = {0.40f, 0.42f, 0.55f};
        settings.ambientIntensity = 0.5f;
    }
    eng::logMessage(time == TimeOfDay::Dusk ? "Scenery: the city at dusk" : "Scenery: the city at night");
}

void SceneManager1::Start() {
    // A look of an earlier mission lives in the run's settings: the level starts from its own.
    app().runState<eng::RenderSettings>() = eng::RenderSettings{};
    // Must come after the reset, which replaces the whole of RenderSettings, and before the look
    // is laid over it.
    applyGraphicsQuality(app());  // the player's quality stays
    // Stopped before the look is chosen; changeSeason plays it again if the look calls for
    // snowfall.
    if (SnowEffect) SnowEffect->stop(true);
    const int look = lookOfSeason(prefs().getString("GPSeason"), timeOfDay);
    if (look >= 0)
        changeSeason(look);
    else
        lightTheCity(timeOfDay);
}

// Acts on the release of a key, so one press is one step however long it is held. At either end
// the index stays put and the same look is applied again.
void SceneManager1::Update() {
    if (input().getKeyUp("1")) {
        index = std::max(index - 1, 0);
        changeSeason(index);
    } else if (input().getKeyUp("2")) {
        // The size is cast before the subtraction, so an empty season gives -1, which changeSeason
        // rejects, rather than a huge unsigned number.
        index = std::min(index + 1, int(season.size()) - 1);
        changeSeason(index);
    }
}

void SceneManager1::changeSeason(int indexer) {
    // The bound is the length of season, but the index is also used on looks, so season must hold
    // no more names than that table has rows.
    if (indexer < 0 || indexer >= int(season.size())) return;
    mySeason = season[size_t(indexer)];
    // Rows point at the members instead of copying them, so changes to a texture set or light
    // colour show the next time its look is applied.
    struct Look {
        const SeasonTextureSet* textures;
        const Color32* light;
        float intensity;
        float snowCover;  // on every face that looks up
    };
    // The order of the rows is what lookOfSeason's numbers stand for; a row moved here has to move
    // there, and in season, as well.
    const Look looks[] = {
        {&spring_textures, &DirectionLightColor_SpringDay, 1, 0},
        {&spring_textures, &DirectionLightColor_SpringDust, 1, 0},
        {&snow_textures, &DirectionLightColor_SnowDay, 0.6f, 0.9f},
        {&snow_textures, &DirectionLightColor_SnowDust, 0.6f, 0.9f},
        {&autumn_textures, &DirectionLightColor_AutumnDay, 1, 0},
        {&autumn_textures, &DirectionLightColor_AutumnDust, 5.16f, 0},
    };
    const Look& look = looks[indexer];
    applyTextures(*look.textures);

    // A look does not set the ambient colour or intensity, so these keep the values they had
    // before.
    eng::RenderSettings& settings = app().runState<eng::RenderSettings>();
    if (auto sky = skies.find(mySeason); sky != skies.end()) {
        settings.skyZenithColor = sky->second.zenith;
        settings.skyHorizonColor = sky->second.horizon;
        settings.groundColor = sky->second.ground;
        settings.fogColor = sky->second.fogColor;
        settings.fogStart = sky->second.fogStart;
        settings.fogEnd = sky->second.fogEnd;
    }
    // Colour and intensity work as a pair: the autumn dusk's red is 64 / 255 = 0.25, which times
    // 5.16 is about 1.3.
    settings.sunColor = rgb(*look.light);
    settings.sunIntensity = look.intensity;
    // Written for each look, also when it is 0, since otherwise the cover of a snow look would
    // remain after a change of season.
    settings.snowCover = look.snowCover;
    if (mySeason == "snow" && SnowEffect) {
        SnowEffect->gameObject().setActive(true);  // its first snow: it wakes here
        SnowEffect->play(true);
    }
    eng::logMessage("Scenery: " + mySeason);
}

// Assigns by material name, replacing what an earlier look put there. A name listed in two slots
// would end up with the texture of the later one.
void SceneManager1::applyTextures(const SeasonTextureSet& set) {
    auto& materials = app().runState<eng::RenderSettings>().materials;
    const std::pair<const std::vector<std::string>*, const eng::MaterialTexture*> slots[] = {
        {&ground, &set.Ground},           {&trees, &set.Trees},
        {&ground_rocks, &set.ground_rocks}, {&side_rocks, &set.side_rocks},
        {&water_rocks, &set.water_rocks},   {&flowers, &set.flowers},
    };
    for (const auto& [names, texture] : slots)
        for (const std::string& name : *names) materials[name] = *texture;
}

// Builds the snowfall as a child of the player, so the emitting box travels along and snow falls
// wherever the player goes.
eng::ParticleEffect& makeSnowEffect(eng::Application& app, eng::GameObject& player) {
    eng::EmitterSettings settings;
    settings.playOnAwake = false;
    settings.loop = true;
    settings.duration = 10;
    settings.rateOverTime = 700;
    // The cap takes effect: 700 flakes a second reach 4000 after about 5.7 s, before the first of
    // them expire at 7 s.
    settings.maxParticles = 4000;
    settings.lifetime = {7, 9};
    // Sets how far flakes get: 2.2 units per second over 8 s is 17.6, a little more than the 16
    // from the box to the player, gravity aside.
    settings.speed = {1.8f, 2.6f};
    settings.size = {0.12f, 0.22f};
    settings.startColor = {1, 1, 1, 0.95f};
    settings.endColor = {1, 1, 1, 0.7f};
    settings.shape = eng::EmitterShape::Box;
    // Thin along the emitting direction, which the rotation below turns downwards, so this is a
    // flat layer 44 by 44 overhead.
    settings.boxSize = {44, 44, 1};
    settings.gravity = 0.01f;
    // In world space flakes already in the air stay on their course when the player moves or
    // turns; in local space they would swing along.
    settings.space = eng::SimulationSpace::World;
    eng::GameObject& snow = app.createObject("SnowEffect", &player);
    // Asleep until a snow look first plays it, so a mission without snow draws nothing for it from the
    // run's random source (a seeded run plays the same with or without the scenery).
    snow.setActive(false);
    // The box's forward (its emitting direction) points down, from 16 m over the player's head.
    snow.transform().setLocalPosition({0, 16, 0});
    // The up hint is the z axis because the usual y axis is parallel to the downward direction and
    // could not fix a rotation.
    snow.transform().setLocalRotation(eng::lookRotation({0, -1, 0}, {0, 0, 1}));
    return snow.addComponent<eng::ParticleEffect>(settings);
}

}  // namespace game
