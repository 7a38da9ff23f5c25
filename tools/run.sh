#!/bin/sh
# Builds Corvane and runs it under Wine, with gate-feed's synthetic storm
# feeding its gate. With a display it runs until you close the window;
# without one it runs a short while on a virtual display and saves a
# screenshot. The CSV log and corvane.ini go to build/run.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
if [ "${1:-}" != --inside ]; then
    tools/install-deps.sh
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target corvane gate-feed window-driver
    export WINEPREFIX="$root/build/wineprefix"
    wineserver -k 2>/dev/null || true # its desktop must belong to this display
    if [ -n "${DISPLAY:-}" ]; then exec "$0" --inside; fi
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside --headless
fi

build="$root/build/windows"
wine_run="$root/tools/wine-run.sh"
work="$root/build/run"
mkdir -p "$work" && cd "$work"

"$wine_run" "$build/corvane.exe" &
corvane=$!
"$wine_run" "$build/tests/window-driver.exe" wait || { echo "run: Corvane did not start" >&2; exit 1; }

if [ "${2:-}" != --headless ]; then
    echo "run: Corvane is running; close its window to stop"
    "$wine_run" "$build/gate-feed.exe" storm --rate 120 --heartbeat 5 &
    feed=$!
    wait "$corvane" || true
    kill "$feed" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    echo "run: the CSV log and corvane.ini are in $work"
    exit 0
fi

"$wine_run" "$build/gate-feed.exe" storm --rate 240 --duration 15 --heartbeat 3 --seed 42
set -- $("$wine_run" "$build/tests/window-driver.exe" rect | tr -d '\r')
xwd -root -silent | convert xwd:- -crop "${3}x${4}+${1}+${2}" +repage "$work/corvane.png"
"$wine_run" "$build/tests/window-driver.exe" close
wait "$corvane" || true
wineserver -k 2>/dev/null || true
echo "run: screenshot $work/corvane.png"
echo "run: CSV log $(ls "$work"/L*.csv | tr '\n' ' ')"
