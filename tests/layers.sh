#!/bin/sh
# Includes run one way: a folder includes only itself and the folders before
# it in this order. Prints each include that runs back up; exits 1 if any.
#   tests/layers.sh SOURCE_DIR
set -eu
cd "$1"
order="res settings framework gate log report/base report/reading report/stream report/figures report/render report/program ui app"

rank() {
    i=0
    found=0
    for layer in $order; do
        i=$((i + 1))
        case "$1/" in "$layer"/*) found=$i ;; esac
    done
    echo "$found"
}

bad=0
for layer in $order; do
    for file in $(find "$layer" -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp' | sort); do
        own=$(rank "$file")
        for target in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
            [ -f "$target" ] || continue
            theirs=$(rank "$target")
            if [ "$theirs" -gt "$own" ]; then
                echo "$file includes $target, a layer above it" >&2
                bad=1
            fi
        done
    done
done
[ "$bad" -eq 0 ] && echo "layers: every include runs down"
exit "$bad"
