#pragma once
// `--bot`: the autopilot plays every mission of the run. Whenever the mission's player stands without
// one, it gets a game::MissionBot (the same the script command `bot on` adds), so a replay or the next
// mission is played too; the menus stay the player's (or the script's).

#include "engine/core/Application.hpp"

namespace longshot {

void putBotOnEveryMission(eng::Application& app);

}  // namespace longshot
