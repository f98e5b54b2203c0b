// The typed message box, the timed menu effects, the canvas fade and the sound and music settings.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "game/menus/UiEffects.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/menus/UiEffectsFadeOut.hpp"
#include "game/scenes/MenuTemplates.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::kFrame;
using menustest::MenuRun;

// Every frame has the same length, so the tests can give times as frame counts: 6 frames are 0.1 s
// and 60 are one second, however fast the machine runs.
void runFrames(eng::Application& app, int n) {
    for (int i = 0; i < n; ++i) app.frame(kFrame);
}

// A message box on a canvas of its own.
struct BoxRun {
    // The app comes first because `box` points at a component that lives inside it.
    eng::Application app;
    game::MessageBoxWren* box;
    BoxRun() {
        eng::GameObject& canvas = game::makeCanvas(app, "Canvas");
        box = &game::buildMessageBox(app, canvas, game::Layout::fill());
    }
    const std::string& shown() const { return box->messageBoxText->text; }
    // Counts the typing sounds in this app's play log by clip name, so other sounds do not disturb
    // the number.
    int ticks() {
        const auto& log = eng::Audio::of(app).playLog();
        return int(std::count_if(log.begin(), log.end(),
                                 [](const eng::PlayRecord& r) { return r.clip == "TypingTick"; }));
    }
};

// --- the message box ---

TEST(MessageBoxTest, TypesOneCharacterPerDelayAndTicksForEach) {
    BoxRun run;
    EXPECT_FALSE(run.box->messageBox->activeSelf()) << "hidden until a message comes";
    run.box->UpdateMessage("abc");
    EXPECT_TRUE(run.box->messageBox->activeSelf());
    EXPECT_EQ(run.shown(), "");
    // The default delay is a tenth of a second and comes before the first character too. The later
    // samples lie midway between two characters, where a frame's difference does no harm.
    runFrames(run.app, 5);  // 0.083 s
    EXPECT_EQ(run.shown(), "");
    runFrames(run.app, 4);  // 0.15 s
    EXPECT_EQ(run.shown(), "a");
    runFrames(run.app, 6);  // 0.25 s
    EXPECT_EQ(run.shown(), "ab");
    runFrames(run.app, 6);  // 0.35 s
    EXPECT_EQ(run.shown(), "abc");
    // Half a second more: typing must have ended, and the tick count below would show any extra
    // round.
    runFrames(run.app, 30);
    EXPECT_EQ(run.shown(), "abc");
    EXPECT_EQ(run.ticks(), 3);
}

TEST(MessageBoxTest, ASecondMessageStartsAgainFromAnEmptyBox) {
    BoxRun run;
    run.box->UpdateMessage("congrats! reward has been doubled.");
    runFrames(run.app, 9);  // 0.15 s: one character shown
    ASSERT_EQ(run.shown(), "c");
    // The first message is still being typed here. It has to stop at once and clear its text, or
    // its letters would mix with the new ones.
    run.box->UpdateMessage("xyz");
    EXPECT_EQ(run.shown(), "");
    runFrames(run.app, 21);
    EXPECT_EQ(run.shown(), "xyz");
}

// Typing goes by characters, not bytes: é takes two bytes in UTF-8, and cutting between them would
// show a broken letter. The five characters therefore need five frames, although the string is six
// bytes long. The speed passed in is kept as characterDelay.
TEST(MessageBoxTest, ASpeedOfZeroTypesACharacterEveryFrame) {
    BoxRun run;
    run.box->UpdateMessage("héllo", 0);
    EXPECT_FLOAT_EQ(run.box->characterDelay, 0);
    std::string seen;
    for (int frame = 0; frame < 5; ++frame) {
        runFrames(run.app, 1);
        seen += run.shown() + "|";
    }
    EXPECT_EQ(seen, "h|hé|hél|héll|héllo|") << "a character never shows half";
}

TEST(MessageBoxTest, AnEmptyMessageShowsAnEmptyBoxSilently) {
    BoxRun run;
    run.box->UpdateMessage("");
    runFrames(run.app, 10);
    EXPECT_TRUE(run.box->messageBox->activeSelf());
    EXPECT_EQ(run.shown(), "");
    EXPECT_EQ(run.ticks(), 0);
}

TEST(MessageBoxTest, ABoxWithoutAnAudioSourceTypesSilently) {
    BoxRun run;
    // The source sits on the messageBox object. With it gone, typing must carry on without a tick
    // instead of reaching for a missing component.
    run.app.destroy(*run.box->messageBox->getComponent<eng::AudioSource>());
    run.box->UpdateMessage("ok", 0.05f);
    runFrames(run.app, 10);
    EXPECT_EQ(run.shown(), "ok");
    EXPECT_EQ(run.ticks(), 0);
}

