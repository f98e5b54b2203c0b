#pragma once
// Where the game keeps a player's saves and where it reads its content from, when the command line
// does not say.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace longshot {

// The saves directory for the given environment: $XDG_DATA_HOME/longshot when XDG_DATA_HOME is an
// absolute path (the XDG rule: a relative one is ignored), else <home>/.local/share/longshot;
// nullopt when neither gives an absolute directory.
std::optional<std::filesystem::path> dataDirFor(const std::optional<std::string>& xdgDataHome,
                                                const std::optional<std::string>& home);

// dataDirFor() of this process's environment, with the account's home directory from the user
// database when HOME is unset. Throws std::runtime_error when no directory can be found.
std::filesystem::path defaultDataDir();

// The places the game's content/ may be, most specific first, for an executable in `exeDir`:
// <exeDir>/content (a copy beside the binary), the install prefix's share/longshot/content, then the
// source tree the game was built from.
std::vector<std::filesystem::path> contentDirCandidates(const std::filesystem::path& exeDir);

// The first candidate that is a directory, for the running executable; nullopt when there is none.
std::optional<std::filesystem::path> defaultContentDir();

}  // namespace longshot
