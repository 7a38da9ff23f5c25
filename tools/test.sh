#!/bin/sh
# Builds every preset and runs every test: natively, under the sanitizers,
# as Windows programs under Wine on a virtual display of its own (the
# end-to-end and fault runs among them), then the fuzzers for a bounded count.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export WINEPREFIX="$PWD/build/wineprefix"
status=0
for preset in native native-sanitize windows; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = windows ]; then
        # Wine's desktop belongs to the display its server started on.
        wineserver -k 2>/dev/null || true
        xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
            tools/wine-run.sh cmd /c exit >/dev/null 2>&1
            ctest --preset windows -j "$1"; result=$?
            wineserver -k 2>/dev/null
            exit $result' sh "$jobs" || status=1
        cmake --build --preset windows --target package >/dev/null &&
            cmake -E tar tf "build/windows/$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' build/windows/CPackConfig.cmake).zip" || status=1
    else
        ctest --preset "$preset" -j "$jobs" || status=1
    fi
done
echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
tests/fuzz/run.sh || status=1

[ "$status" -eq 0 ] && echo "all tests passed" || echo "some tests failed" >&2
exit "$status"
