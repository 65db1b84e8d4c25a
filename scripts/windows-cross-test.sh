#!/usr/bin/env bash
# Cross-builds the Qt-free parts for 64-bit Windows with MinGW-w64 (the INI engine, the Win32 services of
# the platform layer and their GoogleTest tests) and runs every test under wine64.
# GoogleTest itself is built first, from Debian's source package, with the same cross compiler.
#   scripts/windows-cross-test.sh [CMAKE OPTIONS...]   builds in build/windows
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows

build_dir=$PWD/build/windows
toolchain=$PWD/cmake/mingw-w64.cmake
gtest_prefix=$build_dir/googletest
export PATH=/usr/lib/wine:$PATH WINEPREFIX=$build_dir/wine WINEDEBUG=-all
# No Mono or Gecko prompts for a console test run.
export WINEDLLOVERRIDES="mscoree,mshtml="

start=$SECONDS
if [[ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]]; then
    cmake -S /usr/src/googletest -B "$build_dir/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
    cmake --build "$build_dir/googletest-build" --parallel 2
    cmake --install "$build_dir/googletest-build" >/dev/null
fi

cmake -S . -B "$build_dir/project" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWITH_GUI=OFF -DWITH_BENCHMARKS=OFF -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" "$@" >/dev/null
cmake --build "$build_dir/project" --parallel 2
echo "cross build: $((SECONDS - start)) s"

# The Windows branches of the Qt code have no Windows Qt to be built against here: the cross compiler checks
# them against the host's Qt headers instead (syntax, types and warnings; nothing is linked).
qt_headers=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
while IFS= read -r source; do
    x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
        -isystem "$qt_headers" -isystem "$qt_headers/QtCore" -isystem "$qt_headers/QtGui" \
        -Isrc/platform -Isrc/platform/win32 -Isrc/about -Isrc/storage "$source"
    echo "Windows branches of $source compile"
done < <(grep -l "_WIN32" src/platform/*.cpp src/about/*.cpp)

# One wine server for the whole run instead of one per test program.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
start=$SECONDS
failed=0
while IFS= read -r -d '' program; do
    echo "== ${program#"$build_dir/project/"}"
    wine64 "$program" --gtest_brief=1 || failed=1
done < <(find "$build_dir/project/tests" -name 'tst_*.exe' -print0 | sort -z)
echo "tests under wine64: $((SECONDS - start)) s"
exit "$failed"
