#pragma once
// A sound emitter on a scene object: plays one clip at a time with play(), any number of overlapping
// clips with playOneShot(), from the object's position. Settings are read every frame, so changing
// the volume or moving the object changes what is heard at once.
//
// Playback runs in real time: a time scale of 0 does not stop a source; the game pauses sources
// itself (pause()) when it wants silence. Disabling the component or its object stops it; enabling
// it again plays the clip again when playOnAwake is set.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Spatial.hpp"
#include "engine/core/Component.hpp"

namespace eng {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;        // 0 to 1
    float pitch = 1;         // playback speed, at least 0
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;       // silent, but still playing and advancing
    float spatialBlend = 0;  // 0 = 2D, 1 = 3D
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;

    // Starts `clip` from the beginning, replacing what play() started before (one-shots go on).
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Holds the clip and the one-shots where they are; unPause() goes on from there.
    void pause();
    void unPause();
    // True while the clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    // Plays `oneShot` once over whatever else plays, with this source's settings and position, at
    // volume × volumeScale. A null clip is logged and ignored.
    void playOneShot(AudioClipPtr oneShot, float volumeScale = 1);
    // Position in seconds of the clip started by play() (0 when it is not playing); setting it seeks.
    // (This hides Component::time(), the frame clock, inside AudioSource.)
    float time() const;
    void setTime(float seconds);

    SpatialSettings spatialSettings() const { return {spatialBlend, minDistance, maxDistance, rolloff}; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
