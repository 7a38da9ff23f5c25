# Sourced by the report benchmarks from the tree's root. native_bench NAME
# [TARGET ...] builds corvane-report, make-logs and the targets named
# natively, and makes build/bench/NAME ($work) the working directory.
root=$PWD
# The cores the benchmarks run on (taskset): two, since corvane-report reads
# logs on a second thread; pick ones the machine's other work leaves alone.
cpus=${BENCH_CPUS:-12,13}
native_bench() {
    work="$root/build/bench/$1"
    shift
    tools/install-deps.sh
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target corvane-report make-logs "$@"
    mkdir -p "$work" && cd "$work"
}

# A month of synthetic logs in ./month: 30 daily logs, 1,000,000 lines, seed 7.
month_of_logs() {
    rm -rf month && mkdir month
    "$root/build/native/make-logs" month 30 1000000 7
    echo "== a month: $(cat month/*.csv | wc -l) lines, $(du -sh month | cut -f1) in $(ls month | wc -l) logs"
}

# corvane-report on the month RUNS times, on the bench's cores: time, peak memory and its stages, a line a run.
time_month_reports() {
    for run in $(seq 1 "$1"); do
        /usr/bin/time -f "wall %e s, user %U s, system %S s, peak %M KiB" -o time.txt \
            taskset -c "$cpus" "$root/build/native/corvane-report" --timings --out month.html month >/dev/null 2>timings.txt
        echo "report run $run: $(cat time.txt); $(sed -n 's/^corvane-report: //p' timings.txt | tr '\n' ' ')"
    done
}
