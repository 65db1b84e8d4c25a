#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and only those missing.
#   install-deps.sh               build, tests, benchmarks, fuzzers
#   install-deps.sh --windows     also the MinGW cross compiler and wine64 for the Windows build
#   install-deps.sh --screenshots also ImageMagick for the README's screenshots
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libgtest-dev
    xvfb xauth xdotool trayer x11-utils fonts-dejavu-core
    python3
    libqt6svg6 desktop-file-utils appstream shared-mime-info dpkg-dev
    libinih-dev libsimpleini-dev
    clang-14 libclang-rt-14-dev
)
case "${1:-}" in
    --windows) packages+=(g++-mingw-w64-x86-64 wine64 googletest) ;;
    --screenshots) packages+=(imagemagick) ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ "$(id -u)" -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
