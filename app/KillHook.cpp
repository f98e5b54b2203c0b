/*
 * Counts the store's writes through a gate and kills the process at the chosen one; without
 * LONGSHOT_KILL_HOOK it does nothing.
 */
#include "app/KillHook.hpp"

#include <csignal>
#include <cstdlib>
#include <string>

namespace longshot {

void installKillHook(eng::PrefStore& store) {
#ifdef LONGSHOT_KILL_HOOK
    const char* at = std::getenv("LONGSHOT_KILL_BEFORE_WRITE");
    if (at == nullptr || *at == '\0') return;
    const long target = std::strtol(at, nullptr, 10);
    // The count rises before the comparison, so a target of 1 strikes at the first call; text that
    // is no number gives 0, which never matches.
    store.setWriteGate([target, count = 0L]() mutable {
        if (++count == target) std::raise(SIGKILL);
        return true;
    });
#else
    (void)store;
#endif
}

}  // namespace longshot
