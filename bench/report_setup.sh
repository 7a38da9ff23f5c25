# Sourced by the report benchmarks from the tree's root. native_bench NAME
# [TARGET ...] builds corvane-report, make-logs and the targets named
# natively, and makes build/bench/NAME ($work) the working directory.
root=$PWD
native_bench() {
    work="$root/build/bench/$1"
    shift
    tools/install-deps.sh
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target corvane-report make-logs "$@"
    mkdir -p "$work" && cd "$work"
}
