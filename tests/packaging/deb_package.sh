#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what it holds and what it depends on.
# As root with ZELI_DEB_INSTALL_TEST=1 it also installs the package with dpkg -i, checks the installed
# program and files, removes it with dpkg -r and checks that every file is gone again.
#   deb_package.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build_dir=$(realpath "$2") version=$3
package=zelitodosimple
files=(
    /usr/bin/zeliToDoSimple
    /usr/share/applications/zeliToDoSimple.desktop
    /usr/share/icons/hicolor/scalable/apps/zeliToDoSimple.svg
    /usr/share/mime/packages/zeliToDoSimple.xml
    /usr/share/metainfo/example.korvan.zelitodosimple.metainfo.xml
)

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch" >cpack.log 2>&1) \
    || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb="$scratch/${package}_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb"

listing=$(dpkg-deb -c "$deb")
for file in "${files[@]}"; do
    grep -q " \.$file\$" <<<"$listing" || fail "the package lacks $file"
done
[[ $(grep -c -v '/$' <<<"$listing") -eq ${#files[@]} ]] || fail "the package holds other files:"$'\n'"$listing"

[[ $(dpkg-deb -f "$deb" Package) == "$package" ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6svg6 libqt6widgets6 libqt6network6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
echo "$deb holds the program and its desktop files; Depends: $depends"

if [[ "${ZELI_DEB_INSTALL_TEST:-}" != 1 || $(id -u) -ne 0 ]]; then
    echo "install check skipped: it needs root and ZELI_DEB_INSTALL_TEST=1"
    exit 0
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    fail "$package is already installed here; the test will not replace it"
fi

# The MIME database trigger syncs every file it writes; a test install can do without that.
export PKGSYSTEM_ENABLE_FSYNC=0
dpkg_quick=(dpkg --force-unsafe-io)
mime_type=application/x-zelitodosimple
trap '"${dpkg_quick[@]}" -r "$package" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
"${dpkg_quick[@]}" -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i"; }
for file in "${files[@]}"; do
    [[ -f "$file" ]] || fail "dpkg -i did not install $file"
done
grep -qx "$mime_type" /usr/share/mime/types || fail "the MIME database does not know $mime_type"
installed_version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/zeliToDoSimple --version)
[[ "$installed_version" == "zeliToDoSimple $version" ]] || fail "installed program says: $installed_version"

"${dpkg_quick[@]}" -r "$package" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -r"; }
for file in "${files[@]}"; do
    [[ ! -e "$file" ]] || fail "dpkg -r left $file behind"
done
! grep -qx "$mime_type" /usr/share/mime/types || fail "the MIME database still has $mime_type"
status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
[[ -z "$status" || "$status" == *" not-installed" ]] || fail "dpkg still has $package: $status"
trap 'rm -rf "$scratch"' EXIT
echo "dpkg -i installed the files, the MIME type and a working program; dpkg -r removed them all"
