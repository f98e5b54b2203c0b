#pragma once
// The settings a player expects beside the two sound switches ("Sounds", "Musics") and the look's
// "sens": the field of view, three volumes, invert look, the touch buttons on a desktop and the
// graphics quality. Each lives in the preference store under its own key; an absent or unreadable
// value reads as its default, a value out of range is brought into it.
//
//   "FieldOfView"      float, degrees, vertical: 50..90 (60)
//   "MasterVolume"     float 0..1 (1): scales everything the sound switches let through
//   "MusicVolume"      float 0..1 (1): the music loops, after the master volume
//   "EffectsVolume"    float 0..1 (1): every other sound, after the master volume
//   "sens"             float 0.5..3 (0.5): the look's sensitivity, as the look reads it
//   "InvertLook"       int 0 / 1 (0): moving the mouse or stick up looks down
//   "TouchButtons"     int 0 / 1 (0): the mission's touch buttons (FIRE, ZOOM, SWITCH, GRENADE) in view
//                      with mouse, keyboard and pad
//   "GraphicsQuality"  string "Low", "Medium" or "High"; absent: the renderer's choice (low on a
//                      software renderer, high on graphics hardware)

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace game {

enum class GraphicsQuality { Low, Medium, High };

std::string_view qualityName(GraphicsQuality quality);
std::optional<GraphicsQuality> qualityNamed(std::string_view name);

// What a quality level draws.
struct QualityLook {
    bool shadows = true;
    int multisampling = 4;       // samples per pixel; 0 none
    float drawDistance = 2000;   // metres: farther is fogged away and not drawn
};
QualityLook qualityLook(GraphicsQuality quality);

struct PlayerSettings {
    static constexpr const char* kFieldOfViewKey = "FieldOfView";
    static constexpr const char* kMasterVolumeKey = "MasterVolume";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    static constexpr const char* kSensitivityKey = "sens";
    static constexpr const char* kInvertLookKey = "InvertLook";
    static constexpr const char* kTouchButtonsKey = "TouchButtons";
    static constexpr const char* kQualityKey = "GraphicsQuality";

    static constexpr float kLowestFieldOfView = 50, kHighestFieldOfView = 90;
    static constexpr float kLowestSensitivity = 0.5f, kHighestSensitivity = 3;

    float fieldOfView = 60;
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    float sensitivity = 0.5f;
    bool invertLook = false;
    bool touchButtons = false;
    std::optional<GraphicsQuality> quality;  // none: the renderer's choice

    static PlayerSettings read(const eng::PrefStore& prefs);
    // Writes every setting (the quality only when chosen), in one step.
    void write(eng::PrefStore& prefs) const;
    // The same values brought into their ranges.
    PlayerSettings clamped() const;
};

// What the renderer this run draws with says about the default quality. The window sets it when it
// opens; headless runs keep the default (graphics hardware).
struct RendererInfo {
    std::string name;      // the driver's renderer string
    bool software = false; // a software rasteriser (llvmpipe, softpipe, swrast)
    static RendererInfo describe(std::string_view renderer);
};

// The quality in force: the player's choice, else the renderer's default.
GraphicsQuality graphicsQuality(eng::Application& app);
// Puts the quality in force into the run's RenderSettings (shadows, multisampling, draw distance).
void applyGraphicsQuality(eng::Application& app);

}  // namespace game
