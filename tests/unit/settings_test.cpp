// The player's settings: each round-trips through the store under its own key, bad values read as
// their defaults or are brought into range, the settings screen shows and writes them, and the
// graphics quality follows the player's choice or else the renderer.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/menus/SettingsScreen.hpp"
#include "game/services/PlayerSettings.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using game::GraphicsQuality;
using game::PlayerSettings;

TEST(PlayerSettings, EverySettingRoundTripsThroughTheStoreOnDisk) {
    longshot::test::TempDir dir;
    // Wherever the next test names a default, the value chosen here differs from it, so a setting
    // that was not stored would not pass by reading back as its default.
    PlayerSettings chosen;
    chosen.fieldOfView = 75;
    chosen.masterVolume = 0.8f;
    chosen.musicVolume = 0.25f;
    chosen.effectsVolume = 0.6f;
    chosen.sensitivity = 1.7f;
    chosen.invertLook = true;
    chosen.touchButtons = true;
    chosen.quality = GraphicsQuality::Medium;
    {
        // The inner scope lets go of the first store before the file is opened again, so the
        // values below are read from disk and not from the memory of the store that wrote them.
        auto store = eng::PrefStore::open(dir / "prefs.db");
        chosen.write(*store);
    }
    auto store = eng::PrefStore::open(dir / "prefs.db");  // as the next run opens it
    const PlayerSettings read = PlayerSettings::read(*store);
    EXPECT_FLOAT_EQ(read.fieldOfView, 75);
    EXPECT_FLOAT_EQ(read.masterVolume, 0.8f);
    EXPECT_FLOAT_EQ(read.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(read.effectsVolume, 0.6f);
    EXPECT_FLOAT_EQ(read.sensitivity, 1.7f);
    EXPECT_TRUE(read.invertLook);
    EXPECT_TRUE(read.touchButtons);
    EXPECT_EQ(read.quality, GraphicsQuality::Medium);
    // The quality is stored as a word and not as a number, so reordering the levels would not
    // change the meaning of saved settings, but renaming one would.
    EXPECT_EQ(store->getString("GraphicsQuality"), "Medium");
    EXPECT_FLOAT_EQ(store->getFloat("sens"), 1.7f) << "the look's own key";
}

TEST(PlayerSettings, AbsentWrongOrOutOfRangeValuesReadAsDefaultsOrTheNearestAllowed) {
    auto store = eng::PrefStore::openInMemory();
    // The store is empty at this point, so everything read here is a default. The quality has
    // none: it stays unset, which is different from any of the levels.
    const PlayerSettings fresh = PlayerSettings::read(*store);
    EXPECT_FLOAT_EQ(fresh.fieldOfView, 60);
    EXPECT_FLOAT_EQ(fresh.masterVolume, 1);
    EXPECT_FLOAT_EQ(fresh.sensitivity, 0.5f);
    EXPECT_FALSE(fresh.invertLook);
    EXPECT_FALSE(fresh.touchButtons);
    EXPECT_FALSE(fresh.quality) << "the renderer chooses";

    // Numbers outside the range move to its nearest end: 170 becomes 90, a volume of -2 becomes 0
    // and a sensitivity of 0.1 becomes 0.5. Values of the wrong type, such as "loud" for a volume,
    // count as absent.
    store->setFloat("FieldOfView", 170);
    store->setInt("MasterVolume", 3);     // a whole number is still a number
    store->setString("MusicVolume", "loud");
    store->setFloat("EffectsVolume", -2);
    store->setFloat("sens", 0.1f);
    store->setString("InvertLook", "yes");
    // A word that names no level reads as no choice at all, so the renderer decides again.
    store->setString("GraphicsQuality", "Ultra");
    const PlayerSettings odd = PlayerSettings::read(*store);
    EXPECT_FLOAT_EQ(odd.fieldOfView, 90);
    EXPECT_FLOAT_EQ(odd.masterVolume, 1);
    EXPECT_FLOAT_EQ(odd.musicVolume, 1);
    EXPECT_FLOAT_EQ(odd.effectsVolume, 0);
    EXPECT_FLOAT_EQ(odd.sensitivity, 0.5f);
    EXPECT_FALSE(odd.invertLook);
    EXPECT_FALSE(odd.quality);
}

TEST(PlayerSettings, TheQualityIsThePlayersChoiceElseLowOnASoftwareRendererAndHighOnHardware) {
    eng::Application app;
    EXPECT_EQ(game::graphicsQuality(app), GraphicsQuality::High) << "headless: no software renderer known";
    app.runState<game::RendererInfo>() = game::RendererInfo::describe("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(app.runState<game::RendererInfo>().software);
    EXPECT_EQ(game::graphicsQuality(app), GraphicsQuality::Low);
    game::applyGraphicsQuality(app);
    // The reference is taken once and read again after the second apply further down, so applying
    // a quality has to change this same object in place.
    const eng::RenderSettings& render = app.runState<eng::RenderSettings>();
    EXPECT_FALSE(render.shadows);
    EXPECT_EQ(render.multisampling, 0);
    EXPECT_LT(render.drawDistance, 1000);

    // This description mentions LLVM just as the software one does, so that word alone must not
    // mark a renderer as software.
    EXPECT_FALSE(game::RendererInfo::describe("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)").software);
    // The software renderer is still on record, so High can only come from the stored choice,
    // which goes before the renderer.
    app.prefs().setString("GraphicsQuality", "High");
    game::applyGraphicsQuality(app);
    EXPECT_TRUE(render.shadows);
    EXPECT_EQ(render.multisampling, 4);
    EXPECT_GE(render.drawDistance, 2000);
}

class SettingsScreenTest : public ::testing::Test {
protected:
    // The order of these members matters: root is created from app, so app must be declared first.
    eng::Application app;
    eng::GameObject& root = app.createObject("Settings");
    game::SettingsScreen* screen = nullptr;

    void SetUp() override {
        screen = &root.addComponent<game::SettingsScreen>();
        // Makes a slider under the settings root with the given limits and returns its address,
        // which stays valid while the game object lives.
        auto slider = [&](const char* name, float lowest, float highest) {
            auto& s = app.createObject(name, &root).addComponent<eng::ui::Slider>();
            s.minValue = lowest;
            s.maxValue = highest;
            return &s;
        };
        // The limits agree with the ranges the stored values are held to, for example 90 at the
        // top of the field of view and 0.5 at the bottom of the sensitivity.
        screen->FieldOfView = slider("FieldOfView", 50, 90);
        screen->MasterVolume = slider("MasterVolume", 0, 1);
        screen->MusicVolume = slider("MusicVolume", 0, 1);
        screen->EffectsVolume = slider("EffectsVolume", 0, 1);
        screen->Sensitivity = slider("Sensitivity", 0.5f, 3);
        screen->InvertLook = &app.createObject("InvertLook", &root).addComponent<eng::ui::Toggle>();
        screen->TouchButtons = &app.createObject("TouchButtons", &root).addComponent<eng::ui::Toggle>();
        screen->QualityLabel = &app.createObject("Label", &root).addComponent<eng::ui::Text>();
        screen->FieldOfViewValue = &app.createObject("FieldOfViewValue", &root).addComponent<eng::ui::Text>();
    }
};

TEST_F(SettingsScreenTest, ChangesAreStoredAtOnceAndShownAgainWhenTheScreenOpens) {
    screen->setFieldOfView(72);
    screen->setMasterVolume(0.5f);
    screen->setMusicVolume(0.3f);
    // The value lies above the slider's range on purpose: the setter itself has to bring 1.4 down
    // to 1 before it is stored.
    screen->setEffectsVolume(1.4f);
    screen->setSensitivity(2);
    screen->setInvertLook(true);
    screen->setTouchButtons(true);
    EXPECT_FLOAT_EQ(app.prefs().getFloat("FieldOfView"), 72);
    EXPECT_FLOAT_EQ(app.prefs().getFloat("EffectsVolume"), 1) << "kept in range";
    EXPECT_EQ(app.prefs().getInt("InvertLook"), 1);
    EXPECT_EQ(screen->FieldOfViewValue->text, "72°");

    // The controls moved elsewhere; opening the screen again shows what is stored.
    screen->MasterVolume->setValueWithoutNotify(0);
    // Changing a control without notification does not reach the setters, so the store keeps 0.5
    // and true while the screen shows something else. Only showStored can bring the two together
    // again.
    screen->InvertLook->setIsOnWithoutNotify(false);
    screen->showStored();
    EXPECT_FLOAT_EQ(screen->FieldOfView->value(), 72);
    EXPECT_FLOAT_EQ(screen->MasterVolume->value(), 0.5f);
    EXPECT_FLOAT_EQ(screen->MusicVolume->value(), 0.3f);
    EXPECT_FLOAT_EQ(screen->Sensitivity->value(), 2);
    EXPECT_TRUE(screen->InvertLook->isOn());
    EXPECT_TRUE(screen->TouchButtons->isOn());
}

TEST_F(SettingsScreenTest, TheQualityButtonStepsThroughTheLevelsAndAppliesEach) {
    // With no stored choice and a software renderer the screen starts at Low, which fixes the
    // level the steps below count from.
    app.runState<game::RendererInfo>().software = true;
    screen->showStored();
    EXPECT_EQ(screen->QualityLabel->text, "GRAPHICS: LOW");
    EXPECT_FALSE(app.prefs().hasKey("GraphicsQuality")) << "showing writes nothing";
    // Each press moves on from the level in force, stores the result and applies it at once.
    // Multisampling goes from 0 at Low to 2 at Medium and 4 at High.
    screen->nextQuality();
    EXPECT_EQ(app.prefs().getString("GraphicsQuality"), "Medium");
    EXPECT_EQ(screen->QualityLabel->text, "GRAPHICS: MEDIUM");
    EXPECT_EQ(app.runState<eng::RenderSettings>().multisampling, 2);
    screen->nextQuality();
    EXPECT_EQ(screen->QualityLabel->text, "GRAPHICS: HIGH");
    // After High the steps begin again at Low, and the shadows go off with it.
    screen->nextQuality();
    EXPECT_EQ(app.prefs().getString("GraphicsQuality"), "Low");
    EXPECT_FALSE(app.runState<eng::RenderSettings>().shadows);
}

}  // namespace
