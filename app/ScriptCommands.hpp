#pragma once
// The standard script commands, in two groups: those that act on the game and those that read it.

#include "app/ScriptRunner.hpp"

namespace longshot {

// scene, wait, frames, clock, click, key, pref set, pref delete, ads, quit, and the mission's shoot,
// weapon and bot; screenshot, which the window replaces, fails headless.
void addActionCommands(ScriptRunner& runner);

// print scene|text|pref|active, expect scene|text|pref|active|missing|missing pref|log.
void addCheckCommands(ScriptRunner& runner);

}  // namespace longshot
