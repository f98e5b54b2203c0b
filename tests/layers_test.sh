#!/usr/bin/env bash
# The tree's boundaries, checked on the sources:
# - the game's folders include and link only the folders before them in game/CMakeLists.txt's layer order;
# - the engine never includes the game or the launcher;
# - only engine/platform, the windowed launcher and their tests include SDL, OpenGL or ImGui, or a
#   header of engine/platform.
# Usage: layers_test.sh SOURCE_ROOT
set -uo pipefail
root=${1:?usage: layers_test.sh SOURCE_ROOT}
cd "$root" || exit 2
faults=0
fault() {
    echo "$*"
    faults=$((faults + 1))
}

read -ra layers < <(sed -n 's/^foreach(layer \(.*\))$/\1/p' game/CMakeLists.txt)
[[ ${#layers[@]} -gt 1 ]] || { echo "game/CMakeLists.txt names no layers"; exit 2; }
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
for dir in game/*/; do
    folder=$(basename "$dir")
    [[ -n ${rank[$folder]+x} ]] || fault "game/$folder is in no layer of game/CMakeLists.txt"
done

for folder in "${layers[@]}"; do
    own=${rank[$folder]}
    # Includes: game/<other>/ of a later layer.
    while IFS=: read -r file line text; do
        other=$(sed -n 's|.*#include "game/\([a-z_]*\)/.*|\1|p' <<<"$text")
        [[ -z $other || $other == "$folder" ]] && continue
        if [[ -z ${rank[$other]+x} ]]; then
            fault "$file:$line: includes game/$other, which is in no layer"
        elif (( rank[$other] > own )); then
            fault "$file:$line: game/$folder includes game/$other, a later layer"
        fi
    done < <(grep -Hn '#include "game/' "game/$folder"/*.[ch]pp 2>/dev/null)
    # Links: longshot_game_<other> of a later layer (or itself).
    for other in $(grep -o 'longshot_game_[a-z_]*' "game/$folder/CMakeLists.txt" | sed 's/longshot_game_//' | sort -u); do
        [[ $other == "$folder" ]] && continue
        if [[ -z ${rank[$other]+x} ]] || (( rank[$other] >= own )); then
            fault "game/$folder/CMakeLists.txt: links longshot_game_$other, not a layer before $folder"
        fi
    done
done

while IFS= read -r hit; do
    fault "$hit: the engine includes the game or the launcher"
done < <(grep -rHn '#include "\(game\|app\)/' engine)

platform_headers='#include <\(SDL[^>]*\|epoxy/[^>]*\|GL/[^>]*\|imgui[^>]*\|backends/imgui[^>]*\)>\|#include "engine/platform/'
while IFS= read -r hit; do
    fault "$hit: SDL, OpenGL or ImGui outside engine/platform"
done < <(grep -rHn "$platform_headers" engine game app \
             --exclude-dir=platform --exclude='Window*.?pp' --exclude=main.cpp)

if (( faults > 0 )); then
    echo "$faults boundary faults"
    exit 1
fi
echo "layers: ${layers[*]}: no folder reaches a later one; SDL and GL stay in engine/platform"
