/*
 * Checks how an Application replaces one scene with another, at once or in stages, and what
 * outlives the change. The fixture registers a one-step scene and a three-stage scene whose
 * objects report to a shared journal. Tests request a load, run frames, and then look at the scene
 * name, the objects that can be found and the journal.
 */
#include <gtest/gtest.h>

#include "core_test_support.hpp"

using coretest::journal;
using coretest::Recorder;
using eng::Application;
using eng::GameObject;

namespace {

struct Scenes : ::testing::Test {
    Application app;
    void SetUp() override {
        // The journal is reached through a free function, not the fixture, so entries from an
        // earlier test could otherwise remain.
        journal().clear();
        app.registerScene("Boot", 0, [](Application& a) { a.createObject("boot").addComponent<Recorder>("boot"); });
        eng::SceneDef main;
        main.name = "Main";
        main.buildIndex = 1;
        // The index is captured by value because the stages run long after this loop has ended.
        // Stage 2, for example, creates "menu2" with the label "m2"; the tests below rely on that
        // leading "m".
        for (int i = 0; i < 3; ++i)
            main.stages.push_back([i](Application& a) { a.createObject("menu" + std::to_string(i)).addComponent<Recorder>("m" + std::to_string(i)); });
        app.registerScene(std::move(main));
    }
};

TEST_F(Scenes, LoadReplacesTheSceneButKeepsSurvivors) {
    app.loadScene("Boot");
    app.frame();
    EXPECT_EQ(app.sceneName(), "Boot");
    auto& keeper = app.createObject("keeper");
    app.dontDestroyOnLoad(keeper);
    // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
    // plain pointer would dangle.
    eng::Ref<GameObject> boot(app.find("boot"));
    app.loadScene(1);
    app.frame();
    EXPECT_EQ(app.sceneName(), "Main");
    EXPECT_FALSE(boot);
    EXPECT_NE(app.find("keeper"), nullptr);
    EXPECT_NE(app.find("menu2"), nullptr);
    EXPECT_EQ(journal().front(), "boot.Awake");
}

TEST_F(Scenes, AsyncLoadReportsProgressOverSeveralFramesAndWakesTheSceneWhole) {
    app.loadScene("Boot");
    app.frame();
    journal().clear();
    auto op = app.loadSceneAsync("Main");
    ASSERT_TRUE(op);
    EXPECT_FLOAT_EQ(op->progress, 0.f);
    std::vector<float> seen;
    int frames = 0;
    // The limit of 20 frames turns a load that never finishes into a failed assertion instead of
    // an endless loop.
    while (!op->isDone && frames < 20) {
        app.frame();
        ++frames;
        seen.push_back(op->progress);
        if (!op->isDone) {
            // The old scene runs on, and nothing of the new one has woken yet.
            EXPECT_EQ(app.sceneName(), "Boot");
            EXPECT_EQ(app.find("menu0"), nullptr);
            // With start position 0, rfind can match only at the beginning, so this is a "starts
            // with m" test.
            for (auto& j : journal()) EXPECT_EQ(j.rfind("m", 0), std::string::npos) << j;
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(frames, 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.f);
    EXPECT_EQ(app.sceneName(), "Main");
    EXPECT_NE(app.find("menu0"), nullptr);
    EXPECT_EQ(app.find("boot"), nullptr);
}

TEST_F(Scenes, ImmediateLoadCancelsAnAsyncLoadInProgress) {
    app.loadScene("Boot");
    app.frame();
    auto op = app.loadSceneAsync("Main");
    app.frame();  // one stage of Main built in the background
    app.loadScene("Boot");
    // Ten frames are more than the remaining stages need, so a load that was still alive would
    // show itself.
    for (int i = 0; i < 10; ++i) app.frame();
    EXPECT_EQ(app.sceneName(), "Boot");
    // A cancelled operation never reports completion, so code that waits on isDone alone would
    // wait forever.
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(app.loading());
    EXPECT_EQ(app.find("menu0"), nullptr);
    for (auto& j : journal()) EXPECT_EQ(j.rfind("m", 0), std::string::npos) << j;
}

TEST_F(Scenes, SceneTemplatesGoWithTheirSceneAndRunTemplatesStay) {
    eng::Ref<GameObject> sceneTmpl, runTmpl;
    app.registerScene("T", 2, [&](Application& a) { sceneTmpl = &a.createTemplate("PauseMenu"); });
    runTmpl = &app.createTemplate("Loading");
    app.loadScene("T");
    app.frame();
    EXPECT_TRUE(sceneTmpl);
    app.loadScene("Boot");
    app.frame();
    EXPECT_FALSE(sceneTmpl);
    EXPECT_TRUE(runTmpl);
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
    app.loadScene("Boot");
    app.frame();
    app.loadScene("Nowhere");
    EXPECT_EQ(app.loadSceneAsync(42), nullptr);
    app.frame();
    EXPECT_EQ(app.sceneName(), "Boot");
    EXPECT_TRUE(eng::LogRecord::instance().contains("Nowhere"));
}

TEST_F(Scenes, RunStateSurvivesScenesButNotTheRun) {
    struct Flags {
        bool isOver = false;
    };
    app.runState<Flags>().isOver = true;
    app.loadScene("Boot");
    app.frame();
    EXPECT_TRUE(app.runState<Flags>().isOver);
    // A second Application starts with default flags, which shows that the state belongs to the
    // instance and is not static.
    Application fresh;
    EXPECT_FALSE(fresh.runState<Flags>().isOver);
}

}  // namespace
