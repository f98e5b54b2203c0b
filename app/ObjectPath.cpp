/*
 * Finds scene objects by a slash-separated path. splitPath() checks and cuts the path, matchPath()
 * walks the scene and collects the fits, and the other lookups choose from or test that list. Each
 * call searches afresh and nothing is cached.
 */
#include "app/ObjectPath.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/ScriptError.hpp"
#include "engine/ui/EventSystem.hpp"

namespace longshot {
namespace {

// Whether the ancestors of `obj` hold `names` (all but the last path name) in order, outermost
// first. Matching each name to the nearest ancestor that has it, from the inside out, finds an
// ordering whenever one exists.
bool liesBelow(const eng::GameObject& obj, const std::vector<std::string>& names) {
    // Starts at the last name but one, since the caller has already compared the last with the
    // object itself. `names` must not be empty, which splitPath() ensures.
    auto wanted = names.rbegin() + 1;
    // For "A/B/C" and an object C below B, X and A, B is met first, X is passed over and A
    // completes the path. An ancestor uses up at most one name, so "A/A/C" needs two called A.
    for (const eng::GameObject* p = obj.parent(); p && wanted != names.rend(); p = p->parent())
        if (p->name == *wanted) ++wanted;
    return wanted == names.rend();
}

bool fits(const eng::GameObject& obj, PathPreference preference) {
    return preference == PathPreference::Clickable ? eng::ui::isClickable(obj) : obj.activeInHierarchy();
}

}  // namespace

std::vector<std::string> splitPath(std::string_view path) {
    if (path.empty()) throw ScriptError("missing object path");
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Also catches a trailing slash: for "A/" the second round starts at the end of the text
        // and cuts an empty name.
        if (name.empty()) throw ScriptError(fmt::format("malformed object path \"{}\": empty name", path));
        names.emplace_back(name);
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

std::vector<eng::GameObject*> matchPath(const eng::Application& app, std::string_view path) {
    const std::vector<std::string> names = splitPath(path);
    std::vector<eng::GameObject*> matches;
    app.forEachObject([&](eng::GameObject& obj) {
        if (obj.name == names.back() && liesBelow(obj, names)) matches.push_back(&obj);
        return true;
    });
    return matches;
}

eng::GameObject* resolvePath(const eng::Application& app, std::string_view path, PathPreference preference) {
    const std::vector<eng::GameObject*> matches = matchPath(app, path);
    if (matches.empty()) return nullptr;
    auto preferred = std::find_if(matches.begin(), matches.end(), [&](eng::GameObject* o) { return fits(*o, preference); });
    // The fallback may be inactive or not clickable, so a caller that cares must test the result
    // itself.
    return preferred != matches.end() ? *preferred : matches.front();
}

bool hasActiveMatch(const eng::Application& app, std::string_view path) {
    const std::vector<eng::GameObject*> matches = matchPath(app, path);
    return std::any_of(matches.begin(), matches.end(), [](eng::GameObject* o) { return o->activeInHierarchy(); });
}

const eng::ui::Text* textOf(const eng::GameObject& obj) {
    // Inactive children count, so the label of a hidden button can still be read.
    return obj.getComponentInChildren<eng::ui::Text>(/*includeInactive=*/true);
}

}  // namespace longshot
