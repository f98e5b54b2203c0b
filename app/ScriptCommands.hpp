#pragma once
// The standard script commands, in two groups: those that act on the game and those that read it.

#include "app/ScriptRunner.hpp"

namespace longshot {

// scene, wait, frames, clock, click, key, pref set, pref delete, ads, quit, and the commands a later
// build brings (shoot, weapon, bot, screenshot), which fail until then.
void addActionCommands(ScriptRunner& runner);

// print scene|text|pref|active, expect scene|text|pref|active|missing|log.
void addCheckCommands(ScriptRunner& runner);

}  // namespace longshot
