#!/usr/bin/env bash
# A week of play through the real game: seven starts a day apart (a day and ten minutes, so each gift's
# 24 hours are over), each collecting the day's login gift and claiming both daily tasks, then an
# eighth start where the gift cycle is back at day 1 and the tasks at day 8. Kills and play time come
# the way a mission brings them: the counter and "Timer" are raised, then the menu scene is loaded
# again, as on the way back from a mission. The player agreed to the privacy reminder before.
# usage: week_of_play.sh LONGSHOT
set -u
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-week.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

gifts=(100 200 300 400 500 750 1000)
minutes=(2 3 4 5 6 8 10 12)
kills=(1 2 3 4 5 6 8 10)
task_cash=(100 150 200 250 300 400 500 600)
task_gold=(5 10 15 20 25 30 40 50)
start=$(date -u -d 2026-01-05T09:00:00Z +%s)
cash=1500
gold=100

for day in 1 2 3 4 5 6 7; do
  i=$((day - 1))
  now=$(date -u -d "@$((start + i * 87000))" +%Y-%m-%dT%H:%M:%SZ)
  cash=$((cash + gifts[i] + task_cash[i]))
  gold=$((gold + task_gold[i]))
  cat >"$work/day$day.lsh" <<SCRIPT
pref set Tutorial string Done
pref set PolicyAgreed float 1
wait 2
expect scene Main
frames 2
expect active DailyBonus
expect text DailyBonus/RewardCollected_Day$day/Amount = X${gifts[i]}
click DailyBonus/RewardCollected_Day$day
frames 2
expect pref CurrentGiftCollected = $((day % 7))
expect active DailyBonus/RewardCollected_Day$day/Collected
click DailyBonus/ClosePress
frames 1
expect missing DailyBonus
# A mission's worth of chiefs and play time, then back in the menu.
pref set Daily_Chiefs_kills int ${kills[i]}
pref set Timer float $((minutes[i] * 60 + 1))
scene Main
frames 2
expect missing DailyBonus
click MainMenu/game_tasks
wait 0.2
expect text DailyTasks/day = Day $day
expect text timer_Taskday_$day/btn = Claim
expect text kill_target_Taskday_$day/taskStatus = ${kills[i]}/${kills[i]}
click timer_Taskday_$day/btn
frames 1
expect text TaskDone/msg = Congrats! You got ${task_cash[i]} Cash Reward!
click TaskDone/PopUpAction
frames 1
click kill_target_Taskday_$day/btn
frames 1
expect text TaskDone/msg = Congrats! You got ${task_gold[i]} Gold Reward!
click TaskDone/PopUpAction
frames 1
expect pref DailyTaskAll = Done
expect pref TotalDailyTask = 0
expect pref total_cash = $cash
expect pref total_gold = $gold
quit
SCRIPT
  if ! "$game" --headless --script "$work/day$day.lsh" --data-dir "$work/data" --now "$now" --seed "$day" \
      >"$work/out" 2>"$work/err"; then
    echo "FAIL: day $day (--now $now): $(grep "day$day.lsh:" "$work/err")" >&2
    exit 1
  fi
done

# The eighth start: the gift cycle has wrapped to day 1, the tasks are at day 8.
now=$(date -u -d "@$((start + 7 * 87000))" +%Y-%m-%dT%H:%M:%SZ)
cat >"$work/day8.lsh" <<SCRIPT
pref set PolicyAgreed float 1
wait 2
expect scene Main
frames 2
expect active DailyBonus
expect missing DailyBonus/RewardCollected_Day1/Collected
click DailyBonus/RewardCollected_Day1
frames 2
expect pref CurrentGiftCollected = 1
expect pref total_cash = $((cash + gifts[0]))
click DailyBonus/ClosePress
frames 1
click MainMenu/game_tasks
wait 0.2
expect text DailyTasks/day = Day 8
expect text kill_target_Taskday_8/taskStatus = 0/10
quit
SCRIPT
if ! "$game" --headless --script "$work/day8.lsh" --data-dir "$work/data" --now "$now" --seed 8 >"$work/out" 2>"$work/err"; then
  echo "FAIL: day 8 (--now $now): $(grep "day8.lsh:" "$work/err")" >&2
  exit 1
fi
echo "a week of play: every gift collected and every task claimed"