// --- timed effects and fades ---

struct EffectsRun {
    eng::Application app;
    game::UIEffects* effects;
    EffectsRun() {
        eng::GameObject& obj = app.createObject("UIEffects");
        auto make = [&](const char* name, eng::GameObject& parent) {
            eng::EmitterSettings settings;
            // The emitters must be still until Show() starts them; otherwise the checks that an
            // effect is not emitting would tell nothing.
            settings.playOnAwake = false;
            return &app.createObject(name, &parent).addComponent<eng::ParticleEffect>(settings);
        };
        eng::ParticleEffect* cash = make("CashEffect", obj);
        eng::ParticleEffect* gold = make("GoldEffect", obj);
        eng::ParticleEffect* energy = make("EnergyEffect", obj);
        // A child below the energy emitter, there to show that starting and stopping reach the
        // whole branch.
        make("EnergySparks", energy->gameObject());
        effects = &obj.addComponent<game::UIEffects>();
        effects->CashEffect = cash;
        effects->GoldEffect = gold;
        effects->EnergyEffect = energy;
    }
    // Finds the sparks as the first child of the energy effect, so an object added there before
    // them would be returned instead.
    eng::ParticleEffect& sparks() {
        return *effects->EnergyEffect->gameObject().children()[0]->getComponent<eng::ParticleEffect>();
    }
};

TEST(UIEffectsTest, TimedEffectsStopOneSecondAfterTheyWereFirstShown) {
    EffectsRun run;
    run.effects->Show("gold");
    EXPECT_TRUE(run.effects->GoldEffect->isEmitting());
    runFrames(run.app, 30);
    run.effects->Show("gold");  // again at 0.5 s: the particles restart, the timer does not
    // 30 + 28 frames are 0.97 s, just short of the limit, and three more make 1.02 s. A timer
    // restarted by the second Show() would keep the effect going until 1.5 s.
    runFrames(run.app, 28);
    EXPECT_TRUE(run.effects->GoldEffect->isEmitting());
    runFrames(run.app, 3);
    EXPECT_FALSE(run.effects->GoldEffect->isEmitting()) << "stopped at 1 s";
    EXPECT_FALSE(run.effects->isGoldEffect);
    // The timer goes back to 0, so the next Show() gets a whole second again.
    EXPECT_FLOAT_EQ(run.effects->timerGold, 0);

    run.effects->Show("cash");
    runFrames(run.app, 61);
    EXPECT_FALSE(run.effects->CashEffect->isEmitting());
    EXPECT_FALSE(run.effects->GoldEffect->isEmitting());
}

TEST(UIEffectsTest, EnergyPlaysWithItsChildrenUntilStoppedAndOtherNamesDoNothing) {
    EffectsRun run;
    // Names are compared exactly: "Energy" with a capital starts nothing, just like the unknown
    // "coins".
    run.effects->Show("Energy");
    run.effects->Show("coins");
    EXPECT_FALSE(run.effects->EnergyEffect->isEmitting());
    EXPECT_FALSE(run.effects->CashEffect->isEmitting());
    run.effects->Show("energy");
    // Five seconds, far past the one second after which cash and gold stop: energy has no timer.
    runFrames(run.app, 300);
    EXPECT_TRUE(run.effects->EnergyEffect->isEmitting());
    EXPECT_TRUE(run.sparks().isEmitting());

    // Switched off and on again: everything is stopped, the timers are left.
    run.effects->Show("cash");
    runFrames(run.app, 30);
    run.effects->setEnabled(false);
    run.effects->setEnabled(true);
    EXPECT_FALSE(run.effects->EnergyEffect->isEmitting());
    EXPECT_FALSE(run.sparks().isEmitting());
    EXPECT_FALSE(run.effects->CashEffect->isEmitting());
    EXPECT_TRUE(run.effects->isCashEffect);
    // About 0.5 s had been counted before the switch; a reset timer would read close to 0.
    EXPECT_GT(run.effects->timerCash, 0.4f);
}

