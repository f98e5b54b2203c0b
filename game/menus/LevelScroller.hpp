#pragma once
// The sliding card carousel of the season screen: the current card and the next ones stand at the
// positions of MoveLeft by their distance from it, at shrinking sizes; the cards before it slide out to
// MoveOut. The arrows move the current card, from -1 up to two before the last.

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class LevelScroller : public eng::Component {
public:
    std::vector<eng::Ref<eng::ui::RectTransform>> ContentList;  // the cards, in order
    std::vector<eng::Vec2> MoveLeft;  // target positions by distance from the current card
    eng::Vec2 MoveOut{0, 0};          // where the cards before the current one go
    float Scale1 = 1, scale2 = 0.85f, scale3 = 0.7f;  // the current card and the next two
    eng::Vec2 cardSize{240, 320};     // a card's size at scale 1 (the UI draws sizes, not scales)
    int CurrentIndex = 0;

    void LeftMove();
    void RightMove();

private:
    void place(int k);
};

}  // namespace game
