#!/bin/sh
# Builds Corvane and runs it under Wine.
#   tools/run.sh                            a synthetic storm from gate-feed
#   tools/run.sh --prefix DIR --logs DIR    beside a real host in that prefix
# The first way runs until you close the window when there is a display, and
# otherwise a short while on a virtual display, then saves a screenshot and
# the report of the storm; the CSV logs and corvane.ini go to build/run.
# The second starts Corvane in the host's Wine prefix (the same Wine server,
# so the same gate), working in the log folder, with no storm of ours.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
usage() { echo "usage: tools/run.sh [--prefix WINEPREFIX --logs DIR]" >&2; exit 2; }

build_programs() {
    [ -n "${CORVANE_RUN_BUILT:-}" ] && return 0 # the tests have built them
    tools/install-deps.sh
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" \
        --target corvane gate-feed corvane-report window-driver
}

# Corvane beside the host: nothing of the prefix is changed.
run_beside_host() {
    prefix=$1 logs=$2
    [ -d "$prefix/dosdevices" ] || { echo "run: $prefix is not a Wine prefix (no dosdevices)" >&2; exit 2; }
    [ -n "${DISPLAY:-}" ] || { echo "run: no DISPLAY: Corvane opens its window on the host's display" >&2; exit 2; }
    mkdir -p "$logs" || { echo "run: cannot make the log folder $logs" >&2; exit 2; }
    build_programs
    prefix=$(cd "$prefix" && pwd) logs=$(cd "$logs" && pwd)
    echo "run: Corvane in the Wine prefix $prefix, logging to $logs"
    echo "run: the heartbeat line changes when it sees the host; close its window to stop"
    cd "$logs"
    WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" wine "$root/build/windows/corvane.exe"
    echo "run: the CSV logs and corvane.ini are in $logs"
}

case "${1:-}" in
--prefix)
    [ $# -eq 4 ] && [ "$3" = --logs ] || usage
    run_beside_host "$2" "$4"
    exit 0
    ;;
--logs)
    [ $# -eq 4 ] && [ "$3" = --prefix ] || usage
    run_beside_host "$4" "$2"
    exit 0
    ;;
--inside) ;;
"") ;;
*) usage ;;
esac

if [ "${1:-}" != --inside ]; then
    build_programs
    export WINEPREFIX="$root/build/wineprefix"
    wineserver -k 2>/dev/null || true # its desktop must belong to this display
    if [ -n "${DISPLAY:-}" ]; then exec "$0" --inside; fi
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside --headless
fi

build="$root/build/windows"
wine_run="$root/tools/wine-run.sh"
work="$root/build/run"
mkdir -p "$work" && cd "$work"
# A first run opens wide enough for every control of the window.
[ -e corvane.ini ] || printf 'RECT 60,500,60,540\r\nFLAGS 1,1,0,0,0,0\r\n' >corvane.ini

"$wine_run" "$build/corvane.exe" &
corvane=$!
"$wine_run" "$build/tests/window-driver.exe" wait || { echo "run: Corvane did not start" >&2; exit 1; }

report() {
    "$wine_run" "$build/corvane-report.exe" --out corvane-report.html . >/dev/null &&
        echo "run: storm report $work/corvane-report.html"
}

if [ "${2:-}" != --headless ]; then
    echo "run: Corvane is running; close its window to stop"
    "$wine_run" "$build/gate-feed.exe" storm --rate 120 --heartbeat 5 &
    feed=$!
    wait "$corvane" || true
    kill "$feed" 2>/dev/null || true
    report || echo "run: the storm report could not be written" >&2
    wineserver -k 2>/dev/null || true
    echo "run: the CSV log and corvane.ini are in $work"
    exit 0
fi

"$wine_run" "$build/gate-feed.exe" storm --rate 240 --duration 15 --heartbeat 3 --seed 42
set -- $("$wine_run" "$build/tests/window-driver.exe" rect | tr -d '\r')
xwd -root -silent | convert xwd:- -crop "${3}x${4}+${1}+${2}" +repage "$work/corvane.png"
"$wine_run" "$build/tests/window-driver.exe" close
wait "$corvane" || true
report || true
wineserver -k 2>/dev/null || true
echo "run: screenshot $work/corvane.png"
echo "run: CSV log $(ls "$work"/L*.csv | tr '\n' ' ')"
