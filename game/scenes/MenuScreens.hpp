#pragma once
// The menu scene's screens that have a builder of their own. Each fills a menu panel that the scene
// has already made (a full-screen panel with a canvas group, registered with the hub), or, for the
// results panel, gives the hub its templates.

#include <string>

#include "engine/core/Application.hpp"

namespace game {

class GameController;
class ButtonClickActions;

// What a screen builder may use: the hub, the router of the menu's buttons.
struct MenuScreenContext {
    eng::Application& app;
    GameController& hub;
    ButtonClickActions& router;
};

class UIManager;

// Glasgow's mission selection (series tabs and their panels).
UIManager& buildMissionSelectionMenu(const MenuScreenContext& context, eng::GameObject& menu);
// A mission card alone (a season's "Sniper" series), titled.
UIManager& buildMissionCard(const MenuScreenContext& context, eng::GameObject& menu, const std::string& title);
// The season screen: the Glasgow card, the season carousel and its weather panel.
void buildSeasonSelectionMenu(const MenuScreenContext& context, eng::GameObject& menu, UIManager& seasonCard,
                              UIManager& glasgowCard);
// The series mode: the rifle and shotgun series' tabs, the panel of the drawn series' level, Play.
void buildSeriesModeMenu(const MenuScreenContext& context, eng::GameObject& menu);
void buildGunStoreMenu(const MenuScreenContext& context, eng::GameObject& menu);
void buildGameStoreMenu(const MenuScreenContext& context, eng::GameObject& menu);
// The free cash panel's template "FreeCashPanel" (the main menu's FREE CASH button copies it).
eng::GameObject& buildFreeCashTemplate(eng::Application& app);
// The first-run guide "TutorialGame" over the main menu, under the hub's object.
void buildMenuTutorial(const MenuScreenContext& context);
// The daily tasks and achievements panels of the "Tasks" menu, with their tabs.
void buildTasksMenu(const MenuScreenContext& context, eng::GameObject& menu);
// The daily login gift's pop-up under `canvas` (inactive until due) and its check on the hub's object.
void buildDailyBonusPopUp(const MenuScreenContext& context, eng::GameObject& canvas);
// Sets the hub's `GameUp` and `GameOver` templates.
void buildResultsTemplates(const MenuScreenContext& context);

}  // namespace game
