// The two results panel templates the hub copies as "GameUp Menu" when the menu scene opens with a
// pending mission result: one for a completed mission (reward, experience bar, collect, double), one
// for a failed one (score, bonus, continue). Object names: docs/scene-objects.md.
#include "engine/audio/AudioSource.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "game/menus/GameController.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/MissionMedals.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplates.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

const Color kCaptionColor{0.7f, 0.75f, 0.8f, 1};
// The parts are placed by fixed offsets from the top: the title's 24 plus its height of 60 gives
// 84, just short of the medals at 88, and their 90 ends at 178, just short of the rows at 190.
// Changing one height means moving what follows.
constexpr float kPanelHeight = 640;
constexpr float kMedalsTop = 88;  // under the title
// The rows step by 55: score at 190, bonus at 245, reward at 300.
constexpr float kRowsTop = 190;   // the score row, then the bonus and the reward under it

// A row of the panel: a caption and the value a component counts into.
eng::ui::Text& makeRow(eng::Application& app, eng::GameObject& row, const char* caption, const char* valueName) {
    // The two texts take the row's left and right ends; 260 each in a 560 row leaves 40 between
    // them. Only the value is returned, since the caption doesn't change afterwards.
    auto& label = makeText(app, "Caption", row, Layout::anchored({0, 0.5f}, {0, 0}, {260, 44}), caption, 26);
    label.color = kCaptionColor;
    return makeText(app, valueName, row, Layout::anchored({1, 0.5f}, {0, 0}, {260, 44}), "0", 32);
}

// What both panels share: the dimmed backdrop that keeps clicks off the menus, the box, the title, the
// score and bonus rows, the sounds.
GameUp& makePanel(const MenuScreenContext& context, const char* templateName, const char* title,
                  eng::GameObject*& box) {
    // The GameUp component goes on the root and is returned, while `box` is handed back through
    // the reference. Callers put their own parts into the box and store them in the returned
    // panel.
    eng::Application& app = context.app;
    const SoundBank& sounds = SoundBank::of(app);
    eng::GameObject& root = app.createTemplate(templateName);
    root.addComponent<eng::ui::RectTransform>().setFill();
    root.addComponent<eng::ui::Image>().color = Color{0, 0, 0, 0.7f};
    auto& revealSource = root.addComponent<eng::AudioSource>();
    // A copy wakes as it is placed, so neither source may play by itself. The sounds go to GameUp
    // at the end of this function.
    revealSource.playOnAwake = false;
    auto& countSource = app.createObject("CountSound", &root).addComponent<eng::AudioSource>();
    countSource.playOnAwake = false;

    box = &makeImage(app, "Panel", root, Layout::anchored({0.5f, 0.5f}, {0, 20}, {760, kPanelHeight}),
                     Color{0.1f, 0.14f, 0.18f, 1})
               .gameObject();
    auto& panel = root.addComponent<GameUp>();
    auto& titleText = makeText(app, "Title", *box, Layout::anchored({0.5f, 0}, {0, 24}, {700, 60}), title, 44);
    titleText.bold = true;
    panel.Title = &titleText.gameObject();

    // GameUp gets both the row and its value text: the text to count into, the row to switch
    // caption and value together.
    eng::GameObject& scoreRow =
        makeGroup(app, "ScoreObject", *box, Layout::anchored({0.5f, 0}, {0, kRowsTop}, {560, 48}));
    panel.ScoreTxt = &makeRow(app, scoreRow, "SCORE", "ScoreTxt");
    panel.ScoreObject = &scoreRow;
    eng::GameObject& bonusRow =
        makeGroup(app, "BonusObject", *box, Layout::anchored({0.5f, 0}, {0, kRowsTop + 55}, {560, 48}));
    panel.BonusRewardCash = &makeRow(app, bonusRow, "KILL BONUS", "BonusRewardCash");
    panel.BonusObject = &bonusRow;

    panel.audioSource = &revealSource;
    panel.audioSource2 = &countSource;
    // LevelTitle takes a sound here; the title's object went into Title.
    panel.LevelTitle = sounds.coin;
    panel.hitSound = sounds.click;
    panel.TypeWriteSound = sounds.typingTick;
    return panel;
}

// Three medals in a row under the title, each with its name below it; GameUp colours them.
void buildMedalsRow(eng::Application& app, GameUp& panel, eng::GameObject& box) {
    eng::GameObject& row = makeGroup(app, "MedalsObject", box, Layout::anchored({0.5f, 0}, {0, kMedalsTop}, {480, 90}));
    constexpr const char* kObjects[] = {"MedalCleared", "MedalMarksman", "MedalUnhurt"};
    // The bound comes from GameUp, so kObjects and kMedalNames both need an entry for each of its
    // medals, in the same order.
    for (size_t i = 0; i < panel.medals.size(); ++i) {
        // The index is made a float before the subtraction, because an unsigned 0 - 1 would wrap.
        // The three medals land at -160, 0 and 160, and names 150 wide leave 10 between them.
        const float x = (float(i) - 1) * 160;
        auto& medal = makeImage(app, kObjects[i], row, Layout::anchored({0.5f, 0}, {x, 0}, {60, 60}),
                                GameUp::kMedalMissed);
        medal.sprite = "icon:medal";
        auto& name = makeText(app, "Caption", medal.gameObject(), Layout::anchored({0.5f, 0}, {0, 64}, {150, 24}),
                              std::string(kMedalNames[i]), 18);
        name.color = kCaptionColor;
        name.bold = true;
        // The index ties the image to the name under it, so GameUp must colour by the same order
        // as kMedalNames.
        panel.medals[i] = &medal;
    }
    panel.MedalsObject = &row;
}

