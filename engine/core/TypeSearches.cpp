/*
 * Remembers the results of searches by type and drops those a change may have made wrong. A caller
 * gets its entry from of(), fills it through remember() when it is not current, and the drop
 * methods clear that mark again. The count of current searches must match the marks, as it lets a
 * change return at once when nothing is remembered.
 */
#include "engine/core/TypeSearches.hpp"

#include "engine/core/GameObject.hpp"

namespace eng {

TypeSearches::Search& TypeSearches::of(const std::type_info& type, IsOfType isOfType) {
    auto [it, added] = index_.try_emplace(&type, searches_.size());
    if (added) {
        // Each search is allocated on its own, so references handed out earlier survive the growth
        // of the vector.
        searches_.push_back(std::make_unique<Search>());
        searches_.back()->isOfType = isOfType;
    }
    return *searches_[it->second];
}

void TypeSearches::remember(Search& search, std::vector<void*> found) {
    search.found = std::move(found);
    if (!search.current) ++current_;
    search.current = true;
}

void TypeSearches::dropAll() {
    for (auto& search : searches_) search->current = false;
    current_ = 0;
}

void TypeSearches::dropHolding(const Component& c) {
    if (current_ == 0) return;
    Kind& kind = kinds_[&typeid(c)];
    for (size_t i = 0; i < searches_.size(); ++i) {
        Search& search = *searches_[i];
        if (!search.current) continue;
        bool belongs = true;
        if (i < kKnownSearches) {
            const uint64_t bit = uint64_t(1) << i;
            // The type test runs once per class and search; later changes read the stored bit.
            // Positions stay valid because searches are not removed.
            if (!(kind.known & bit)) {
                kind.known |= bit;
                if (search.isOfType(c)) kind.belongs |= bit;
            }
            belongs = (kind.belongs & bit) != 0;
        }
        if (belongs) {
            search.current = false;
            --current_;
        }
    }
}

void TypeSearches::dropHoldingAnyIn(const GameObject& root) {
    if (current_ == 0) return;
    for (const auto& c : root.components()) dropHolding(*c);
    for (const GameObject* child : root.children()) dropHoldingAnyIn(*child);
}

}  // namespace eng
