#pragma once
// The kill test's hook, built only with LONGSHOT_KILL_HOOK (the test build): with
// LONGSHOT_KILL_BEFORE_WRITE=N in the environment the game ends itself with SIGKILL just before its
// Nth write reaches the store (a plain write or the commit of a change), as a crash or a phone's
// task killer would. tests/kill/ drives it.

#include "engine/prefs/PrefStore.hpp"

namespace longshot {

void installKillHook(eng::PrefStore& store);

}  // namespace longshot