eng::GameObject& buildMissionCompletePanel(const MenuScreenContext& context) {
    eng::Application& app = context.app;
    eng::GameObject* box = nullptr;
    GameUp& panel = makePanel(context, "GameUp", "MISSION COMPLETE", box);

    buildMedalsRow(app, panel, *box);
    // Cash, gold and experience share this one group, so a single object switches them all. It
    // starts at 300, below the bonus row.
    eng::GameObject& reward =
        makeGroup(app, "RewardPanel", *box, Layout::anchored({0.5f, 0}, {0, kRowsTop + 110}, {560, 170}));
    panel.LevelRewardCash = &makeRow(app, makeGroup(app, "CashRow", reward, Layout::anchored({0.5f, 0}, {0, 0}, {560, 44})),
                                     "CASH", "LevelRewardCash");
    panel.LevelRewardGold = &makeRow(app, makeGroup(app, "GoldRow", reward, Layout::anchored({0.5f, 0}, {0, 46}, {560, 44})),
                                     "GOLD", "LevelRewardGold");
    // The experience line fills the group's 560 exactly: gained points 120, a gap of 10, the bar
    // 280, a gap of 10, the points needed 140. Both texts stay empty until they are written to.
    panel.XPReward = &makeText(app, "XPReward", reward, Layout::anchored({0, 0}, {0, 100}, {120, 36}), "", 24);
    auto& barFrame = makeImage(app, "xpBarFrame", reward, Layout::anchored({0, 0}, {130, 106}, {280, 24}),
                               Color{0.2f, 0.22f, 0.25f, 1});
    auto& bar = makeImage(app, "xpBar", barFrame.gameObject(), Layout::fill(), Color{0.3f, 0.7f, 1, 1});
    // As a filled image the bar is uncovered from zero by its fill amount and keeps its size,
    // while the frame behind it shows the part still empty.
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    bar.setFillAmount(0);
    panel.xpBar = &bar;
    panel.XPNeededTxt = &makeText(app, "XPNeededTxt", reward, Layout::anchored({1, 0}, {0, 100}, {140, 36}), "", 22);
    panel.RewardPanel = &reward;

    eng::EmitterSettings sparks;
    // The sparks wait to be played. At 60 a second for one second a burst has about 60 particles,
    // in the bar's blue and fading to clear.
    sparks.playOnAwake = false;
    sparks.duration = 1;
    sparks.rateOverTime = 60;
    sparks.lifetime = {0.4f, 0.9f};
    sparks.speed = {1, 3};
    sparks.size = {0.05f, 0.12f};
    sparks.startColor = {0.3f, 0.7f, 1, 1};
    sparks.endColor = {0.3f, 0.7f, 1, 0};
    panel.LvLParticles = &app.createObject("LvLParticles", &reward).addComponent<eng::ParticleEffect>(sparks);

    // The collect button lies in ContinueBtn: it can be pressed once both have been shown.
    eng::GameObject& continueRow = makeGroup(app, "ContinueBtn", *box, Layout::anchored({0.25f, 1}, {0, -40}, {260, 64}));
    // The object and the field share this spelling with three t's; a lookup by name has to use it
    // as it stands.
    auto& collect = makeButton(app, "CollectButtton", continueRow, Layout::fill(), "COLLECT");
    collect.onClick.addListener(panel, &GameUp::collectReward);
    panel.ContinueBtn = &continueRow;
    panel.CollectButtton = &collect.gameObject();

    // This button lies directly in the box, outside ContinueBtn, so it can be shown or hidden
    // apart from the collect button.
    auto& doubleButton =
        makeButton(app, "DoubleRewardBtn", *box, Layout::anchored({0.75f, 1}, {0, -40}, {260, 64}), "DOUBLE REWARD");
    doubleButton.onClick.addListener(panel, &GameUp::doublerewardBtn);
    panel.DoubleRewardBtn = &doubleButton.gameObject();

    // The buttons' offset of 40 plus their height of 64 makes 104, so 120 keeps the message above
    // them.
    panel.messageBox = &buildMessageBox(app, *box, Layout::anchored({0.5f, 1}, {0, -120}, {600, 56}), "MessageBox")
                            .gameObject();
    // makePanel puts the box directly below the root, so its parent is the whole template.
    return *box->parent();
}

// Medals, reward, experience bar and message box are left unset here, so GameUp code that runs for
// both panels has to allow for their absence.
eng::GameObject& buildMissionFailedPanel(const MenuScreenContext& context) {
    eng::GameObject* box = nullptr;
    GameUp& panel = makePanel(context, "GameOver", "MISSION FAILED", box);
    auto& continueButton =
        makeButton(context.app, "ContinueBtn", *box, Layout::anchored({0.5f, 1}, {0, -40}, {260, 64}), "CONTINUE");
    continueButton.onClick.addListener(panel, &GameUp::Continue);
    // Here ContinueBtn is the button itself; on the completed panel it is the group around the
    // collect button.
    panel.ContinueBtn = &continueButton.gameObject();
    panel.gameObject().addComponent<GameOver>().GameC = &context.hub;
    return panel.gameObject();
}

}  // namespace

// The hub has to have both templates before it copies one for a pending result, so this belongs to
// building the menu scene.
void buildResultsTemplates(const MenuScreenContext& context) {
    context.hub.GameUp = &buildMissionCompletePanel(context);
    context.hub.GameOver = &buildMissionFailedPanel(context);
}

}  // namespace game
