#!/usr/bin/env bash
# Fuzzes the INI parser and the task-list load/save with libFuzzer for SECONDS each (default 60, or
# ZELI_FUZZ_SECONDS), in a clang build of their own (build/fuzz). Fails on any crash, sanitizer report,
# leak, hang (10 s on one input) or memory beyond 2 GB, and keeps the input that did it in
# build/fuzz/artifacts. Prints the figures of each run: executions, coverage, corpus, time.
#   scripts/run-fuzzers.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${ZELI_FUZZ_SECONDS:-60}}
build_dir=build/fuzz
artifacts=$build_dir/artifacts

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DWITH_FUZZERS=ON -DWITH_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_ini_parser doc_fuzzer

# Every save syncs to disk: a RAM disk keeps the executions per second up.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# fuzz NAME BINARY SEED_FOLDER: the seeds are copied, so what the run finds stays out of the tree.
fuzz() {
    local name=$1 binary=$2 seeds=$3
    local corpus=$work/$name log=$work/$name.log
    mkdir -p "$corpus"
    cp "$seeds"/* "$corpus"/
    local status=0
    "$binary" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" >"$log" 2>&1 || status=$?
    local done_line runs time
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
    time=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+ second' || echo "$seconds second")
    echo "$name: $runs executions in ${time}s; $(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' <<<"$done_line" || echo 'no final figures')"
    if [[ $status -ne 0 ]]; then
        echo "$name FAILED (exit $status); log and input in $artifacts" >&2
        cp "$log" "$artifacts/"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
        return 1
    fi
}

find_binary() {
    find "$build_dir" -name "$1" -type f -perm -u+x | head -1
}

failed=0
fuzz ini "$(find_binary fuzz_ini_parser)" tests/fuzz/ini/corpus || failed=1
fuzz document "$(find_binary doc_fuzzer)" tests/fuzz/document/corpus || failed=1
exit $failed
