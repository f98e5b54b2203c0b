#!/usr/bin/env bash
# The longshot command line: one-line errors with a non-zero exit, `longshot prefs` on a data
# directory, and one running game per data directory.
# usage: cli_test.sh LONGSHOT
set -u
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-cli.XXXXXX") || exit 1
background=""
cleanup() {
  [[ -n "$background" ]] && kill "$background" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the game with the given arguments; leaves the exit code in $rc, the output in $work/out and $work/err.
run() {
  "$game" "$@" >"$work/out" 2>"$work/err"
  rc=$?
}

# A malformed command line: exit 2 and exactly one line on stderr, naming the problem.
expect_usage_error() {
  local what=$1 pattern=$2
  shift 2
  run "$@"
  [[ $rc -eq 2 ]] || fail "$what: exit code $rc, wanted 2"
  local lines
  lines=$(wc -l <"$work/err")
  [[ $lines -eq 1 ]] || fail "$what: $lines lines on stderr, wanted 1: $(cat "$work/err")"
  grep -q -- "$pattern" "$work/err" || fail "$what: stderr does not mention '$pattern': $(cat "$work/err")"
}

data="$work/data"
expect_usage_error "unknown option" "--bogus" --bogus
expect_usage_error "missing script" "no script file" --headless --script "$work/missing.lsh" --data-dir "$data"
expect_usage_error "bad --now" "2026-13-45" --headless --now 2026-13-45 --data-dir "$data"
expect_usage_error "bad --seed" "seed" --headless --seed -1 --data-dir "$data"
# Years the clock cannot hold once wrapped round silently; an empty data directory fell back to the
# player's real saves.
for year in 0262 1600 1677 2262 9999; do
  expect_usage_error "--now in $year" "1678 to 2261" --headless --now "$year-06-01T00:00:00Z" --data-dir "$data"
done
expect_usage_error "empty --data-dir" "data directory is empty" --headless --data-dir ""
expect_usage_error "empty --data-dir for prefs" "data directory is empty" --data-dir "" prefs list

run --version
[[ $rc -eq 0 && "$(cat "$work/out")" =~ ^longshot\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$(cat "$work/out")' (exit $rc)"

# prefs: negative numbers are values, not options; several words join with single spaces.
run --data-dir "$data" prefs set Lives int -5
[[ $rc -eq 0 ]] || fail "prefs set int -5: exit $rc: $(cat "$work/err")"
run --data-dir "$data" prefs get Lives
[[ $rc -eq 0 && "$(cat "$work/out")" == "-5" ]] || fail "prefs get Lives printed '$(cat "$work/out")' (exit $rc)"
run --data-dir "$data" prefs set Name string Ann the Sniper
run prefs --data-dir "$data" get Name
[[ "$(cat "$work/out")" == "Ann the Sniper" ]] || fail "prefs get Name printed '$(cat "$work/out")'"
run --data-dir "$data" prefs set Motto string "two  spaces"
run --data-dir "$data" prefs get Motto
[[ "$(cat "$work/out")" == "two  spaces" ]] || fail "prefs get Motto printed '$(cat "$work/out")'"
run --data-dir "$data" prefs get Absent
[[ $rc -eq 1 && ! -s "$work/out" ]] || fail "prefs get of an absent key: exit $rc, printed '$(cat "$work/out")'"
run --data-dir "$data" prefs set Lives int many
[[ $rc -eq 2 ]] || fail "prefs set int many: exit $rc, wanted 2"

# One game per data directory; `longshot prefs` works beside it.
"$game" --headless --data-dir "$data" >"$work/first.out" 2>"$work/first.err" &
background=$!
for _ in $(seq 100); do
  # The game writes its process id into the lock file once it holds the lock.
  [[ "$(cat "$data/longshot.lock" 2>/dev/null)" == "$background" ]] && break
  sleep 0.1
done
run --headless --data-dir "$data"
[[ $rc -eq 0 ]] || fail "second instance: exit $rc, wanted 0"
grep -q "already running" "$work/err" || fail "second instance did not say 'already running': $(cat "$work/err")"
run --data-dir "$data" prefs get Lives
[[ "$(cat "$work/out")" == "-5" ]] || fail "prefs beside a running game printed '$(cat "$work/out")'"
kill -TERM "$background"
wait "$background"
first_rc=$?
background=""
[[ $first_rc -eq 0 ]] || fail "the first instance exited $first_rc after SIGTERM, wanted 0: $(cat "$work/first.err")"

# A damaged store is set aside under a dated name and the game starts with a fresh one.
broken="$work/broken"
mkdir -p "$broken"
printf 'this is not a database, just some bytes that used to be one\n%.0s' $(seq 50) >"$broken/prefs.db"
printf 'frames 2\npref set Lives int 3\nexpect pref Lives = 3\nquit\n' >"$work/fresh.lsh"
run --headless --data-dir "$broken" --script "$work/fresh.lsh"
[[ $rc -eq 0 ]] || fail "game on a damaged store: exit $rc: $(cat "$work/err")"
aside=$(find "$broken" -name 'prefs.db.corrupt-*' ! -name '*-wal' ! -name '*-shm' | head -n 1)
[[ -n "$aside" ]] || fail "the damaged store was not set aside: $(ls "$broken")"
[[ -n "$aside" ]] && { grep -q "just some bytes" "$aside" || fail "the set-aside file lost the damaged bytes"; }
grep -q "moved it aside" "$work/err" || fail "no warning named the set-aside file: $(cat "$work/err")"
run --data-dir "$broken" prefs get Lives
[[ "$(cat "$work/out")" == "3" ]] || fail "the fresh store did not keep its write: '$(cat "$work/out")'"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all command-line checks passed"
