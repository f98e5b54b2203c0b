/*
 * Steps a card carousel: each arrow changes CurrentIndex, then place() runs for every card and
 * tweens it from where it stands to the spot its distance from that index gives.
 */
#include "game/menus/LevelScroller.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/effects/Tweens.hpp"

namespace game {

namespace {

constexpr float kSlideSeconds = 0.25f;
constexpr float kScaleSeconds = 0.15f;

}  // namespace

void LevelScroller::LeftMove() {
    const int count = int(ContentList.size());
    // With 5 cards the last step is from 2 to 3. At the bound the index stays, yet the cards are
    // still placed again.
    if (CurrentIndex < count - 2) {
        ++CurrentIndex;
        eng::logMessage("Left = " + std::to_string(CurrentIndex));
    }
    for (int k = 0; k < count; ++k) place(k);
}

void LevelScroller::RightMove() {
    if (CurrentIndex >= 0) {
        --CurrentIndex;
        eng::logMessage("Right = " + std::to_string(CurrentIndex));
    }
    for (int k = int(ContentList.size()) - 1; k >= 0; --k) place(k);
}

void LevelScroller::place(int k) {
    eng::Ref<eng::ui::RectTransform> card = ContentList[size_t(k)];
    if (!card) return;
    const int d = k - CurrentIndex;
    // At index -1 the last of 5 cards has d = 4 + 1 = 5 and is left alone.
    if (d >= int(ContentList.size())) return;
    eng::Tweens& tweens = eng::Tweens::of(app());
    const eng::Vec2 from = card->anchoredPosition;
    const eng::Vec2 to = d < 0 ? MoveOut : (size_t(d) < MoveLeft.size() ? MoveLeft[size_t(d)] : from);
    tweens.value(card->gameObject(), eng::Vec3(from, 0), eng::Vec3(to, 0), kSlideSeconds, [card](eng::Vec3 at) {
        if (card) card->anchoredPosition = {at.x, at.y};
    });
    if (d < 0 || d > 2) return;
    const float scale = d == 2 ? scale3 : d == 1 ? scale2 : Scale1;
    const eng::Vec2 size = card->sizeDelta;
    const eng::Vec2 target = cardSize * scale;
    // The resize waits out the slide, so a card has its new size 0.4 seconds after the arrow.
    tweens
        .value(card->gameObject(), eng::Vec3(size, 0), eng::Vec3(target, 0), kScaleSeconds,
               [card](eng::Vec3 at) {
                   if (card) card->sizeDelta = {at.x, at.y};
               })
        .delay(kSlideSeconds);
}

}  // namespace game
