#pragma once
// Naming scene objects in scripts. A path is one name or several joined by '/': the object with the
// last name that lies below objects with the earlier names, in that order, at any depth (not
// necessarily direct children). Names may hold spaces; they are compared exactly.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace longshot {

// Which of several matches a command wants: any active one, or one a pointer could press now.
enum class PathPreference { Active, Clickable };

// The names of `path`; throws ScriptError for an empty path or an empty name ("A//B", "A/").
std::vector<std::string> splitPath(std::string_view path);

// Every object of the scene and the surviving objects that matches, active or not, in scene order.
std::vector<eng::GameObject*> matchPath(const eng::Application& app, std::string_view path);

// The first match that fits `preference`, else the first match; null when nothing matches.
eng::GameObject* resolvePath(const eng::Application& app, std::string_view path, PathPreference preference);

// Whether an object active in the hierarchy matches.
bool hasActiveMatch(const eng::Application& app, std::string_view path);

// The text an object shows: its own Text, else the first Text below it (a button's label).
const eng::ui::Text* textOf(const eng::GameObject& obj);

}  // namespace longshot
