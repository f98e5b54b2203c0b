/*
 * Runs a step-by-step guide whose progress is one stored value. Start either switches the guide
 * off or opens the first step; after that OpenStep and setTutorial change the step by matching
 * object names. Both first give back the objects lent to the previous step, so a borrowed object's
 * recorded parent is its own place and not another step.
 */
#include "game/menus/TutorialGame.hpp"

#include "engine/prefs/PrefStore.hpp"

namespace game {

namespace {
constexpr const char* kTutorial = "Tutorial";
}

void TutorialGame::Start() {
    if (!prefs().hasKey(kTutorial)) prefs().setString(kTutorial, "NotDone");
    if (prefs().getString(kTutorial) == "Done") {
        gameObject().setActive(false);
        return;
    }
    OpenStep("step_1");
}

void TutorialGame::OpenStep(const std::string& name) {
    if (name == "End") prefs().setString(kTutorial, "Done");
    returnBorrowed();
    for (const auto& step : Steps)
        if (step) step->setActive(step->name == name);
}

void TutorialGame::setTutorial(const std::string& step, const std::string& obj) {
    returnBorrowed();
    for (const auto& entry : Steps) {
        if (!entry) continue;
        if (entry->name != step) {
            entry->setActive(false);
            continue;
        }
        entry->setActive(true);
        for (const auto& object : Objects) {
            if (!object || object->name != obj) continue;
            borrowed_.push_back({object, object->parent(), object->transform().siblingIndex()});
            object->transform().setParent(entry.get(), false);
        }
    }
}

void TutorialGame::returnBorrowed() {
    // Backwards, because each index was taken after the earlier objects had left. If neighbours at
    // 2 and 3 are borrowed in turn, both are recorded at 2; putting the second back first and then
    // the first restores 2 and 3.
    for (auto it = borrowed_.rbegin(); it != borrowed_.rend(); ++it) {
        if (!it->object) continue;
        it->object->transform().setParent(it->parent.get(), false);
        it->object->transform().setSiblingIndex(it->siblingIndex);
    }
    borrowed_.clear();
}

}  // namespace game
