#!/bin/sh
# Corvane's folders include only folders below them: settings/, framework/
# and res/ at the bottom, then gate/, log/, ui/ and app/ on top.
#   corvane_layers.sh SOURCE_DIR
set -eu
cd "$1"
layer() {
    case $1 in
    settings | framework | res) echo 0 ;;
    gate) echo 1 ;;
    log) echo 2 ;;
    ui) echo 3 ;;
    app) echo 4 ;;
    *) echo "corvane_layers.sh: no layer for $1/" >&2; exit 2 ;;
    esac
}
status=0
for file in settings/* framework/* gate/* log/* ui/* app/*; do
    from=${file%%/*}
    for to in $(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
        if [ "$(layer "$to")" -gt "$(layer "$from")" ] || { [ "$to" != "$from" ] && [ "$(layer "$to")" -eq "$(layer "$from")" ] && [ "$(layer "$to")" -ne 0 ]; }; then
            echo "$file includes $to/, which is not below $from/" >&2
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "every include runs down"
exit $status
