#pragma once
// A clip player for simple creatures (the animals): named clips with lengths, played one at a time or
// cross-faded by name. No state machine and no parameters: the owner asks what is playing and says
// what to play next.
//
// Rules: play(name) starts the clip from its beginning at full weight and stops every other clip;
// crossFade(name, seconds) raises the clip's weight to 1 over `seconds` (starting it if it is not
// playing) while every other playing clip fades to 0 and then stops. A looping clip wraps; a clip that
// does not loop stops at its end. At start the default clip plays if `playAutomatically` and nothing is
// playing yet. Clips advance in LateUpdate by the scaled frame time times `speed`.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace eng {

struct ClipState {
    std::string name;
    float length = 1;
    bool loop = true;
    float time = 0;     // seconds into the clip, wrapped for a looping clip
    float weight = 0;   // 0..1 share of the pose
    bool playing = false;
    float targetWeight = 0;  // where a cross-fade is taking the weight
    float fadeRate = 0;      // weight per second of that fade

    float normalizedTime() const { return length > 0 ? time / length : 0; }
};

class ClipPlayer : public Component {
public:
    std::string clip;  // the default clip
    bool playAutomatically = true;
    float speed = 1;

    // Adds a clip, or changes the length and looping of one with that name.
    void addClip(const std::string& name, float lengthSeconds, bool loop = true);
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }

    // Unknown names are ignored and return false.
    bool play();  // the default clip
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeSeconds = 0.3f);
    void stop();  // every clip
    void stop(std::string_view name);

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;  // any clip
    const ClipState* state(std::string_view name) const { return find(name); }
    const std::vector<ClipState>& clips() const { return clips_; }

    void advance(float seconds);

    void Start() override;
    void LateUpdate() override;

private:
    ClipState* find(std::string_view name);
    const ClipState* find(std::string_view name) const;

    std::vector<ClipState> clips_;
};

}  // namespace eng
