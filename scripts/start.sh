#!/usr/bin/env bash
# Builds the program (Release) and starts it; arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF
cmake --build build/release --target zeliToDoSimple
exec build/release/src/app/zeliToDoSimple "$@"
