#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on its seeds (the shipped documents) with the dictionary.
# usage: fuzz/run.sh BUILD_DIR [libFuzzer options]
#   CI:        fuzz/run.sh build-fuzz -runs=20000
#   long run:  fuzz/run.sh build-fuzz -max_total_time=300
# A target that finds a crash, a leak or undefined behaviour stops with its reproducer written to
# BUILD_DIR/fuzz-findings/ and the script fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
shift
options=("$@")
((${#options[@]})) || options=(-runs=20000)

declare -A seeds=(
  [fuzz_content_document]="content/CustomData/*.xml content/levels/*.xml content/mission/*.xml"
  [fuzz_level]="content/levels/*.xml"
  [fuzz_guns]="content/mission/Guns.xml"
  [fuzz_catalogue]="content/CustomData/GameData.xml content/CustomData/GunStore.xml"
  [fuzz_player_levels]="content/CustomData/PlayerLevels.xml"
  [fuzz_task_records]="content/CustomData/Tasks.xml content/CustomData/Achievements.xml"
  [fuzz_inapp_packs]="content/CustomData/Inapp.xml"
  [fuzz_more_games_feed]="fuzz/seeds/feed/*"
  [fuzz_geocoding_answer]="fuzz/seeds/geocode/*"
  [fuzz_feed_image]="fuzz/seeds/image/*"
  [fuzz_time_texts]="fuzz/seeds/time/*"
)
findings="$build/fuzz-findings"
mkdir -p "$findings"
status=0
for target in $(printf '%s\n' "${!seeds[@]}" | sort); do
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/longshot-$target.XXXXXX")
  (cd "$root" && cp ${seeds[$target]} "$corpus/")
  log="$build/$target.log"
  if "$build/fuzz/$target" -dict="$root/fuzz/content.dict" -max_len=65536 -rss_limit_mb=1024 -timeout=10 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 "${options[@]}" "$corpus" >"$log" 2>&1; then
    echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no failure"
  else
    echo "$target: FAILED (see $log and $findings)" >&2
    tail -20 "$log" >&2
    status=1
  fi
  rm -rf "$corpus"
done
exit $status
