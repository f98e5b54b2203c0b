#!/usr/bin/env bash
# The full-disk test: the data directory lives on a 2 MB filesystem (a tmpfs mounted in a user and mount
# namespace of its own, so no root is needed and nothing outside sees it), filled to the last byte
# but what the store needs to open.
# Buying a gun, buying energy, collecting the free cash, buying a pack and collecting a mission's
# reward must be refused with the "Not Saved" pop-up, change nothing, and the reward must be paid
# exactly once when there is room again.
# usage: full_disk_test.sh LONGSHOT   (exit 77, skipped, where namespaces are not allowed)
set -u
game=$1
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${LONGSHOT_SMALL_DISK:-}" != 1 ]]; then
  if ! unshare -r -m true 2>/dev/null; then
    echo "SKIP: this machine allows no user and mount namespaces" >&2
    exit 77
  fi
  exec unshare -r -m env LONGSHOT_SMALL_DISK=1 bash "$0" "$@"
fi

disk=$(mktemp -d "${TMPDIR:-/tmp}/longshot-disk.XXXXXX") || exit 1
mount -t tmpfs -o size=2m tmpfs "$disk" || exit 1
data="$disk/data"
logs=$(mktemp -d "${TMPDIR:-/tmp}/longshot-disk-logs.XXXXXX") || exit 1  # not on the full disk
trap 'rm -rf "$logs"; umount "$disk"; rmdir "$disk"' EXIT
args=(--headless --now 2026-01-05T09:00:00Z --seed 1 --data-dir "$data")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
play() {
  "$game" "${args[@]}" --script "$1" >"$logs/log" 2>&1 || fail "$(basename "$1") failed: $(tail -3 "$logs/log")"
}
pref() { "$game" --data-dir "$data" prefs get "$1" 2>>"$logs/prefs.log"; }
expect_pref() {
  local value
  value=$(pref "$1")
  [[ "$value" == "$2" ]] || fail "$3: $1 is '$value', wanted '$2'"
}
# Full to the last byte but the 32 KB SQLite needs to open the store (its shared-memory index, made
# at every start): so the game starts, and every write it makes meets the full disk.
fill() {
  dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
  truncate -s -32K "$disk/filler"
}
room() { rm -f "$disk/filler"; }

# A new player, one energy short, then the disk fills. (restart.lsh keeps the menu quiet; on the full
# disk the runs cannot write that themselves, so it stays written.)
play "$here/restart.lsh"
"$game" --data-dir "$data" prefs set curr_energy int 9
fill
play "$here/buy_on_full_disk.lsh"
room
expect_pref total_cash 1500 "after the refused purchases"
expect_pref total_gold 100 "after the refused purchases"
expect_pref MP5_status unpurchased "after the refused purchase"
expect_pref curr_energy 9 "after the refused energy"
[[ -z "$(pref Inapp_longshot.cash.small)" ]] || fail "the refused pack was counted"

# A mission's result waits on the panel, and the disk fills again.
for kv in "GameStatus string GameUp" "CashReward int 125" "GoldReward int 12" "XpReward int 40" \
  "LevelBonus int 30" "PlayerGameScore int 300" "GPSeason string Glasgow" "GPSeries string Primary" \
  "GlasgowPrimary_Level int 3"; do
  # shellcheck disable=SC2086
  "$game" --data-dir "$data" prefs set $kv || fail "prefs set $kv"
done
fill
play "$here/collect_on_full_disk.lsh"
room
expect_pref total_cash 1500 "after the refused payout"
expect_pref GameStatus GameUp "after the refused payout"

# Room again: the reward is paid once, and a restart pays nothing more.
play "$here/collect.lsh"
play "$here/restart.lsh"
expect_pref total_cash 1655 "after the collect"
expect_pref total_gold 112 "after the collect"
expect_pref curr_xp 40 "after the collect"
expect_pref player_score 300 "after the collect"
[[ -z "$(pref GameStatus)" ]] || fail "the result is still pending after the collect"

if ((failures > 0)); then
  echo "full-disk test: $failures failures" >&2
  exit 1
fi
echo "full-disk test: gun, energy, free cash, pack and payout refused on a full disk with nothing changed; paid once with room"
