#!/usr/bin/env bash
# The kill test: the run of earn_and_spend.lsh (buy energy, buy and equip the MP5, win a mission,
# collect, collect the free cash, buy a cash pack) is killed with SIGKILL before its 1st store write, then before its 2nd, and so on until a run
# completes. After each kill the game is started again as a player would (the results panel, shown
# again, is collected) and the store must hold one of the states a completed prefix of the run leaves,
# in the order of the run: never money from nowhere, never money lost. The game must be built with
# LONGSHOT_KILL_HOOK.
# usage: kill_test.sh LONGSHOT [PARALLEL_RUNS]
set -u
game=$1
parallel=${2:-4}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-kill.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
args=(--headless --now 2026-01-05T09:00:00Z --seed 1)

# The ledger, in the order of the run: cash gold energy xp level score, the Primary series' unlocked
# level ("GlasgowPrimary_LevelComp") and whether the MP5 is owned.
ledger=(
  "1500 100 10 0 1 0 2 none"     # nothing yet (a restart seeds the new player)
  "1500 100 9 0 1 0 2 none"      # the tank one short
  "1400 100 10 0 1 0 2 none"     # one energy bought for 100 cash
  "900 100 10 0 1 0 2 owned"     # the MP5 bought for 500 (then equipped)
  "1357 102 10 60 1 950 3 owned" # the mission won, level 2 unlocked, the reward collected
  "1457 102 10 60 1 950 3 owned" # the free cash collected
  "3957 102 10 60 1 950 3 owned" # a pack of 2500 cash bought
)

state() {
  local key value out=""
  for key in total_cash total_gold curr_energy curr_xp curr_lvl player_score GlasgowPrimary_LevelComp; do
    value=$("$game" --data-dir "$1" prefs get "$key" 2>/dev/null)
    out+="${value:-0} "
  done
  case $("$game" --data-dir "$1" prefs get MP5_status 2>/dev/null) in
    purchased | equiped) out+="owned" ;;
    *) out+="none" ;;
  esac
  echo "$out"
}

# One run killed before write $1; prints "N killed|complete STATE" or "N error WHAT".
one() {
  local n=$1 dir="$work/$1" rc
  LONGSHOT_KILL_BEFORE_WRITE=$n "$game" "${args[@]}" --script "$here/earn_and_spend.lsh" --data-dir "$dir" \
    >"$dir.run.log" 2>&1
  rc=$?
  if [[ $rc -eq 0 ]]; then
    echo "$n complete $(state "$dir")"
    return
  fi
  if [[ $rc -ne 137 ]]; then
    echo "$n error the run exited $rc: $(grep -m1 -E 'lsh:[0-9]+:' "$dir.run.log")"
    return
  fi
  local again="$here/restart.lsh"
  [[ $("$game" --data-dir "$dir" prefs get GameStatus 2>/dev/null) == GameUp ]] && again="$here/collect.lsh"
  if ! "$game" "${args[@]}" --script "$again" --data-dir "$dir" >"$dir.restart.log" 2>&1; then
    echo "$n error the restart ($(basename "$again")) failed: $(grep -m1 -E 'lsh:[0-9]+:' "$dir.restart.log")"
    return
  fi
  echo "$n killed $(state "$dir")"
  rm -rf "$dir" "$dir".*.log
}
export -f one state
export game work here
export args_text="${args[*]}"

results="$work/results"
: >"$results"
n=1
while ! grep -q ' complete ' "$results"; do
  # Bash reports each killed game on its standard error; the verdicts go to standard output.
  seq "$n" $((n + parallel - 1)) | xargs -P "$parallel" -I{} bash -c 'args=($args_text); one {}' >>"$results" 2>/dev/null
  n=$((n + parallel))
  if ((n > 2000)); then
    echo "FAIL: no run completed within 2000 writes" >&2
    exit 1
  fi
done

failures=0
last=0
kills=0
declare -A seen
while read -r n kind rest; do
  if [[ $kind == error ]]; then
    echo "FAIL: kill before write $n: $rest" >&2
    failures=$((failures + 1))
    continue
  fi
  index=-1
  for i in "${!ledger[@]}"; do [[ "${ledger[$i]}" == "$rest" ]] && index=$i; done
  if ((index < 0)); then
    echo "FAIL: kill before write $n left a state outside the ledger: $rest" >&2
    failures=$((failures + 1))
  elif ((index < last)); then
    echo "FAIL: kill before write $n went back to ledger state $index after state $last" >&2
    failures=$((failures + 1))
  else
    last=$index
  fi
  [[ $kind == killed ]] && kills=$((kills + 1))
  [[ $kind == complete && $index -ne $((${#ledger[@]} - 1)) ]] && { echo "FAIL: the complete run ended in '$rest'" >&2; failures=$((failures + 1)); }
  seen[$index]=$((${seen[$index]:-0} + 1))
done < <(sort -n "$results" | awk '!done { print } / complete / { done = 1 }')

echo "kill test: $kills runs killed before each of their store writes, 1 run complete"
for i in "${!ledger[@]}"; do echo "  ledger state $i (${ledger[$i]}): ${seen[$i]:-0} runs"; done
if ((failures > 0)); then
  echo "kill test: $failures failures" >&2
  exit 1
fi
