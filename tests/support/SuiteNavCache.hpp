#pragma once
// The navigation-mesh cache of a test program: one scratch folder, made on first use and removed when
// the program ends, so the levels of a suite bake their navigation mesh once rather than once a test.

#include <filesystem>

#include "tests/support/TempDir.hpp"

namespace longshot::test {

inline const std::filesystem::path& suiteNavCache() {
    static const TempDir cache;
    return cache.path();
}

}  // namespace longshot::test
