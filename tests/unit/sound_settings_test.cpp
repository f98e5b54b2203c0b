// The "Musics" and "Sounds" settings on what reaches the speakers, read afresh every frame; the game's
// own record of its sounds is untouched. Distance still attenuates what is heard.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/platform/SdlEventPump.hpp"
#include "game/mission/SurfaceSounds.hpp"
#include "game/scenes/MenuBackdrop.hpp"
#include "game/services/SoundBank.hpp"
#include "game/services/SoundSettings.hpp"

namespace {

// What the speakers were last handed.
class Speakers : public eng::AudioOutput {
public:
    std::vector<eng::VoiceMix> last;
    void submit(std::span<const eng::VoiceMix> voices) override { last.assign(voices.begin(), voices.end()); }
};

class SoundSettings : public ::testing::Test {
protected:
    SoundSettings() {
        auto out = std::make_unique<Speakers>();
        speakers = out.get();
        const game::SoundBank& bank = game::SoundBank::of(app);
        eng::Audio::of(app).setOutput(std::make_unique<game::SoundSettingsOutput>(
            app.prefs(), std::vector<eng::AudioClipPtr>{bank.menuMusic, bank.missionMusic}, std::move(out)));
        app.createObject("Camera").addComponent<eng::AudioListener>();
        music = &source("Musics", bank.missionMusic, {0, 0, 0});
        shot = &source("Rifle", bank.gunShot(game::GunSound::Rifle), {0, 0, 5});
        music->loop = true;
        music->play();
        shot->play();
    }
    eng::AudioSource& source(const char* name, eng::AudioClipPtr clip, eng::Vec3 at) {
        eng::GameObject& o = app.createObject(name);
        o.transform().setPosition(at);
        auto& s = o.addComponent<eng::AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        return s;
    }
    float heard(const eng::AudioClipPtr& clip) const {
        for (const auto& v : speakers->last)
            if (v.clip == clip) return v.gainLeft + v.gainRight;
        return -1;  // not handed over at all
    }

