#pragma once
// A built navigation mesh: Detour's tiled polygon mesh of everything an agent can walk on.
//
// Every polygon carries the area flag kWalkableArea (bit 0 of an area mask). Build it from level
// geometry with build(), store it with serialize() and bring it back with deserialize() (the bytes
// hold a checksum; anything damaged is refused, never loaded).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.hpp"
#include "engine/nav/NavMeshGeometry.hpp"

class dtNavMesh;

namespace eng {

inline constexpr std::uint16_t kWalkableArea = 1;
inline constexpr int kAllAreas = -1;

// Recast could not build the mesh (settings out of range, a level too large for the tile grid).
class NavMeshBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NavMesh {
public:
    // Bumped whenever the serialized form changes; old cache files then fail to load and are rebuilt.
    static constexpr std::uint32_t kFormatVersion = 1;

    // Builds with Recast. Geometry without walkable floor gives a mesh with no polygons. Throws
    // NavMeshBuildError when the settings or the geometry are unusable.
    static NavMesh build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    static std::optional<NavMesh> deserialize(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> serialize() const;

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    int tileCount() const;
    int polygonCount() const;
    const dtNavMesh& detour() const { return *mesh_; }

private:
    struct Free {
        void operator()(dtNavMesh* mesh) const;
    };
    using Handle = std::unique_ptr<dtNavMesh, Free>;
    explicit NavMesh(Handle mesh);

    Handle mesh_;
};

}  // namespace eng
