// The services facade: one per run, the start of the video-ad service, the ad placements by name,
// the rewarded video and its results, and the purchase test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services_test_support.hpp"

namespace {

using eng::AdResult;
using eng::Application;
using eng::GameObject;
using eng::LogLevel;
using eng::Ref;
using game::IntegrationManager;
using namespace servicestest;

// --- one facade per run ---

TEST(IntegrationManagerTest, TheFirstFacadeSurvivesSceneChangesAndLaterOnesRemoveThemselves) {
    // The run starts with a facade already in place and ObjCreated set, and that flag is what
    // later copies are judged by. Being in the persistent slot, the first facade is not among the
    // objects a scene change takes away.
    FacadeRun run;
    IntegrationManager* first = run.facade.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(run.app.runState<game::IntegrationManagerState>().ObjCreated);
    EXPECT_EQ(first->gameObject().slot(), eng::Slot::Persistent);

    // Instance is asked again after a scene change and a full frame, because objects marked for
    // destruction only go with a frame. The same address must come back, not merely some facade.
    run.app.loadScene("Elsewhere");
    run.app.frame();
    ASSERT_TRUE(run.facade);
    EXPECT_EQ(IntegrationManager::Instance(run.app), first);

    // The scene that made the first one, loaded again: its facade is gone after its first frame, and
    // even before that it is never the one Instance gives, nor does it start the ads again.
    run.app.runState<game::IntegrationManagerState>()._instance = nullptr;
    // The log record is shared by the whole process, so it is emptied here. The count of "Vanta
    // Ads" messages at the end then covers only what the reloaded scene caused.
    eng::LogRecord::instance().clear();
    run.app.loadScene("Facade");
    run.app.frame();
    // Marked for destruction as it woke, the second copy is found by no search in the meantime.
    EXPECT_EQ(run.app.findObjectsOfType<IntegrationManager>(), std::vector<IntegrationManager*>{first});
    // The search by type skips the marked copy, so the roots of the scene slot are walked by hand
    // to get hold of it. The first facade sits in the persistent slot and cannot be picked up here
    // by mistake. The Ref turns false once its object is destroyed, which is how the removal is
    // seen below.
    Ref<IntegrationManager> second;
    for (eng::GameObject* root : run.app.roots(eng::Slot::Scene))
        if (auto* facade = root->getComponent<IntegrationManager>()) second = facade;
    ASSERT_TRUE(second);
    ASSERT_NE(second.get(), first);
    EXPECT_TRUE(second->gameObject().markedForDestruction());
    // The remembered reference was cleared before the reload, so this answer cannot come from the
    // pointer held since the start of the run, and the dying copy must not have taken its place.
    EXPECT_EQ(IntegrationManager::Instance(run.app), first);
    run.app.frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(run.app.findObjectsOfType<IntegrationManager>(), std::vector<IntegrationManager*>{first});
    EXPECT_EQ(logged(LogLevel::Message, "Vanta Ads"), 0);
}

// Follows the remembered reference through its whole life: empty at first, filled by the first
// successful call, renewed by a new search once its object is gone, and empty again when no facade
// is left.
TEST(IntegrationManagerTest, InstanceFindsTheFacadeByTypeWhenTheRememberedOneIsGone) {
    Application app;
    EXPECT_EQ(IntegrationManager::Instance(app), nullptr) << "a scene without a facade";

    // Asking Instance also stores what it found in _instance, so the two expectations belong
    // together.
    auto& first = app.createObject("First").addComponent<IntegrationManager>();
    EXPECT_EQ(IntegrationManager::Instance(app), &first);
    EXPECT_EQ(app.runState<game::IntegrationManagerState>()._instance.get(), &first);

    // A facade made after the flag was cleared, as a fresh start of the services would.
    app.runState<game::IntegrationManagerState>().ObjCreated = false;
    // With ObjCreated cleared, this facade does not count as a duplicate and stays, so two live
    // ones stand side by side until the first is destroyed.
    auto& replacement = app.createObject("Replacement").addComponent<IntegrationManager>();
    // Destruction waits for the frame. Only after it does the remembered reference read as empty,
    // so that Instance has to look for a facade again and comes upon the replacement.
    app.destroy(first.gameObject());
    app.frame();
    EXPECT_EQ(IntegrationManager::Instance(app), &replacement);

    // With the last facade gone there is nothing to find, and the remembered reference must read
    // as null instead of pointing at a destroyed object.
    app.destroy(replacement.gameObject());
    app.frame();
    EXPECT_EQ(IntegrationManager::Instance(app), nullptr);
    EXPECT_EQ(app.runState<game::IntegrationManagerState>()._instance.get(), nullptr);
}

// --- starting the video-ad service ---

TEST(IntegrationManagerTest, TheFirstFrameStartsTheVideoAdServiceWithTheIdentifier) {
    // The first fields set up the facade and the service before the first frame, and the last
    // three say what that frame must leave behind.
    struct Case {
        const char* name;
        // When false, the facade must leave the service alone without a word: the "ads off" row
        // has a valid identifier and a supported platform, yet expects no line about the service
        // at any level.
        bool hasVantaAds;
        std::string gameId;
        bool testMode;
        bool supported;
        // Starts the service under the identifier "earlier" before the facade exists, so that a
        // second start by the facade would show as a changed identifier.
        bool alreadyStarted;
        // Has no effect in a row whose line is null, since then every level is searched.
        LogLevel level;
        const char* line;  // nullptr: nothing is logged
        // Tells whether the service is running after the frame, not whether the facade started it,
        // which is why the "already started" row says true.
        bool initialized;
    };
    const Case cases[] = {
        {"test mode", true, kGameId, true, true, false, LogLevel::Message,
         "Initialize Vanta Ads using Game ID 3481736 with Test Mode enabled.", true},
        {"live mode", true, kGameId, false, true, false, LogLevel::Message,
         "Initialize Vanta Ads using Game ID 3481736 with Test Mode disabled.", true},
        {"no identifier", true, "", true, true, false, LogLevel::Error,
         "Failed to initialize Vanta Ads. Game ID is null or empty.", false},
        {"unsupported", true, kGameId, true, false, false, LogLevel::Warning,
         "Unable to initialize Vanta Ads. Platform not supported.", false},
        {"already started", true, kGameId, true, true, true, LogLevel::Message, "Vanta Ads is already initialized.",
         true},
        {"ads off", false, kGameId, true, true, false, LogLevel::Message, nullptr, false},
    };
    // Every row gets its own Application, but the log outlives it and must be cleared by hand, or
    // the lines of earlier rows would be counted again.
    for (const Case& c : cases) {
        eng::LogRecord::instance().clear();
        Application app;
        auto& ads = eng::VideoAdService::of(app);
        ads.settings().platformSupported = c.supported;
        if (c.alreadyStarted) ads.initialize("earlier", false);
        // The facade's fields are set after the component has been added, so a start made while it
        // wakes would miss them. The service must therefore still be stopped until the first frame
        // runs.
        auto& facade = app.createObject("IntegrationManager").addComponent<IntegrationManager>();
        facade.hasVantaAds = c.hasVantaAds;
        facade.VantaAds_AndroidID = c.gameId;
        facade.VantaTestAds = c.testMode;
        EXPECT_FALSE(ads.isInitialized() && !c.alreadyStarted) << c.name << ": started before the first frame";
        app.frame();

        EXPECT_EQ(ads.isInitialized(), c.initialized) << c.name;
        if (c.line) {
            EXPECT_EQ(logged(c.level, c.line), 1) << c.name;
        } else {
            EXPECT_EQ(loggedAtAnyLevel("Vanta Ads"), 0) << c.name;
        }
        // The identifier and mode are compared with the facade's own only where the facade did the
        // starting. In the "already started" row they still belong to the earlier call.
        if (c.initialized && !c.alreadyStarted) {
            EXPECT_EQ(ads.gameId(), kGameId) << c.name;
            EXPECT_EQ(ads.testMode(), c.testMode) << c.name;
        }
        if (c.alreadyStarted) {
            EXPECT_EQ(ads.gameId(), "earlier") << c.name;
        }
    }
}

// --- placements by name ---

TEST(IntegrationManagerTest, EachPlacementShowsTheDefaultAdOrNothing) {
    using Call = void (IntegrationManager::*)();
    // The pointer to member lets one loop drive methods that share the same signature, each on a
    // fresh facade.
    struct Case {
        const char* name;
        Call call;
        // False means that no show is recorded at all, not that some other placement is shown.
        bool showsDefault;
    };
    // Go by the flag and not by the method's name: ShowRewardedVideoAd shows nothing, while the
    // rewarded video is requested through ShowVantaAds_RewardedVideo.
    const Case cases[] = {
        {"EveryLoadingScreen", &IntegrationManager::EveryLoadingScreen, true},
        {"GamePausePanel", &IntegrationManager::GamePausePanel, true},
        {"GameFailPanel", &IntegrationManager::GameFailPanel, true},
        {"GameCompletePanel", &IntegrationManager::GameCompletePanel, true},
        {"MoreGameExitPanel", &IntegrationManager::MoreGameExitPanel, true},
        {"ExitGamePanel", &IntegrationManager::ExitGamePanel, true},
        {"ReplayButton", &IntegrationManager::ReplayButton, true},
        {"HomeButton", &IntegrationManager::HomeButton, true},
        {"SettingsGamePanel", &IntegrationManager::SettingsGamePanel, true},
        {"SpecialAdsCalling", &IntegrationManager::SpecialAdsCalling, true},
        {"ShowVanta_SkipableVideo", &IntegrationManager::ShowVanta_SkipableVideo, true},
        {"SpecialStaticAds", &IntegrationManager::SpecialStaticAds, false},
        {"ShowAdmobInterstetials", &IntegrationManager::ShowAdmobInterstetials, false},
        {"ShowBanner", &IntegrationManager::ShowBanner, false},
        {"ShowHeyzApp_SkipableVideo_Or_Interstitial", &IntegrationManager::ShowHeyzApp_SkipableVideo_Or_Interstitial,
         false},
        {"ShowChartBoost_Interstitial", &IntegrationManager::ShowChartBoost_Interstitial, false},
        {"ShowRewardedVideoAd", &IntegrationManager::ShowRewardedVideoAd, false},
    };
    // A new run for each row starts with an empty list of shows, so a size of one means that this
    // very call asked for exactly one ad.
    for (const Case& c : cases) {
        FacadeRun run;
        (run.facade.get()->*c.call)();
        const auto& shows = run.ads().shows();
        // Rows without an ad stop here, because the checks below read the first entry and the list
        // is empty. For the others the size is asserted before that entry is read.
        if (!c.showsDefault) {
            EXPECT_TRUE(shows.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(shows.size(), 1u) << c.name;
        EXPECT_TRUE(shows[0].defaultPlacement) << c.name;
        EXPECT_EQ(shows[0].placement, run.ads().settings().defaultPlacement) << c.name;
        EXPECT_TRUE(shows[0].presented) << c.name;
        // Only SettingsGamePanel also writes a "settings" message. Expecting zero for the other
        // placements keeps that message from spreading to them.
        EXPECT_EQ(logged(LogLevel::Message, "settings"), std::string(c.name) == "SettingsGamePanel" ? 1 : 0) << c.name;
    }
}

// The two kinds of call differ in what they leave in the list of shows when no ad is ready: the
// skippable video and the special call leave no entry, the pause panel leaves one that was not
// presented.
TEST(IntegrationManagerTest, TheSkippableVideoWaitsForAReadyAdWhileOtherMomentsLeaveThatToTheService) {
    FacadeRun run;
    run.ads().settings().ready = false;
    run.facade->ShowVanta_SkipableVideo();
    run.facade->SpecialAdsCalling();
    EXPECT_TRUE(run.ads().shows().empty());

    // The request reaches the service although no ad is ready, so it is recorded, and presented
    // stays false because nothing came on screen.
    run.facade->GamePausePanel();
    ASSERT_EQ(run.ads().shows().size(), 1u);
    EXPECT_FALSE(run.ads().shows()[0].presented);
}

// --- the rewarded video ---

TEST(IntegrationManagerTest, AFinishedDoubleRewardVideoDoublesOnceAndShowsNoPopUp) {
    FacadeRun run;
    auto& panel = run.addResultsPanel();
    auto& hub = run.addMenuHub();
    // The reward and its value are kept in _reward and _value while the video runs, since the
    // result arrives in a later frame and has to be matched with what was asked for.
    run.facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
    EXPECT_EQ(run.facade->_reward, "doubleReward");
    EXPECT_EQ(run.facade->_value, 100);
    ASSERT_EQ(run.ads().shows().size(), 1u);
    EXPECT_EQ(run.ads().shows()[0].placement, kZone);
    EXPECT_TRUE(panel.messages.empty()) << "the result comes from the service, later";

    // One frame is enough for the result in the other tests. The extra four would bring a second
    // "completed" to light if the result were handed on more than once.
    for (int i = 0; i < 5; ++i) run.app.frame();
    EXPECT_EQ(panel.messages, std::vector<std::string>{"completed"});
    EXPECT_EQ(logged(LogLevel::Message, "Video completed. User rewarded credits."), 1);
    EXPECT_EQ(hub.gameObject().findInChildren("VideoCompleted"), nullptr);
}

TEST(IntegrationManagerTest, AFinishedCashVideoRaisesThe100CashPopUpUnderTheHub) {
    // The requested value does not change what the pop-up says; the first request of a run without a
    // reward type ends in the same pop-up.
    for (int request : {0, 1, 2}) {
        // Request 0 asks for 100, request 1 for 250 and request 2 passes no arguments. In request
        // 1 _value holds 250, yet the pop-up still speaks of 100 Cash.
        FacadeRun run;
        auto& panel = run.addResultsPanel();
        auto& hub = run.addMenuHub();
        if (request == 0) run.facade->ShowVantaAds_RewardedVideo("cash", 100);
        if (request == 1) run.facade->ShowVantaAds_RewardedVideo("cash", 250);
        if (request == 2) run.facade->ShowVantaAds_RewardedVideo();
        EXPECT_EQ(run.facade->_reward, request == 2 ? "" : "cash");
        EXPECT_EQ(run.facade->_value, request == 1 ? 250 : request == 0 ? 100 : 0);
        run.app.frame();

        GameObject* popUp = hub.gameObject().findInChildren("VideoCompleted");
        ASSERT_NE(popUp, nullptr) << request;
        // The pop-up must hang directly under the hub, and the results panel, which is present
        // too, must hear nothing of a cash video.
        EXPECT_EQ(popUp->parent(), &hub.gameObject());
        auto* content = popUp->getComponent<PopUpDouble>();
        EXPECT_EQ(content->title, "Video Reward");
        EXPECT_EQ(content->msg, "You have been rewarded with 100 Cash.");
        EXPECT_EQ(content->buttonText, "CONTINUE");
        EXPECT_EQ(content->action, "addreward");
        EXPECT_TRUE(panel.messages.empty());
    }
}

// The pending pair goes from ("doubleReward", 40) to ("", 0) when the first video finishes. The
// second request finds nothing pending and so ends in the cash pop-up, with the panel's messages
// unchanged.
TEST(IntegrationManagerTest, ARequestWithoutARewardUsesThePendingOneUntilAVideoSpendsIt) {
    FacadeRun run;
    auto& panel = run.addResultsPanel();
    auto& hub = run.addMenuHub();
    // The Chartboost entry only stores a pending reward.
    run.facade->ShowChartBoost_RewardedVideo("doubleReward", 40);
    EXPECT_EQ(run.facade->_reward, "doubleReward");
    EXPECT_EQ(run.facade->_value, 40);
    EXPECT_TRUE(run.ads().shows().empty());

    run.facade->ShowVantaAds_RewardedVideo();
    run.app.frame();
    EXPECT_EQ(panel.messages, std::vector<std::string>{"completed"});
    EXPECT_EQ(run.facade->_reward, "");
    EXPECT_EQ(run.facade->_value, 0);

    // A second "completed" here would mean that the first video had not used up the stored reward.
    run.facade->ShowVantaAds_RewardedVideo();
    run.app.frame();
    EXPECT_EQ(panel.messages, std::vector<std::string>{"completed"});
    EXPECT_NE(hub.gameObject().findInChildren("VideoCompleted"), nullptr);
}

TEST(IntegrationManagerTest, TheFreeCashVideoAfterAMissionsDoubleRewardVideoPaysCash) {
    // However the mission's double-reward video ended, it spent the pending reward.
    for (AdResult doubleVideo : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
        FacadeRun run;
        auto& panel = run.addResultsPanel();
        run.ads().settings().nextResult = doubleVideo;
        run.facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
        run.app.frame();
        // Only a finished video reaches the panel. A skipped or failed one leaves it without any
        // message, but must clear the pending reward all the same.
        EXPECT_EQ(panel.messages.size(), doubleVideo == AdResult::Finished ? 1u : 0u);

        // The results panel has gone; the menu's free-cash panel asks for a video without a reward.
        run.app.destroy(panel.gameObject());
        // The hub is added only after the first video is over, so a "VideoCompleted" pop-up found
        // under it can only come from the second one.
        auto& hub = run.addMenuHub();
        run.app.frame();
        // The result chosen for the first video would otherwise apply to this one too. If
        // "doubleReward" were still pending, the finished video would be treated as a mission
        // reward and the hub would get no pop-up.
        run.ads().settings().nextResult = AdResult::Finished;
        run.facade->ShowVantaAds_RewardedVideo();
        run.app.frame();
        EXPECT_NE(hub.gameObject().findInChildren("VideoCompleted"), nullptr) << int(doubleVideo);
    }
}

TEST(IntegrationManagerTest, SkippedAndFailedVideosLogAndGrantNothing) {
    struct Case {
        AdResult result;
        LogLevel level;
        const char* line;
        const char* title;
        const char* text;
    };
    // Titles and texts are compared character for character, so the space after "(Vanta)" in the
    // first row is part of the expected text.
    const Case cases[] = {
        {AdResult::Skipped, LogLevel::Warning, "Video was skipped.", "Video Skipped",
         "You have skipped the video, try again (Vanta) "},
        {AdResult::Failed, LogLevel::Error, "Video failed to show.", "Video Failed",
         "Check you internet connection (Vanta)"},
    };
    for (const Case& c : cases) {
        // Both kinds of reward are tried because the outcome of a skipped or failed video must not
        // depend on what was asked for.
        for (const char* reward : {"doubleReward", "cash"}) {
            FacadeRun run;
            auto& panel = run.addResultsPanel();
            auto& hub = run.addMenuHub();
            // The pop-up on the canvas needs both the flag and a template; the next two tests take
            // away one or the other.
            run.facade->NeedPopup = true;
            run.facade->PopUpObj = &makePopUpTemplate(run.app, "GenericPopUp");
            run.ads().settings().nextResult = c.result;
            run.facade->ShowVantaAds_RewardedVideo(reward, 100);
            run.app.frame();

            EXPECT_EQ(logged(c.level, c.line), 1) << c.line;
            EXPECT_EQ(logged(LogLevel::Message, "Video completed"), 0);
            EXPECT_TRUE(panel.messages.empty()) << c.line << " " << reward;
            EXPECT_EQ(hub.gameObject().findInChildren("VideoCompleted"), nullptr);
            // These pop-ups are made under the facade's own canvas with the name "MyPopup", unlike
            // the cash pop-up, which goes under the menu hub.
            GameObject* popUp = run.facade->CanvasObj->findInChildren("MyPopup");
            ASSERT_NE(popUp, nullptr) << c.line;
            EXPECT_EQ(popUp->parent(), run.facade->CanvasObj.get());
            auto* content = popUp->getComponent<PopUpDouble>();
            EXPECT_EQ(content->title, c.title);
            EXPECT_EQ(content->msg, c.text);
            EXPECT_EQ(content->buttonText, "OK");
            EXPECT_EQ(content->action, "ok");
        }
    }
}

TEST(IntegrationManagerTest, TheFacadePopUpIsLoggedWithoutATemplateAndAbsentWithoutNeedPopup) {
    for (bool needPopup : {true, false}) {
        // PopUpObj is left unset here, so with NeedPopup on, the pop-up can only be written to the
        // log, as its name, the quoted title and the text. With NeedPopup off not even that line
        // appears.
        FacadeRun run;
        run.facade->NeedPopup = needPopup;
        run.ads().settings().nextResult = AdResult::Skipped;
        run.facade->ShowVantaAds_RewardedVideo("cash", 100);
        run.app.frame();
        run.facade->TestPurchase();

        EXPECT_EQ(logged(LogLevel::Message, "MyPopup \"Video Skipped\": You have skipped the video, try again (Vanta) "),
                  needPopup ? 1 : 0);
        EXPECT_EQ(logged(LogLevel::Message, "MyPopup \"Error\": Inapp manager not initiated (Inapp)"), needPopup ? 1 : 0);
        // Without a template nothing is built under the canvas, whatever the flag says.
        EXPECT_EQ(run.facade->CanvasObj->children().size(), 0u);
    }
}

TEST(IntegrationManagerTest, TestPurchaseRaisesTheErrorPopUpOnlyWithNeedPopup) {
    for (bool needPopup : {true, false}) {
        FacadeRun run;
        run.facade->NeedPopup = needPopup;
        run.facade->PopUpObj = &makePopUpTemplate(run.app, "GenericPopUp");
        // No frame is run after the call: the pop-up has to be there as soon as TestPurchase
        // returns.
        run.facade->TestPurchase();
        GameObject* popUp = run.facade->CanvasObj->findInChildren("MyPopup");
        if (!needPopup) {
            EXPECT_EQ(popUp, nullptr);
            continue;
        }
        ASSERT_NE(popUp, nullptr);
        auto* content = popUp->getComponent<PopUpDouble>();
        EXPECT_EQ(content->title, "Error");
        EXPECT_EQ(content->msg, "Inapp manager not initiated (Inapp)");
        EXPECT_EQ(content->action, "ok");
    }
}

TEST(IntegrationManagerTest, WithoutAReadyAdOnlyTheDoubleRewardRequestHearsBack) {
    FacadeRun run;
    auto& panel = run.addResultsPanel();
    auto& hub = run.addMenuHub();
    // Stores ("cash", 7) as pending, a pair unlike any request below, so that a refused request
    // which overwrote it would be noticed.
    run.facade->ShowChartBoost_RewardedVideo("cash", 7);
    run.ads().settings().ready = false;

    // The panel is told "failed" within the call itself, before any frame. The two requests after
    // it are refused as well, but nobody is told.
    run.facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
    EXPECT_EQ(panel.messages, std::vector<std::string>{"failed"}) << "told at once";
    run.facade->ShowVantaAds_RewardedVideo("cash", 100);
    run.facade->ShowVantaAds_RewardedVideo();
    for (int i = 0; i < 3; ++i) run.app.frame();

    EXPECT_EQ(panel.messages, std::vector<std::string>{"failed"});
    EXPECT_TRUE(run.ads().shows().empty());
    EXPECT_EQ(hub.gameObject().findInChildren("VideoCompleted"), nullptr);
    EXPECT_EQ(run.facade->_reward, "cash") << "the pending reward is left as it was";
    EXPECT_EQ(run.facade->_value, 7);

    // An empty placement id is never ready either.
    run.ads().settings().ready = true;
    run.facade->VantaAds_zoneID = "";
    run.facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
    // The second refusal adds another "failed" to the list. The extra parentheses keep the macro
    // from splitting the braced list at its comma.
    EXPECT_EQ(panel.messages, (std::vector<std::string>{"failed", "failed"}));
}

TEST(IntegrationManagerTest, AResultAfterTheFacadeWentDoesNothing) {
    FacadeRun run;
    auto& panel = run.addResultsPanel();
    // The presenter is replaced before the request so that this video runs on it, and the facade
    // is destroyed while the result is still to come.
    run.ads().setPresenter(std::make_unique<FramesPresenter>(3));
    run.facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
    run.app.destroy(run.facade->gameObject());
    for (int i = 0; i < 5; ++i) run.app.frame();
    // The service finishes its record of the show even though nobody is left to receive the
    // result. The checked access with at fails cleanly if no show was recorded.
    EXPECT_EQ(run.ads().shows().at(0).result, AdResult::Finished);
    EXPECT_FALSE(run.facade);
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_EQ(logged(LogLevel::Message, "Video completed"), 0);
}

TEST(IntegrationManagerTest, AMenuHubWithoutItsPopUpTemplateStopsOnlyThatResult) {
    FacadeRun run;
    // This hub is made by hand and its popup is left unset, so the finished cash video finds
    // nothing to copy. That must end in one logged error and no child under the hub.
    auto& hub = run.app.createObject("GameController").addComponent<MenuHubDouble>();
    run.facade->ShowVantaAds_RewardedVideo("cash", 100);
    run.app.frame();
    EXPECT_EQ(logged(LogLevel::Error, "the menu hub holds no pop-up template"), 1);
    EXPECT_TRUE(hub.gameObject().children().empty());

    // The facade carries on: the next video is shown.
    hub.popup = &makePopUpTemplate(run.app, "GenericPopUp");
    // The same request now succeeds, which shows that the earlier error neither stopped the facade
    // nor left the service busy.
    run.facade->ShowVantaAds_RewardedVideo("cash", 100);
    run.app.frame();
    EXPECT_NE(hub.gameObject().findInChildren("VideoCompleted"), nullptr);
}

}  // namespace
