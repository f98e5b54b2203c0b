#!/usr/bin/env bash
# `longshot level check`: silent but for its summary on sound files, one line per problem on the error
# stream (file:line:column: message) and exit 1 on broken ones.
# Usage: level_check.sh LONGSHOT CONTENT_DIR
set -uo pipefail
longshot=${1:?usage: level_check.sh LONGSHOT CONTENT_DIR}
content=${2:?usage: level_check.sh LONGSHOT CONTENT_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$longshot" --data-dir "$work" level check "$content/levels/level_01.xml" "$content/levels/level_02.xml" 2>"$work/err")
[[ $? -eq 0 ]] || fail "the shipped levels do not pass: $(cat "$work/err")"
[[ $out == "2 of 2 level files keep the contract" && ! -s "$work/err" ]] || fail "unexpected output: $out $(cat "$work/err")"

# The broken copy lies in a content folder of its own, with the places its geometry comes from.
mkdir -p "$work/content/levels"
cp -r "$content/places" "$work/content/places"
broken=$work/content/levels/broken.xml
sed 's/kind="Chiefs"/kind="Chief"/' "$content/levels/level_01.xml" > "$broken"
out=$("$longshot" --data-dir "$work" level check "$broken" "$content/levels/level_01.xml" 2>"$work/err")
[[ $? -eq 1 ]] || fail "a broken level passes"
[[ $(wc -l < "$work/err") -eq 1 ]] || fail "expected one problem line, got: $(cat "$work/err")"
grep -Eq "^$broken:[0-9]+:[0-9]+: .*Chief" "$work/err" || fail "the problem does not name its place: $(cat "$work/err")"

# A level whose place leaves the content folder is refused at its <Place>.
sed 's|<Place file="../places/finnieston_docks.xml"/>|<Place file="../../../etc/passwd"/>|' "$content/levels/level_01.xml" > "$broken"
"$longshot" --data-dir "$work" level check "$broken" >/dev/null 2>"$work/err" && fail "a place outside the content folder passes"
grep -Eq "^$broken:[0-9]+:[0-9]+: <Place> file \"../../../etc/passwd\" leaves the content folder" "$work/err" ||
  fail "the escaping place is not refused at its line: $(cat "$work/err")"
[[ $out == "1 of 2 level files keep the contract" ]] || fail "unexpected summary: $out"
echo "ok"
