#pragma once
// A directory of built navigation meshes, so that a level loads its mesh instead of building it again.
//
// A mesh is filed under the key of what it was built from: the FNV-1a 64 hash (StableHash) of the
// geometry, its solids, the build settings and the mesh format version. Any change to one of them
// gives a new key and so a new build. A file that cannot be read back (damaged, truncated, from
// another format) is logged as a warning and replaced by a fresh build.

#include <cstdint>
#include <filesystem>

#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshBuildSettings.hpp"
#include "engine/nav/NavMeshGeometry.hpp"

namespace eng {

enum class NavMeshSource {
    Cache,    // read from the cache file
    Built,    // no cache file: built and filed
    Rebuilt,  // the cache file was unusable: built and filed again
};

struct NavMeshLoad {
    NavMesh mesh;
    NavMeshSource source;
};

class NavMeshCache {
public:
    // The directory is created when the first mesh is filed.
    explicit NavMeshCache(std::filesystem::path directory);

    static std::uint64_t keyOf(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    // <directory>/<key as 16 hex digits>.navmesh
    std::filesystem::path fileFor(std::uint64_t key) const;

    // The cached mesh, or a fresh build that is then filed. A cache that cannot be written is logged
    // and the built mesh is returned all the same. Build errors (NavMeshBuildError) propagate.
    NavMeshLoad loadOrBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};

}  // namespace eng
