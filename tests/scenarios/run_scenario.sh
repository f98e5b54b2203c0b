#!/bin/sh
# Runs one scenario script against the game, as a player's first start: a fresh data directory (removed
# afterwards), a fixed wall clock and fixed random draws.
# usage: run_scenario.sh LONGSHOT SCRIPT
set -u
game=$1
script=$2
data=$(mktemp -d "${TMPDIR:-/tmp}/longshot-scenario.XXXXXX") || exit 1
# A line "# options: ..." in the script adds command-line options (--showcase, --developer).
options=$(sed -n 's/^# options: //p' "$script" | head -n 1)
# shellcheck disable=SC2086
"$game" --headless --script "$script" --data-dir "$data" --now 2026-01-05T09:00:00Z --seed 1 $options
rc=$?
rm -rf "$data"
exit $rc
