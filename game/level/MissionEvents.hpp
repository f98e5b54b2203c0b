#pragma once
// What the actors of a level (the enemies, the player's controls and autopilot) tell the mission that
// runs it, and the little they ask of it. The mission's components implement these two interfaces; an
// actor finds them in the scene (`findObjectOfType<StageEvents>()`) or holds a Ref the scene builder
// set, so the enemies' and the player's folders never include the mission's. A scene without a mission
// (a test's, the weapon showcase) has none, and the actor logs what it could not report.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

// The level's steps (Brio_GamePlayController): the deaths that clear a step and win the level.
class StageEvents : public eng::Component {
public:
    // One enemy of the running step is down (a rifleman, a walker, a car, a sky diver).
    virtual void EnemyDie() = 0;
    // One of the level's helicopters is down.
    virtual void HeliDestroy() = 0;
    // A sky diver of the step `group` went down with its helicopter before it was dropped.
    virtual void SkyDiverLost(eng::GameObject* group) = 0;
    // Whether the running level is the tutorial, and the step the player is on in it.
    virtual bool tutorialLevel() const = 0;
    virtual int currentStep() const = 0;
};

// The mission (GamePlayController): the score, the hints, the first level's tutorial and its pause.
class MissionEvents : public eng::Component {
public:
    // Pays one kill: `score` to the mission's score, `bonus` to its cash reward.
    virtual void addScoreBonus(int score, int bonus) = 0;
    // A hint in the mission's message pop-up.
    virtual void ShowMessage(const std::string& title, const std::string& message) = 0;
    // The player reached a firing position of the tutorial level: the tutorial's pop-up for that step.
    virtual void LevelOneIntro(int CurrentStep) = 0;
    // The tutorial pop-up, or null when none is set.
    virtual eng::GameObject* tutorialPopUp() const = 0;
    // Closes the pause menu as its resume button would; false when no pause menu is open.
    virtual bool resumeFromPause() = 0;
};

}  // namespace game
