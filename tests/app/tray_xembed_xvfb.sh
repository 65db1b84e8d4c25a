#!/usr/bin/env bash
# Runs the real program beside a real XEmbed tray host (trayer) under Xvfb and checks that the tray icon is
# embedded in the tray and that real pointer clicks reach it: the left click hides and shows the viewer,
# the right click opens the tray menu, whose Exit ends the program with the viewer still shown.
#   tray_xembed_xvfb.sh PROGRAM            sets up a fresh home and a virtual display, then runs the check
#   tray_xembed_xvfb.sh --inside PROGRAM   the check itself, run inside the display
set -euo pipefail

if [[ "$1" != "--inside" ]]; then
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    export HOME="$home" XDG_DATA_HOME="$home/data"
    # Without a session bus Qt docks its icon through XEmbed, which is what this test is about.
    unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$0" --inside "$1"
    exit
fi

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Runs the command until it succeeds, for up to ten seconds.
wait_until() {
    for _ in $(seq 1 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

viewable() {
    xwininfo -id "$1" | grep -q "Map State: IsViewable"
}

hidden() {
    ! viewable "$1"
}

# Our shown top-level windows that bypass the window manager, as the tray's pop-up menu does.
shown_menus() {
    local window
    for window in $(xwininfo -root -children | awk '/("zeliToDoSimple" "zeliToDoSimple")/ {print $1}'); do
        xwininfo -id "$window" | grep -q "Override Redirect State: yes" && viewable "$window" && echo "$window"
    done
    return 0
}

menu_shown() {
    [[ -n "$(shown_menus)" ]]
}

trayer --edge top --align right --widthtype request --height 32 --expand true --transparent false \
    --SetDockType true &
tray_host=$!
program=
trap 'kill "$tray_host" ${program:+"$program"} 2>/dev/null || true' EXIT
wait_until xdotool search --classname '^panel$' || fail "trayer did not start"
panel=$(xdotool search --classname '^panel$' | head -n 1)

"$2" &
program=$!
wait_until xdotool search --onlyvisible --name '^Wrenlow\.zeliToDo$' || fail "the viewer did not appear"
viewer=$(xdotool search --onlyvisible --name '^Wrenlow\.zeliToDo$' | head -n 1)

# The icon is embedded when our window has become a descendant of the tray's panel.
docked_icon() {
    xwininfo -tree -id "$panel" | grep -o '0x[0-9a-f]* "[^"]*": ("zeliToDoSimple" "zeliToDoSimple")' | cut -d' ' -f1
}
wait_until test -n "$(docked_icon)" || fail "the tray icon was not embedded in the tray"
icon=$(docked_icon)
echo "tray icon $icon is embedded in the tray's panel $panel"

eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))

xdotool click 1
wait_until hidden "$viewer" || fail "a left click on the tray icon did not hide the viewer"
# A second press within the double-click time would be a double click, not a click.
sleep 1
xdotool click 1
wait_until viewable "$viewer" || fail "a second left click on the tray icon did not show the viewer"
echo "left clicks on the tray icon hid and showed the viewer"

xdotool click 3
wait_until menu_shown || fail "a right click on the tray icon did not open the tray menu"
echo "a right click on the tray icon opened the tray menu"

xdotool key x
for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "Exit in the tray menu did not end the program"
wait "$program" || fail "the program ended with status $?"
program=
grep -q "^LastFile=" "$XDG_DATA_HOME/zeliToDoSimple/Wrenlow.cfg" || fail "Exit did not store the settings"
grep -q "^Visible=1" "$XDG_DATA_HOME/zeliToDoSimple/Wrenlow.zeliToDo" || fail "Exit did not keep the viewer shown"
echo "Exit in the tray menu ended the program and stored the settings and the shown viewer"
