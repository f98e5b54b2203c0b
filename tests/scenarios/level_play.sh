#!/usr/bin/env bash
# One level file played straight away by the autopilot (`longshot --level FILE --bot`), as a level
# maker plays it: it must be won, and the player's store must stay untouched.
# Usage: level_play.sh LONGSHOT LEVEL_FILE
set -uo pipefail
longshot=${1:?usage: level_play.sh LONGSHOT LEVEL_FILE}
level=${2:?usage: level_play.sh LONGSHOT LEVEL_FILE}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

out=$("$longshot" --headless --level "$level" --bot --seed 1 --log-level warn --data-dir "$data")
code=$?
echo "$out"
[[ $code -eq 0 && $out == "$level: won after "* ]] || { echo "FAIL: the autopilot did not win $level (exit $code)"; exit 1; }
[[ ! -e "$data/prefs.db" ]] || { echo "FAIL: playing a level file wrote the store $data/prefs.db"; exit 1; }
