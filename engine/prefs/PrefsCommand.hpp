#pragma once

// `longshot prefs VERB ...`: reads and edits a player's preference store from the shell.
//
//   get KEY                          prints the bare value on a line; nothing for an absent key
//   set KEY int|float|string VALUE   VALUE is the remaining words joined by single spaces
//   delete KEY
//   list                             one entry a line: KEY<TAB>TYPE<TAB>VALUE, sorted by key
//
// Exit codes: 0 done; 1 `get` of an absent key; 2 usage error (unknown verb, wrong number of
// words, unknown type, a VALUE that is not a 32-bit int or a float); 3 the store refused the write
// (the reason is in the log).

#include <ostream>
#include <string>
#include <vector>

namespace eng {

class PrefStore;

// `args` holds the words after "prefs": the verb first.
int runPrefsCommand(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace eng
