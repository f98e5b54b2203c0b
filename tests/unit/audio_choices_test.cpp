// Which clip a moment of play calls for: a shot by distance (and the far ones really are duller), a
// bullet's strike by the material it meets, a footfall by the ground, a mission's ambience.
#include <gtest/gtest.h>

#include <cmath>

#include "game/services/SoundChoices.hpp"

namespace {

using game::Ambience;
using game::GunSound;
using game::Hearing;
using game::StepSound;
using game::Surface;

// Checks the rules that turn a game situation into a sound: tables pair distances, materials and
// level settings with the expected choice, and each choice is then looked up in a real sound bank.
// The tests share the one bank built here on first use, so they compare clips by pointer as well
// as by name. For gunshots the samples themselves are measured too.
const game::SoundBank& bank() {
    static const game::SoundBank b = game::SoundBank::build();
    return b;
}

// The share of a sound's energy in its sample-to-sample changes: high for a sharp crack, low for a
// muffled thud.
double brightness(const eng::AudioClipPtr& clip) {
    // Both sums grow with the square of the volume, so their ratio does not depend on loudness.
    // Samples 0, 1, 0, 1 give change 3 and level 2, hence 1.5; a constant signal gives 0.
    const auto& s = clip->samples();
    double change = 0, level = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        change += double(s[i] - s[i - 1]) * double(s[i] - s[i - 1]);
        level += double(s[i]) * double(s[i]);
    }
    // Silence, or a clip of fewer than two samples, has no level to divide by and counts as 0.
    return level > 0 ? change / level : 0;
}

TEST(ShotHearing, TheReportDullsWithDistance) {
    EXPECT_EQ(game::hearingAt(0), Hearing::Near);
    EXPECT_EQ(game::hearingAt(game::kFarShotMetres - 0.1f), Hearing::Near);
    // The thresholds belong to the farther band: exactly kFarShotMetres is already Far.
    EXPECT_EQ(game::hearingAt(game::kFarShotMetres), Hearing::Far);
    EXPECT_EQ(game::hearingAt(game::kDistantShotMetres), Hearing::Distant);
    EXPECT_EQ(game::hearingAt(900), Hearing::Distant);

    for (GunSound gun : {GunSound::Rifle, GunSound::Sniper, GunSound::RocketLaunch, GunSound::Pistol}) {
        const eng::AudioClipPtr& near = bank().gunShot(gun);
        SCOPED_TRACE(near->name());
        const eng::AudioClipPtr& far = game::shotHeardAt(bank(), near, 60);
        // The distances 10, 60 and 200 have to stay inside the near, far and distant bands. Moving
        // kFarShotMetres above 60, for example, would fail the name checks below.
        const eng::AudioClipPtr& distant = game::shotHeardAt(bank(), near, 200);
        EXPECT_EQ(game::shotHeardAt(bank(), near, 10), near);
        EXPECT_EQ(far->name(), near->name() + "Far");
        EXPECT_EQ(distant->name(), near->name() + "Distant");
        EXPECT_GT(brightness(near), 1.5 * brightness(far));
        EXPECT_GT(brightness(far), 1.5 * brightness(distant));
    }
    // A clip that is no gun's shot is heard as it is; so is none.
    EXPECT_EQ(game::shotHeardAt(bank(), bank().explosion, 300), bank().explosion);
    EXPECT_EQ(game::shotHeardAt(bank(), nullptr, 300), nullptr);
}

TEST(ImpactSounds, EachSurfaceItsOwnStrikeAndStep) {
    struct Case {
        const char* material;
        Surface surface;
        const char* hit;
        StepSound step;
    };
    // Strike and step are chosen separately: snow has its own step but shares HitDirt, while glass
    // has its own strike but the Hard step.
    const Case cases[] = {
        {"brick", Surface::Concrete, "HitConcrete", StepSound::Hard},
        {"concrete", Surface::Concrete, "HitConcrete", StepSound::Hard},
        {"asphalt", Surface::Concrete, "HitConcrete", StepSound::Hard},
        {"sandstone", Surface::Concrete, "HitConcrete", StepSound::Hard},
        {"", Surface::Concrete, "HitConcrete", StepSound::Hard},
        {"metal", Surface::Metal, "HitMetal", StepSound::Metal},
        {"wood", Surface::Wood, "HitWood", StepSound::Hard},
        {"glass", Surface::Glass, "HitGlass", StepSound::Hard},
        {"grass", Surface::Dirt, "HitDirt", StepSound::Soft},
        {"sand", Surface::Dirt, "HitDirt", StepSound::Soft},
        {"snow", Surface::Snow, "HitDirt", StepSound::Snow},
        {"water", Surface::Water, "HitWater", StepSound::Soft},
        {"skin", Surface::Flesh, "Hit", StepSound::Soft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        const Surface surface = game::surfaceOfMaterial(c.material);
        EXPECT_EQ(surface, c.surface);
        // The enum value is the index, so the order of hits must follow the order of Surface.
        EXPECT_EQ(bank().hits[size_t(surface)]->name(), c.hit);
        EXPECT_EQ(game::stepOn(surface), c.step);
    }
}

TEST(Ambiences, ByLevelAndSeason) {
    struct Case {
        const char* season;
        bool openCountry;
        float height;
        Ambience ambience;
        const char* clip;
    };
    // The rows also fix which rule wins: open country beats the season, and Snow beats a height of
    // 12. Otherwise height decides, with the change from City to Rooftop somewhere above 1 and no
    // higher than 10.
    const Case cases[] = {
        {"Glasgow", false, 0, Ambience::City, "AmbientCity"},
        {"Glasgow", false, 10, Ambience::Rooftop, "AmbientRooftop"},
        {"Spring", false, 14, Ambience::Rooftop, "AmbientRooftop"},
        {"Autumn", false, 1, Ambience::City, "AmbientCity"},
        {"Snow", false, 0, Ambience::Wind, "AmbientWind"},
        {"Snow", false, 12, Ambience::Wind, "AmbientWind"},
        {"Glasgow", true, 0, Ambience::Wind, "AmbientWind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.season << " " << c.openCountry << " " << c.height);
        const Ambience a = game::ambienceFor(c.season, c.openCountry, c.height);
        EXPECT_EQ(a, c.ambience);
        EXPECT_EQ(bank().ambiences[size_t(a)]->name(), c.clip);
    }
}

}  // namespace
