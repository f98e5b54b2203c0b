/*
 * Runs one command, given as a list of words, against a preference store and answers with an exit
 * code. The first word picks a branch, which checks its word count before it touches the store;
 * writes go on to runSet. Results go to `out` and complaints to `err`, so a script can read the
 * output without filtering it. Whether a write or a delete held is judged by asking the store
 * again afterwards, not by the call's return value.
 */
#include "engine/prefs/PrefsCommand.hpp"

#include "engine/prefs/PrefStore.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {
namespace {

constexpr int kOk = 0;
constexpr int kAbsent = 1;
constexpr int kUsage = 2;
constexpr int kStoreError = 3;

// Succeeds when from_chars consumes the text to its last character. "12" parses; "12abc" stops at
// the 'a', and "2147483648" read as an int32 is out of range, so both give nullopt. A leading
// space or '+' is refused too.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Compares with the names prefTypeName gives, so `set` accepts the same words that `list` prints.
// The match is exact: "Int" is unknown.
std::optional<PrefType> parseType(std::string_view word) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (word == prefTypeName(t)) return t;
    }
    return std::nullopt;
}

// `list` shows one entry a line, so line and field breaks inside keys and strings are escaped.
std::string escapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // Doubling the backslash keeps the escapes reversible: a real newline shows as \n, a
            // backslash followed by the letter n as \\n.
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Needed beside the getters, which return 0, 0.0f or "" for an absent key: if `set k int 0` failed
// on a new key, getInt alone would look like success.
bool hasType(const PrefStore& store, const std::string& key, PrefType type) {
    const auto e = store.entry(key);
    return e && e->type == type;
}

int usage(std::ostream& err, std::string_view message) {
    err << "prefs: " << message << '\n';
    return kUsage;
}

int runSet(PrefStore& store, const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() < 4) return usage(err, "usage: prefs set KEY int|float|string VALUE");
    const std::string& key = args[1];
    const auto type = parseType(args[2]);
    if (!type) return usage(err, "unknown type '" + args[2] + "' (expected int, float or string)");
    std::string value = args[3];
    // Extra words after a number end up in the value too: `5 6` becomes "5 6", which then fails to
    // parse.
    for (std::size_t i = 4; i < args.size(); ++i) value += ' ' + args[i];

    // Writes never throw; reading the key back tells whether this one took.
    bool stored = false;
    switch (*type) {
        case PrefType::Int: {
            const auto v = parseWhole<std::int32_t>(value);
            if (!v) return usage(err, "'" + value + "' is not a 32-bit integer");
            store.setInt(key, *v);
            stored = hasType(store, key, *type) && store.getInt(key) == *v;
            break;
        }
        case PrefType::Float: {
            const auto v = parseWhole<float>(value);
            if (!v) return usage(err, "'" + value + "' is not a float");
            store.setFloat(key, *v);
            const float back = store.getFloat(key);
            // Comparing bits tells 0.0 from -0.0. NaN gets its own test, since two NaNs can differ
            // in their bits.
            stored = hasType(store, key, *type) &&
                     (std::isnan(*v) ? std::isnan(back) : std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(*v));
            break;
        }
        case PrefType::String:
            store.setString(key, value);
            stored = hasType(store, key, *type) && store.getString(key) == value;
            break;
    }
    if (!stored) {
        err << "prefs: could not write '" << key << "' (see the log)\n";
        return kStoreError;
    }
    return kOk;
}

}  // namespace

int runPrefsCommand(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "missing command (expected get, set, delete or list)");
    const std::string& verb = args[0];
    if (verb == "get") {
        if (args.size() != 2) return usage(err, "usage: prefs get KEY");
        const auto e = store.entry(args[1]);
        if (!e) return kAbsent;
        out << e->value << '\n';
        return kOk;
    }
    if (verb == "set") return runSet(store, args, err);
    if (verb == "delete") {
        if (args.size() != 2) return usage(err, "usage: prefs delete KEY");
        store.deleteKey(args[1]);
        // Tests the end state, so deleting a key that was never there also returns kOk.
        if (store.hasKey(args[1])) {
            err << "prefs: could not delete '" << args[1] << "' (see the log)\n";
            return kStoreError;
        }
        return kOk;
    }
    if (verb == "list") {
        if (args.size() != 1) return usage(err, "usage: prefs list");
        for (const PrefEntry& e : store.list()) {
            out << escapeField(e.key) << '\t' << prefTypeName(e.type) << '\t' << escapeField(e.value) << '\n';
        }
        return kOk;
    }
    return usage(err, "unknown command '" + verb + "' (expected get, set, delete or list)");
}

}  // namespace eng
