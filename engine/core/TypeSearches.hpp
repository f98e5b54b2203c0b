#pragma once
// The application's remembered searches by type (findObjectOfType / findObjectsOfType): every T of the
// active objects in scene order, kept until a change that may concern T. The mission asks for the same
// few types every frame while bullets and impact effects come and go: a change names what it touched
// (one component, or a tree of objects), and only the searches for a type that one of those components
// is of are dropped; the others stay.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class GameObject;

class TypeSearches {
public:
    // Whether a component is of the searched type (a cast to it succeeds).
    using IsOfType = bool (*)(const Component&);

    struct Search {
        std::vector<void*> found;  // the T* found, in scene order
        bool current = false;      // found holds; otherwise it is to be worked out again
        IsOfType isOfType = nullptr;
    };

    // The remembered search for `type` (a new one, not current, the first time).
    Search& of(const std::type_info& type, IsOfType isOfType);
    // Keeps what `search` found, current until a change drops it.
    void remember(Search& search, std::vector<void*> found);

    // What the searches found may have changed for every type (a scene came or went).
    void dropAll();
    // ... for the types `c` is of (it joined or left its object).
    void dropHolding(const Component& c);
    // ... for the types of the components in `root`'s tree (it came, went, moved in the tree or was
    // switched on or off).
    void dropHoldingAnyIn(const GameObject& root);

private:
    // Which searches a class of component (its most derived type) belongs to, for the first 64
    // searches: known marks those asked already, belongs those it is of. A search past the 64th is
    // dropped by any change.
    struct Kind {
        uint64_t known = 0;
        uint64_t belongs = 0;
    };
    static constexpr size_t kKnownSearches = 64;

    std::unordered_map<const std::type_info*, size_t> index_;  // type -> position in searches_
    std::vector<std::unique_ptr<Search>> searches_;
    std::unordered_map<const std::type_info*, Kind> kinds_;
    size_t current_ = 0;  // how many searches are current: none, and a change costs nothing
};

}  // namespace eng
