#!/usr/bin/env bash
# The window's options on the command line: malformed ones are usage errors (exit 2, one line naming
# the problem) before any window opens, so this needs no display.
# usage: window_cli_test.sh LONGSHOT
set -u
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-windowcli.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

expect_usage_error() {
  local what=$1 pattern=$2
  shift 2
  "$game" "$@" --data-dir "$work/data" >"$work/out" 2>"$work/err"
  local rc=$?
  if [[ $rc -ne 2 ]]; then echo "FAIL: $what: exit $rc, wanted 2" >&2; failures=$((failures + 1)); fi
  if ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL: $what: stderr does not mention '$pattern': $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
  if [[ -e "$work/shot.png" ]]; then echo "FAIL: $what: a screenshot was written" >&2; failures=$((failures + 1)); fi
}

expect_usage_error "screenshot headless" "--screenshot needs the window" --headless --screenshot "$work/shot.png"
expect_usage_error "window size" "not WIDTHxHEIGHT: 0x5" --window-size 0x5
expect_usage_error "window size words" "not WIDTHxHEIGHT: big" --window-size big
expect_usage_error "frame cap" "--frame-cap" --frame-cap -1
exit $((failures > 0))