    eng::Application app;
    Speakers* speakers = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* shot = nullptr;
};

TEST_F(SoundSettings, MusicFollowsMusicsAndEverythingElseFollowsSounds) {
    struct Case {
        const char* musics;
        const char* sounds;
        bool musicHeard, shotHeard;
    };
    for (Case c : {Case{"True", "True", true, true}, Case{"False", "True", false, true},
                   Case{"True", "False", true, false}, Case{"False", "False", false, false},
                   Case{"", "", false, false}}) {
        SCOPED_TRACE(testing::Message() << "Musics " << c.musics << ", Sounds " << c.sounds);
        app.prefs().setString("Musics", c.musics);
        app.prefs().setString("Sounds", c.sounds);
        app.frame();
        EXPECT_EQ(heard(music->clip) > 0, c.musicHeard);
        EXPECT_EQ(heard(shot->clip) > 0, c.shotHeard);
        // A muted voice is still handed over, so it picks up where it is when switched back on.
        EXPECT_GE(heard(music->clip), 0);
        EXPECT_GE(heard(shot->clip), 0);
        EXPECT_TRUE(music->isPlaying());
    }
}

// The volumes scale what the two switches let through: master times music for the loops, master times
// effects for everything else; a switch that is off stays silent whatever the volumes.
TEST_F(SoundSettings, TheVolumesScaleWhatTheSwitchesLetThrough) {
    app.prefs().setString("Musics", "True");
    app.prefs().setString("Sounds", "True");
    app.frame();
    const float fullMusic = heard(music->clip), fullShot = heard(shot->clip);
    ASSERT_GT(fullMusic, 0);
    ASSERT_GT(fullShot, 0);
    struct Case {
        float master, music, effects;
    };
    for (Case c : {Case{1, 0.5f, 1}, Case{0.5f, 1, 0.25f}, Case{0.8f, 0, 0.5f}, Case{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
        app.prefs().setFloat("MasterVolume", c.master);
        app.prefs().setFloat("MusicVolume", c.music);
        app.prefs().setFloat("EffectsVolume", c.effects);
        app.frame();
        EXPECT_NEAR(heard(music->clip), fullMusic * c.master * c.music, 1e-4f);
        EXPECT_NEAR(heard(shot->clip), fullShot * c.master * c.effects, 1e-4f);
    }
    app.prefs().setFloat("MasterVolume", 1);
    app.prefs().setFloat("EffectsVolume", 1);
    app.prefs().setString("Sounds", "False");
    app.frame();
    EXPECT_EQ(heard(shot->clip), 0);
}

// The mission's and the menu's own sounds (reports near and far, a passing crack, strikes, footfalls,
// the ambience loops, the menu's hum) are effects: the effects volume scales and silences them, the
// music volume leaves them be. Each is played the way the game plays it.
TEST_F(SoundSettings, TheMissionsAndTheMenusSoundsFollowTheEffectsVolume) {
    const game::SoundBank& bank = game::SoundBank::of(app);
    eng::Audio& audio = eng::Audio::of(app);
    const eng::Vec3 near{0, 0, 6};
    std::vector<eng::AudioClipPtr> sounds;
    // The menu's backdrop, built as its scene builds it (no level to show here, but its hum plays).
    app.registerScene("Menu", 0, [](eng::Application& a) {
        a.createObject("Camera").addComponent<eng::AudioListener>();
        game::buildMenuBackdrop(a);
    });
    app.loadScene("Menu");
    app.frame();
    sounds.push_back(bank.ambiences[size_t(game::Ambience::City)]);
    auto atPoint = [&](const eng::AudioClipPtr& clip) {
        audio.playClipAtPoint(clip, near);
        sounds.push_back(clip);
    };
    atPoint(bank.gunShot(game::GunSound::SMG));
    atPoint(bank.gunShot(game::GunSound::Marksman));
    atPoint(bank.farShots[size_t(game::GunSound::Rifle)]);
    atPoint(bank.distantShots[size_t(game::GunSound::Sniper)]);
    atPoint(bank.rifleCrack);
    atPoint(bank.steps[size_t(game::StepSound::Snow)]);
    game::playImpactSound(app, game::Surface::Metal, near);
    sounds.push_back(bank.hits[size_t(game::Surface::Metal)]);
    for (game::Ambience place : {game::Ambience::Rooftop, game::Ambience::Wind}) {
        eng::AudioSource& loop = source("Ambience", bank.ambiences[size_t(place)], near);
        loop.loop = true;
        loop.play();
        sounds.push_back(loop.clip);
    }

    app.prefs().setString("Musics", "True");
    app.prefs().setString("Sounds", "True");
    app.frame();
    std::vector<float> full;
    for (const auto& clip : sounds) {
        full.push_back(heard(clip));
        EXPECT_GT(full.back(), 0) << clip->name();
    }
    struct Case {
        float master, music, effects, share;
    };
    for (Case c : {Case{1, 0, 1, 1}, Case{1, 1, 0, 0}, Case{1, 1, 0.5f, 0.5f}, Case{0.5f, 1, 0.5f, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
        app.prefs().setFloat("MasterVolume", c.master);
        app.prefs().setFloat("MusicVolume", c.music);
        app.prefs().setFloat("EffectsVolume", c.effects);
        app.frame();
        for (size_t i = 0; i < sounds.size(); ++i)
            EXPECT_NEAR(heard(sounds[i]), full[i] * c.share, 1e-4f) << sounds[i]->name();
    }
}

TEST_F(SoundSettings, ThreeDimensionalSoundsFadeWithDistanceThroughTheSettings) {
    app.prefs().setString("Sounds", "True");
    shot->spatialBlend = 1;
    shot->minDistance = 1;
    shot->maxDistance = 500;
    shot->play();
    app.frame();
    const float near = heard(shot->clip);
    shot->transform().setPosition({0, 0, 50});
    app.frame();
    const float far = heard(shot->clip);
    ASSERT_GT(far, 0);
    EXPECT_NEAR(near / far, 10.f, 0.5f) << "logarithmic rolloff: 1/distance past the minimum";
}

TEST_F(SoundSettings, EveryVoiceHoldsWhileTheWindowIsInTheBackground) {
    app.createObject("WindowSound").addComponent<game::WindowSoundFocus>();
    app.frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    eng::SdlEventPump::of(app).handle(e);
    EXPECT_TRUE(eng::Audio::of(app).paused());
    const float before = music->time();
    app.frame();
    EXPECT_FLOAT_EQ(music->time(), before);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    eng::SdlEventPump::of(app).handle(e);
    EXPECT_FALSE(eng::Audio::of(app).paused());
    app.frame();
    app.frame();
    EXPECT_GT(music->time(), before);
}

}  // namespace
