#!/usr/bin/env bash
# Takes the README's pictures under Xvfb: the viewer with a few tasks (docs/viewer.png) and the tray menu
# opened from a real tray icon (docs/tray-menu.png, trayer as the tray).
#   scripts/screenshots.sh [PROGRAM]   without PROGRAM, a Release build is made in build/release first
#   scripts/screenshots.sh --inside PROGRAM OUTPUT_FOLDER   the shots themselves, run inside the display
set -euo pipefail

if [[ "${1:-}" == "--inside" ]]; then
    program=$2 out=$3

    wait_until() {
        for _ in $(seq 1 100); do
            "$@" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "timed out: $*" >&2
        return 1
    }
    # Our shown window that bypasses the window manager: the tray's pop-up menu.
    shown_popup() {
        local window
        for window in $(xwininfo -root -children | awk '/\("zeliToDoSimple" "zeliToDoSimple"\)/ {print $1}'); do
            if xwininfo -id "$window" | grep -q "Override Redirect State: yes" \
                && xwininfo -id "$window" | grep -q "Map State: IsViewable"; then
                echo "$window"
                return 0
            fi
        done
        return 1
    }

    # The tray stands a little in from the right, so that the menu opens beside the icon, not over it.
    trayer --edge top --align right --margin 420 --widthtype request --height 28 --expand true \
        --transparent false --tint 0xd6d6d6 --SetDockType true &
    tray_host=$!
    "$program" "$HOME/Weekend.zeliToDoSimple" &
    app=$!
    trap 'kill "$app" "$tray_host" 2>/dev/null; wait' EXIT

    wait_until xdotool search --onlyvisible --name '^Weekend\.zeliToDoSimple$'
    viewer=$(xdotool search --onlyvisible --name '^Weekend\.zeliToDoSimple$' | head -n 1)
    panel=$(xdotool search --classname '^panel$' | head -n 1)
    wait_until bash -c "xwininfo -tree -id $panel | grep -q zeliToDoSimple"
    # Let the start-up notification fade and the window settle before the shot.
    sleep 6
    import -window "$viewer" "$out/viewer.png"

    icon=$(xwininfo -tree -id "$panel" | awk '/\("zeliToDoSimple" "zeliToDoSimple"\)/ {print $1; exit}')
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    # The viewer goes away first (a left click on the icon), then the menu opens from the icon's corner.
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 1
    xdotool mousemove $((X + 3)) $((Y + HEIGHT - 3)) click 3
    wait_until shown_popup
    sleep 1
    menu=$(shown_popup)
    eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/MENU_/')"
    # The tray's panel and the menu under it, with a margin.
    left=$((X - 12)) right=$((MENU_X + MENU_WIDTH + 20)) bottom=$((MENU_Y + MENU_HEIGHT + 20))
    import -window root -crop "$((right - left))x${bottom}+${left}+0" +repage "$out/tray-menu.png"
    xdotool key Escape
    exit 0
fi

cd "$(dirname "$0")/.."
scripts/install-deps.sh --screenshots
program=${1:-}
if [[ -z "$program" ]]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCHMARKS=OFF >/dev/null
    cmake --build build/release --target zeliToDoSimple
    program=build/release/src/app/zeliToDoSimple
fi
program=$(realpath "$program")

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" LANG=C.UTF-8
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS

# A small list: a few chores, two of them done, several priorities.
task() { # name title complete priority progress
    printf '[%s]\r\nTitle=%s\r\nComplete=%s\r\nNotes=\r\nProgress=%s\r\nPriority=%s\r\nAssociatedURL=http://\r\n\r\n' \
        "$1" "$2" "$3" "$5" "$4"
}
{
    printf '[Properties]\r\nTitle=Weekend\r\n\r\n'
    printf '[Viewer]\r\nLeft=420\r\nTop=240\r\nWidth=420\r\nHeight=250\r\nCol0=300\r\nCol1=90\r\n\r\n'
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E01}" "Call the plumber about the kitchen tap" 0 5 0
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E02}" "Buy milk, bread and coffee" 0 3 0
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E03}" "Send the quarterly report" 1 2 100
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E04}" "Book train tickets for May" 0 1 40
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E05}" "Renew the library card" 1 0 100
    task "{0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E06}" "Water the plants" 0 2 0
    printf '[Content]\r\nCount=6\r\n'
    for i in 1 2 3 4 5 6; do printf '%s={0B3E5A51-7C1D-4F7A-9E0B-1A2B3C4D5E0%s}\r\n' "$i" "$i"; done
} >"$home/Weekend.zeliToDoSimple"

mkdir -p docs
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" --inside "$program" "$PWD/docs"
echo "docs/viewer.png and docs/tray-menu.png written"
