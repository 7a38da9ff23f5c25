#!/bin/sh
# The Windows tests RUNS times in a row (5), each with ctest -j$(nproc),
# while as many busy loops as cores keep every core busy. Prints each run's
# summary; exits non-zero when any run failed.
#   bench/busy_tests.sh [RUNS]
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
export WINEPREFIX="$PWD/build/wineprefix"
cores=$(nproc)
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$cores" >/dev/null
busy=""
for i in $(seq 1 "$cores"); do sh -c 'while :; do :; done' & busy="$busy $!"; done
trap 'kill $busy 2>/dev/null || true' EXIT
status=0
for run in $(seq 1 "$runs"); do
    echo "== run $run at $(date +%T), load $(cut -d' ' -f1-3 /proc/loadavg)"
    wineserver -k 2>/dev/null || true
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        tools/wine-run.sh cmd /c exit >/dev/null 2>&1
        ctest --preset windows -j "$1" >build/busy-ctest.out 2>&1; result=$?
        sed -n "/tests passed\|tests failed\|(Failed)/p" build/busy-ctest.out
        wineserver -k 2>/dev/null
        exit $result' sh "$cores" || status=1
done
exit "$status"
