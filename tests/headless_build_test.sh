#!/usr/bin/env bash
# The game built without the window (LONGSHOT_WINDOW=OFF): its binary links no SDL, OpenGL, epoxy or
# ImGui library, refuses to start without --headless, and plays a script headless.
# usage: headless_build_test.sh LONGSHOT SCRIPT
set -u
game=$1
script=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! libs=$(ldd "$game"); then
    echo "FAIL: ldd cannot read $game" >&2
    exit 1
fi
display_libs=$(grep -Ei 'lib(GL|GLX|GLdispatch|EGL|OpenGL|epoxy|imgui|SDL2)[-.]' <<<"$libs")
[[ -z $display_libs ]] || fail "the headless binary links display libraries: $display_libs"

data=$(mktemp -d "${TMPDIR:-/tmp}/longshot-headless.XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
"$game" --data-dir "$data" >/dev/null 2>"$data/err"
rc=$?
[[ $rc -eq 2 ]] || fail "without --headless: exit code $rc, wanted 2"
grep -q -- "--headless" "$data/err" || fail "without --headless: stderr does not say to pass --headless: $(cat "$data/err")"

"$game" --headless --script "$script" --data-dir "$data/run" --now 2026-01-05T09:00:00Z --seed 1 ||
    fail "the script $script fails headless"

(( failures == 0 )) || exit 1
echo "headless build: no display libraries, plays $(basename "$script")"
