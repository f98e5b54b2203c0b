/*
 * Keeps the handle of a background scene load, which Update polls; while it is null, Update does
 * nothing.
 */
#include "game/services/Loading.hpp"

namespace game {

void Loading::levelName(const std::string& levelName) { a = app().loadSceneAsync(levelName); }

void Loading::levelName(int levelNo) { a = app().loadSceneAsync(levelNo); }

void Loading::Update() {
    if (!a) return;
    bar->setFillAmount(a->progress);
    if (a->isDone) app().destroy(gameObject());
}

}  // namespace game
