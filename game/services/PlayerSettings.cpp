/*
 * Turns stored preferences into a settings value and back, and puts the graphics quality in force
 * into the run's render settings. Reading goes through type-checking helpers that fall back to the
 * struct's defaults, and both read() and write() pass through clamped(), so the numbers they hand
 * out or store are in range. The quality stays optional on that path, because its absence means
 * that the renderer decides, through the RendererInfo held in the run state.
 * applyGraphicsQuality() takes the choice from the store, not from a PlayerSettings value, so a
 * new choice must be written before it is applied.
 */
#include "game/services/PlayerSettings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSettings.hpp"

namespace game {

namespace {

using eng::PrefType;

// Looks at the stored type before calling a getter: an int is accepted as a number (75 reads as
// 75.0), while an entry of another type, such as a string, leaves the fallback in place.
float readNumber(const eng::PrefStore& prefs, std::string_view key, float fallback) {
    const std::optional<eng::PrefEntry> entry = prefs.entry(key);
    if (!entry) return fallback;
    float value = fallback;
    if (entry->type == PrefType::Float) value = prefs.getFloat(key);
    if (entry->type == PrefType::Int) value = float(prefs.getInt(key));
    // NaN has to be stopped here, since std::clamp would hand it through: both of its comparisons
    // are false for NaN.
    return std::isfinite(value) ? value : fallback;
}

// An int other than 0 is on, so 2 reads as true; a float 1.0 is the wrong type and gives the
// fallback.
bool readSwitch(const eng::PrefStore& prefs, std::string_view key, bool fallback) {
    const std::optional<eng::PrefEntry> entry = prefs.entry(key);
    return entry && entry->type == PrefType::Int ? prefs.getInt(key) != 0 : fallback;
}

float unit(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

std::string_view qualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return "Low";
        case GraphicsQuality::Medium: return "Medium";
        case GraphicsQuality::High: return "High";
    }
    return "High";
}

// Goes through qualityName() so that the spellings live in one place. The match is exact: "low"
// gives nullopt, which callers treat as no choice.
std::optional<GraphicsQuality> qualityNamed(std::string_view name) {
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        if (qualityName(q) == name) return q;
    return std::nullopt;
}

QualityLook qualityLook(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return {false, 0, 400};
        case GraphicsQuality::Medium: return {true, 2, 800};
        case GraphicsQuality::High: return {true, 4, 2000};
    }
    return {};
}

PlayerSettings PlayerSettings::read(const eng::PrefStore& prefs) {
    PlayerSettings s;
    s.fieldOfView = readNumber(prefs, kFieldOfViewKey, s.fieldOfView);
    s.masterVolume = readNumber(prefs, kMasterVolumeKey, s.masterVolume);
    s.musicVolume = readNumber(prefs, kMusicVolumeKey, s.musicVolume);
    s.effectsVolume = readNumber(prefs, kEffectsVolumeKey, s.effectsVolume);
    s.sensitivity = readNumber(prefs, kSensitivityKey, s.sensitivity);
    s.invertLook = readSwitch(prefs, kInvertLookKey, s.invertLook);
    s.touchButtons = readSwitch(prefs, kTouchButtonsKey, s.touchButtons);
    s.quality = qualityNamed(prefs.getString(kQualityKey));
    return s.clamped();
}

PlayerSettings PlayerSettings::clamped() const {
    PlayerSettings s = *this;
    s.fieldOfView = std::clamp(fieldOfView, kLowestFieldOfView, kHighestFieldOfView);
    s.masterVolume = unit(masterVolume);
    s.musicVolume = unit(musicVolume);
    s.effectsVolume = unit(effectsVolume);
    s.sensitivity = std::clamp(sensitivity, kLowestSensitivity, kHighestSensitivity);
    return s;
}

void PlayerSettings::write(eng::PrefStore& prefs) const {
    const PlayerSettings s = clamped();
    // One change, so a full disk or a kill keeps the old settings whole rather than half of the new.
    prefs.transact([&](eng::PrefTransaction& change) {
        change.setFloat(kFieldOfViewKey, s.fieldOfView);
        change.setFloat(kMasterVolumeKey, s.masterVolume);
        change.setFloat(kMusicVolumeKey, s.musicVolume);
        change.setFloat(kEffectsVolumeKey, s.effectsVolume);
        change.setFloat(kSensitivityKey, s.sensitivity);
        change.setInt(kInvertLookKey, s.invertLook ? 1 : 0);
        change.setInt(kTouchButtonsKey, s.touchButtons ? 1 : 0);
        // Without a choice the key is not written; storing a default here would turn the
        // renderer's choice into the player's.
        if (s.quality) change.setString(kQualityKey, qualityName(*s.quality));
        return true;
    });
}

RendererInfo RendererInfo::describe(std::string_view renderer) {
    RendererInfo info;
    info.name = std::string(renderer);
    // A case-sensitive substring search, because a driver's string may carry more than the bare
    // name: "llvmpipe (LLVM, 256 bits)" counts as software.
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string_view::npos) info.software = true;
    return info;
}

GraphicsQuality graphicsQuality(eng::Application& app) {
    if (std::optional<GraphicsQuality> chosen = qualityNamed(app.prefs().getString(PlayerSettings::kQualityKey)))
        return *chosen;
    return app.runState<RendererInfo>().software ? GraphicsQuality::Low : GraphicsQuality::High;
}

void applyGraphicsQuality(eng::Application& app) {
    const QualityLook look = qualityLook(graphicsQuality(app));
    eng::RenderSettings& render = app.runState<eng::RenderSettings>();
    render.shadows = look.shadows;
    render.multisampling = look.multisampling;
    render.drawDistance = look.drawDistance;
}

}  // namespace game
