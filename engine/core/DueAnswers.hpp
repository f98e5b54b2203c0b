#pragma once
// Services that answer "at the end of a later frame, never inside the call" (the video ads, the
// purchases) keep their refused requests in a list with the frame each was made in; this takes out,
// in order, those made before `frame`, leaving the rest.

#include <vector>

namespace eng {

template <class Pending>
std::vector<Pending> takeDueAnswers(std::vector<Pending>& waiting, long frame) {
    std::vector<Pending> due;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

}  // namespace eng
