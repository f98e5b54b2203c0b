/*
 * Gives numbered access to weapon slot requests that the record keeps as separate bools. A table
 * of member pointers maps each slot number to its flag, and reading, setting and clearing all go
 * through it.
 */
#include "engine/fpskit/FpsInputRecord.hpp"

#include <array>

namespace eng::fps {

namespace {

using Flag = bool FpsInputRecord::*;

// Slot N's flag, by slot number.
constexpr std::array<Flag, FpsInputRecord::kSlotCount> kSlotFlags{
    &FpsInputRecord::selectWeap0Press, &FpsInputRecord::selectWeap1Press, &FpsInputRecord::selectWeap2Press,
    &FpsInputRecord::selectWeap3Press, &FpsInputRecord::selectWeap4Press, &FpsInputRecord::selectWeap5Press,
    &FpsInputRecord::selectWeap6Press, &FpsInputRecord::selectWeap7Press, &FpsInputRecord::selectWeap8Press,
    &FpsInputRecord::selectWeap9Press,
};

}  // namespace

// Numbers outside the table read as not requested, and setSlotRequest() ignores them.
bool FpsInputRecord::slotRequested(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return false;
    return this->*kSlotFlags[size_t(slot)];
}

void FpsInputRecord::setSlotRequest(int slot, bool on) {
    if (slot < 0 || slot >= kSlotCount) return;
    this->*kSlotFlags[size_t(slot)] = on;
}

void FpsInputRecord::clearSlotRequests() {
    for (Flag f : kSlotFlags) this->*f = false;
}

}  // namespace eng::fps