TEST(FadeOutTest, EachSwitchMovesTheAlphaBySpeedPerSecond) {
    struct Case {
        bool fadeOut, fadeIn;
        float speed, start, after;
    };
    // The sign of the speed gives the direction, not the name of the switch. Over 0.5 s a speed of
    // -1 takes 1 to 0.5; both switches together move twice as fast and reach 0; speed 4 under
    // fadeOut would take 0.5 up to 2.5 and is held at 1.
    const Case cases[] = {
        {true, false, -1, 1, 0.5f}, {false, true, 1, 0, 0.5f}, {true, true, -1, 1, 0},
        {false, false, -1, 1, 1},   {true, false, 4, 0.5f, 1},  // clamped
    };
    for (const Case& c : cases) {
        eng::Application app;
        eng::GameObject& panel = app.createObject("Panel");
        panel.addComponent<eng::ui::CanvasGroup>().setAlpha(c.start);
        auto& fade = panel.addComponent<game::FadeOut>();
        fade.fadeOut = c.fadeOut;
        fade.fadeIn = c.fadeIn;
        fade.speed = c.speed;
        runFrames(app, 30);
        // A frame at speed 1 moves the alpha by about 0.017, so the tolerance forgives one frame.
        EXPECT_NEAR(panel.getComponent<eng::ui::CanvasGroup>()->alpha(), c.after, 0.02f)
            << c.fadeOut << c.fadeIn << " speed " << c.speed;
    }
}

TEST(FadeOutTest, WithoutACanvasGroupItSaysSoOnceAndStops) {
    eng::Application app;
    // The log record is shared by the whole process, so messages from earlier tests are cleared
    // before counting.
    eng::LogRecord::instance().clear();
    auto& fade = app.createObject("Panel").addComponent<game::FadeOut>();
    fade.fadeOut = true;
    fade.speed = -1;
    runFrames(app, 10);
    // One message in ten frames, because the component switches itself off after the first.
    EXPECT_EQ(menustest::logged("finds no canvas group"), 1);
    EXPECT_FALSE(fade.enabled());
}

// --- sound and music settings ---

TEST(SoundSettingsTest, AFreshPlayerHasSoundAndMusicOn) {
    MenuRun run;
    run.start();
    EXPECT_EQ(run.prefs().getString("Sounds"), "True");
    EXPECT_EQ(run.prefs().getString("Musics"), "True");
    EXPECT_TRUE(run.object("Sounds").getComponent<eng::ui::Toggle>()->isOn());
    EXPECT_TRUE(run.object("Musics").getComponent<eng::ui::Toggle>()->isOn());
    EXPECT_TRUE(run.object("MusicSource").getComponent<eng::AudioSource>()->isPlaying());
    EXPECT_EQ(run.plays("MenuMusic"), 1);
    EXPECT_EQ(menustest::logged("Sound is"), 0) << "showing the setting does not write it";
}

// Only the exact text "True" counts as on, so "true" is off as well. The stored text is left as it
// was and not rewritten as "False".
TEST(SoundSettingsTest, StoredSettingsAreShownAndAnythingButTrueIsOff) {
    for (const char* stored : {"False", "true", ""}) {
        MenuRun run;
        run.prefs().setString("Sounds", stored);
        run.prefs().setString("Musics", stored);
        run.start();
        EXPECT_EQ(run.prefs().getString("Sounds"), stored) << "a stored value is kept";
        EXPECT_FALSE(run.object("Sounds").getComponent<eng::ui::Toggle>()->isOn()) << stored;
        EXPECT_FALSE(run.object("Musics").getComponent<eng::ui::Toggle>()->isOn()) << stored;
        EXPECT_FALSE(run.object("MusicSource").getComponent<eng::AudioSource>()->isPlaying()) << stored;
    }
}

TEST(SoundSettingsTest, TheTogglesWriteTheSettingsAndSwitchTheMusic) {
    MenuRun run;
    run.start();
    run.hub().OpenMenu("Settings");
    // The click needs the Settings menu open, so its fade is given time to finish.
    run.seconds(0.2f);
    auto& music = *run.object("MusicSource").getComponent<eng::AudioSource>();

    ASSERT_TRUE(run.click("Settings/Sounds"));
    EXPECT_EQ(run.prefs().getString("Sounds"), "False");
    EXPECT_EQ(menustest::logged("Sound is False"), 1);
    ASSERT_TRUE(run.click("Settings/Musics"));
    EXPECT_EQ(run.prefs().getString("Musics"), "False");
    EXPECT_EQ(menustest::logged("Music is False"), 1);
    EXPECT_FALSE(music.isPlaying());

    // The toggles pressed above may have clicked themselves, so only the difference from here on
    // counts.
    const int clicks = run.plays("Click");
    run.object("ButtonClickActions").getComponent<game::ButtonClickActions>()->click();
    EXPECT_EQ(run.plays("Click"), clicks) << "sounds are off";

    ASSERT_TRUE(run.click("Settings/Musics"));
    ASSERT_TRUE(run.click("Settings/Sounds"));
    EXPECT_EQ(run.prefs().getString("Musics"), "True");
    EXPECT_EQ(run.prefs().getString("Sounds"), "True");
    EXPECT_EQ(menustest::logged("Music is True"), 1);
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
