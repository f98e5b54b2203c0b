#!/usr/bin/env bash
# The shop across restarts of the real binary on one data directory, with the wall clock set by --now
# and moved by `clock +S`: the free cash reward collected, the game restarted 10 minutes later (and
# once killed right after collecting), and a pack bought then the game restarted.
# usage: shop_restarts.sh LONGSHOT
set -u
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-shop.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# play DATA NOW SCRIPT-TEXT: one start of the game; fails the test when a line of the script fails.
play() {
  local data=$1 now=$2
  printf '%s\n' "$3" >"$work/script.lsh"
  if ! "$game" --headless --script "$work/script.lsh" --data-dir "$data" --now "$now" --seed 1 >"$work/out" 2>&1; then
    echo "FAIL: run at $now:" >&2
    grep -v '\] \[info\]' "$work/out" >&2
    failures=$((failures + 1))
  fi
}

# A quiet menu (docs/automation.md): today's login gift seen, the first-run guide done, the privacy
# reminder agreed to.
quiet='pref set HasLogin int 0
pref set LoginDayTime string 2026-01-05T09:00:00
pref set Tutorial string Done
pref set PolicyAgreed float 1
wait 2
expect scene Main'

# Collect, close the panel, quit; 10 minutes later the reward waits 20 minutes and pays nothing.
play "$work/a" 2026-01-05T09:00:00Z "$quiet
click MainMenu/PopUpBeforeVideo
frames 1
click FreeCashPanel/CollectTimerReward
expect pref total_cash = 1600
click TimerRewardPanel_No_Timer/ClosePanel MainPanel
quit"
play "$work/a" 2026-01-05T09:10:00Z "$quiet
click MainMenu/PopUpBeforeVideo
frames 1
print text FreeCashPanel/FreeCashTimeTxt
click FreeCashPanel/CollectTimerReward
expect pref total_cash = 1600
wait 1
expect active TimerRewardPanel_timer_running
click TimerRewardPanel_timer_running/ClosePanel TimerRewardPanel_timer_running
clock +1200
frames 1
click FreeCashPanel/CollectTimerReward
expect pref total_cash = 1700
quit"
grep -q '^00h \(19m\|20m 00s\)' <(sed -n '/^Collect In:/{n;p}' "$work/out") ||
  { echo "FAIL: the countdown 10 minutes after collecting: $(grep -A1 'Collect In:' "$work/out")" >&2; failures=$((failures + 1)); }

# Collect and quit with the panel still open (no close saves it): the next start still waits.
play "$work/b" 2026-01-05T09:00:00Z "$quiet
click MainMenu/PopUpBeforeVideo
frames 1
click FreeCashPanel/CollectTimerReward
quit"
play "$work/b" 2026-01-05T09:10:00Z "$quiet
click MainMenu/PopUpBeforeVideo
frames 1
click FreeCashPanel/CollectTimerReward
expect pref total_cash = 1600
quit"

# A pack bought is there after a restart; a cancelled one credits nothing.
play "$work/c" 2026-01-05T09:00:00Z "$quiet
click MainMenu/store
wait 0.2
click GameStore/BuyPack longshot.cash.small
frames 2
expect text PurchaseResult/title = Purchase Successful
click PurchaseResult/PopUpAction
frames 1
purchase result cancelled
click GameStore/BuyPack longshot.cash.small
frames 2
expect missing PurchaseResult
expect pref total_cash = 4000
quit"
play "$work/c" 2026-01-05T10:00:00Z "$quiet
expect pref total_cash = 4000
expect pref Inapp_longshot.cash.small = 1
quit"

exit $((failures > 0))
