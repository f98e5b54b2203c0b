#pragma once
// The mission card's more-games panel: a fixed set of buttons filled with the titles of one store list
// of the feed (chosen by `StoreName`), each showing its screenshot and opening its store page through
// the safe URL opener. `URL` empty: the setting "MoreGamesFeed" (CustomData/Services); empty as
// shipped, so nothing is fetched and `StatusText` says that no list is available. A button shows
// once its title is taken (its label is the title); titles beyond the buttons are not shown.

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/MoreGamesFeed.hpp"

namespace game {

class ReadData : public eng::Component {
public:
    Store StoreName = Store::Mirrowen;
    std::string URL;
    std::vector<std::string> Title, GameScreenshot, GameIcon, GameURL;
    std::vector<std::string> MoreGameImages;  // picture names
    std::vector<eng::Ref<eng::ui::Button>> MoreGamesPanel;
    eng::Ref<eng::ui::Text> StatusText;
    int count = 0;

    void Start() override;
    void OpenUrl(const std::string& url);

private:
    void onFeed(const std::string& text);
    void showTitle(size_t i);
};

}  // namespace game
