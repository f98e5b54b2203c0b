// Ownership, statistics and the byte form of a built navigation mesh.
//
// Serialized form (all numbers little-endian):
//   "LSNM", u32 format version,
//   the tile grid: f32 origin x, y, z, f32 tile width, f32 tile depth, i32 max tiles, i32 max polygons,
//   u32 tile count, then per tile: u32 byte count and Detour's tile data (in this machine's byte order),
//   u64 FNV-1a checksum of every byte before it.
#include "engine/nav/NavMesh.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourStatus.h>

#include <cstring>

#include "engine/nav/ByteStream.hpp"
#include "engine/nav/StableHash.hpp"

namespace eng {

namespace {
constexpr std::string_view kMagic = "LSNM";
constexpr size_t kChecksumSize = 8;
}  // namespace

void NavMesh::Free::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMesh::NavMesh(Handle mesh) : mesh_(std::move(mesh)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

int NavMesh::tileCount() const {
    const dtNavMesh& m = *mesh_;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

std::vector<std::uint8_t> NavMesh::serialize() const {
    const dtNavMesh& m = *mesh_;
    const dtNavMeshParams* p = m.getParams();
    navfile::ByteWriter w;
    w.tag(kMagic);
    w.u32(kFormatVersion);
    for (float v : p->orig) w.f32(v);
    w.f32(p->tileWidth);
    w.f32(p->tileHeight);
    w.i32(p->maxTiles);
    w.i32(p->maxPolys);
    w.u32(std::uint32_t(tileCount()));
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header) continue;
        w.u32(std::uint32_t(t->dataSize));
        w.bytes({t->data, size_t(t->dataSize)});
    }
    w.u64(StableHash().bytes(w.data()).value());
    return std::move(w.data());
}

std::optional<NavMesh> NavMesh::deserialize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kChecksumSize) return std::nullopt;
    const auto body = bytes.first(bytes.size() - kChecksumSize);
    navfile::ByteReader checksum(bytes.last(kChecksumSize));
    if (checksum.u64() != StableHash().bytes(body).value()) return std::nullopt;

    navfile::ByteReader r(body);
    if (!r.tag(kMagic) || r.u32() != kFormatVersion) return std::nullopt;
    dtNavMeshParams params{};
    for (float& v : params.orig) v = r.f32();
    params.tileWidth = r.f32();
    params.tileHeight = r.f32();
    params.maxTiles = r.i32();
    params.maxPolys = r.i32();
    const std::uint32_t tiles = r.u32();
    if (!r.ok() || params.maxTiles <= 0 || params.maxPolys <= 0 || tiles > std::uint32_t(params.maxTiles))
        return std::nullopt;

    Handle mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return std::nullopt;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        const std::uint32_t size = r.u32();
        const auto tile = r.bytes(size);
        if (!r.ok() || size < sizeof(dtMeshHeader)) return std::nullopt;
        // Detour frees the tile with the mesh, so the copy must come from its allocator.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) return std::nullopt;
        std::memcpy(data, tile.data(), size);
        if (dtStatusFailed(mesh->addTile(data, int(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return std::nullopt;
        }
    }
    if (r.remaining() != 0) return std::nullopt;
    return NavMesh(std::move(mesh));
}

}  // namespace eng
