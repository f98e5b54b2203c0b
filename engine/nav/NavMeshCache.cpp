// Cache file: "LSNC", u32 cache format version, u64 key (little-endian), then NavMesh::serialize().
// Files are written beside their final name and renamed into place, so a crash mid-write leaves no
// half-written file under a real key.
#include "engine/nav/NavMeshCache.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/nav/ByteStream.hpp"
#include "engine/nav/StableHash.hpp"

namespace eng {

namespace {

constexpr std::string_view kMagic = "LSNC";
// Covers the header written by store(). Raising it makes parse() refuse the files already there,
// and loadOrBuild then replaces them.
constexpr std::uint32_t kCacheVersion = 1;

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The mesh in a cache file, or why there is none.
std::optional<NavMesh> parse(std::span<const std::uint8_t> bytes, std::uint64_t key, std::string& why) {
    // The reads must mirror the order of the writes in store(). `why` is set on each failing path
    // and left alone on success.
    navfile::ByteReader r(bytes);
    if (!r.tag(kMagic) || r.u32() != kCacheVersion) {
        why = "not a navigation cache file of this version";
        return std::nullopt;
    }
    // Catches an intact file that was renamed or copied to another key's name.
    if (r.u64() != key) {
        why = "it was filed under another key";
        return std::nullopt;
    }
    auto mesh = NavMesh::deserialize(r.bytes(r.remaining()));
    if (!mesh) why = "the mesh data is damaged";
    return mesh;
}

// Failures here are logged and not reported to the caller, because the cache is only a shortcut.
void store(const std::filesystem::path& path, std::uint64_t key, const NavMesh& mesh) {
    navfile::ByteWriter w;
    w.tag(kMagic);
    w.u32(kCacheVersion);
    w.u64(key);
    w.bytes(mesh.serialize());

    std::error_code ec;
    // The error is not examined here: if the directory is missing, opening the temporary file
    // fails and is logged below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary file sits in the same directory so that the rename stays within one
    // filesystem. The process id keeps two processes filing the same key from writing into one
    // temporary file.
    const auto temp = path.parent_path() / fmt::format("{}.{}.tmp", path.filename().string(), ::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.data().data()), std::streamsize(w.data().size()));
        if (!out) {
            logWarning("navigation cache: could not write {}", temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // On POSIX the rename replaces an existing file, which is how an unusable one is swapped out.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        logWarning("navigation cache: could not file {}: {}", path.string(), ec.message());
        std::filesystem::remove(temp, ec);
    }
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::uint64_t NavMeshCache::keyOf(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    StableHash h;
    // A new build setting must be added to this chain, or changing it would still find the old
    // mesh. The format version is hashed too, so raising it retires every earlier file.
    h.text("longshot navmesh").u32(NavMesh::kFormatVersion);
    h.f32(s.cellSize).f32(s.cellHeight).f32(s.agentHeight).f32(s.agentRadius).f32(s.agentMaxClimb);
    h.f32(s.agentMaxSlope).i32(s.regionMinSize).i32(s.regionMergeSize).f32(s.edgeMaxLength);
    h.f32(s.edgeMaxError).i32(s.vertsPerPoly).f32(s.detailSampleDistance).f32(s.detailSampleMaxError);
    h.i32(s.tileSize).i32(int(s.partition));
    // Each array's length goes in ahead of its contents, so values cannot shift from one array to
    // the next and give the same input. Order counts: the same triangles listed differently get
    // another key.
    h.u64(g.vertices.size());
    for (float v : g.vertices) h.f32(v);
    h.u64(g.indices.size());
    for (int i : g.indices) h.i32(i);
    h.u64(g.solids.size());
    for (const SolidVolume& v : g.solids) {
        for (const Vec2& p : v.footprint) h.f32(p.x).f32(p.y);
        h.f32(v.bottom).f32(v.top);
    }
    return h.value();
}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
    return directory_ / fmt::format("{:016x}.navmesh", key);
}

NavMeshLoad NavMeshCache::loadOrBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
    const std::uint64_t key = keyOf(geometry, settings);
    const auto path = fileFor(key);
    NavMeshSource source = NavMeshSource::Built;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as absent, and the
    // mesh is built.
    if (std::filesystem::exists(path, ec)) {
        // This reason stands if readFile fails; parse() overwrites it with its own.
        std::string why = "it could not be read";
        if (auto bytes = readFile(path))
            if (auto mesh = parse(*bytes, key, why)) return {std::move(*mesh), NavMeshSource::Cache};
        logWarning("navigation cache: {} is unusable ({}); building the mesh again", path.string(), why);
        source = NavMeshSource::Rebuilt;
    }
    NavMesh mesh = NavMesh::build(geometry, settings);
    // Filed before the return moves the mesh away.
    store(path, key, mesh);
    return {std::move(mesh), source};
}

}  // namespace eng
