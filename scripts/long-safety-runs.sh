#!/usr/bin/env bash
# The long versions of the data-safety runs that CI keeps short: many more kills during saves, in RAM
# and on the disk (where every save really waits for fsync), a longer run of two instances sharing
# the settings file, and long fuzzing. Lengths come from the environment:
#   ZELI_KILL_CYCLES (default 10000; CI 1000)          kills during saves
#   ZELI_KILL_CONTROL_CYCLES (default 1000; CI 100)    kills of the deliberately unsafe in-place writer
#   ZELI_DISK_KILL_CYCLES (default 2000)               kills with the files on the disk
#   ZELI_DISK_DIR (default /var/tmp)                   a folder on the disk for those
#   ZELI_INSTANCE_SECONDS (default 60; CI 3)           two instances saving at once
#   ZELI_FUZZ_SECONDS (default 1800; CI 60)            each fuzzer
#   scripts/long-safety-runs.sh
set -euo pipefail
cd "$(dirname "$0")/.."

export ZELI_KILL_CYCLES=${ZELI_KILL_CYCLES:-10000}
export ZELI_KILL_CONTROL_CYCLES=${ZELI_KILL_CONTROL_CYCLES:-1000}
export ZELI_INSTANCE_SECONDS=${ZELI_INSTANCE_SECONDS:-60}
disk_cycles=${ZELI_DISK_KILL_CYCLES:-2000}
disk_dir=${ZELI_DISK_DIR:-/var/tmp}
fuzz_seconds=${ZELI_FUZZ_SECONDS:-1800}

build_dir=build/safety-long
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" \
    --target safety_driver fault_shim tst_KillDuringSave tst_KillAtEachCall tst_TwoInstances
tests=$build_dir/tests/data_safety
export QT_QPA_PLATFORM=offscreen

# Runs a test program directly (no ctest time limit) and shows its figures and any failure.
run() {
    echo "== $*"
    "$@" 2>&1 | grep -E '^(QINFO|FAIL|   Loc|Totals)' | sed -E 's/^QINFO  : //'
    return "${PIPESTATUS[0]}"
}

failed=0
run "$tests/tst_KillDuringSave" || failed=1
ZELI_SAFETY_DIR=$disk_dir ZELI_KILL_CYCLES=$disk_cycles ZELI_KILL_CONTROL_CYCLES=100 \
    run "$tests/tst_KillDuringSave" || failed=1
LD_PRELOAD=$PWD/$tests/libfault_shim.so run "$tests/tst_KillAtEachCall" || failed=1
run "$tests/tst_TwoInstances" || failed=1
scripts/run-fuzzers.sh "$fuzz_seconds" || failed=1
exit $failed
