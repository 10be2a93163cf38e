#!/usr/bin/env bash
# Fails when an include crosses the program's layers the wrong way, or when a folder's list
# file changes a target that another folder defines. The layers, bottom up:
#   app/                                  the platform layer: includes only app/
#   core/                                 shared game state: app/, core/
#   gameplay/  ads/  ambience/            on core/
#   flight/ (on gameplay/, ambience/)  ground/ (on gameplay/)  menus/ (on ads/)
#   checks/                               the shipped-data checkers: every game folder
#   game/ web/                            the game module and the programs: anything
# Tests and benchmarks may include what they test.
set -uo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [app]="app"
    [core]="app core"
    [gameplay]="app core gameplay"
    [ads]="app core ads"
    [ambience]="app core ambience"
    [flight]="app core gameplay ambience flight"
    [ground]="app core gameplay ground"
    [menus]="app core ads menus"
    [checks]="app core gameplay ads ambience flight ground menus checks"
    [game]="app core gameplay ads ambience flight ground menus checks game"
    [web]="app core gameplay ads ambience flight ground menus checks game web"
)
status=0
for folder in "${!allowed[@]}"; do
    [ -d "$folder" ] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
        top=${target%%/*}
        [ "$top" = "$target" ] && continue  # a header beside the file
        [ -d "$top" ] || continue            # a library header such as "stb_image.h"
        ok=0
        for a in ${allowed[$folder]}; do [ "$top" = "$a" ] && ok=1; done
        if [ "$ok" = 0 ]; then
            echo "layer check: $file includes $target ($folder/ may include ${allowed[$folder]// /, })"
            status=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' "$folder")
done

# Each list file may change only the targets it defines itself.
while IFS= read -r list; do
    defined=$(grep -oE '^\s*add_(library|executable)\(\s*[A-Za-z0-9_]+' "$list" | sed -E 's/.*\(\s*//')
    while IFS= read -r used; do
        [ -z "$used" ] && continue
        if ! grep -qx "$used" <<<"$defined"; then
            echo "layer check: $list changes target $used, which another folder defines"
            status=1
        fi
    done < <(grep -oE '^\s*(target_[a-z_]+|set_target_properties|set_tests_properties)\(\s*[A-Za-z0-9_]+' "$list" |
        grep -v set_tests_properties | sed -E 's/.*\(\s*//' | sort -u)
done < <(find app core gameplay ads ambience flight ground menus checks game web tests bench tools -name CMakeLists.txt -o -name '*.cmake' | sort)

[ "$status" = 0 ] && echo "layer check: every include and list file keeps to its layer"
exit "$status"
