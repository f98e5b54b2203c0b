#pragma once
// The MORE GAMES screen: a featured title with a large image and a row of icons, one item per title
// of the feed's Android list, each opening its store page through the safe URL opener. The feed's
// address is the setting "MoreGamesFeed" (CustomData/Services); empty, as shipped, nothing is fetched
// and `StatusText` says that no list is available. Writes the featured title's links to the
// preferences "PlayStoreLink" and "IconLink".

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

inline constexpr const char* kNoGamesText = "No list of games is available.";

class LoadAssets : public eng::Component {
public:
    std::vector<std::string> URL;      // icon addresses of the row
    std::vector<std::string> OpenURL;  // store pages of the row
    std::string FeatureURL, FeatureOpenURL;
    eng::Ref<eng::ui::Image> Feature;
    std::vector<eng::Ref<eng::ui::Image>> IconImages;
    std::string FeatureTex;         // picture names of the downloaded images
    std::vector<std::string> Tex;
    eng::Ref<eng::ui::RectTransform> Panel;
    eng::Ref<eng::GameObject> ItemPrefeb;  // a button whose image (its own) shows the icon
    eng::Ref<eng::ui::Text> StatusText;
    int counter = 0;
    int counter2 = 0;

    void Start() override;
    void OnFeatureClick();
    void ChangetoFit();
    void InstantiateItem();
    void onItemClick(const std::string& itemName);

private:
    void onFeed(const std::string& text);
    void status(const std::string& text);
    std::string pictureName(const std::string& part) const;
};

}  // namespace game
