#pragma once
// A script command that could not be run or whose expectation did not hold. The runner reports it as
// "FILE:LINE: <what>" and stops.

#include <stdexcept>

namespace longshot {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace longshot
