#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for the viewer window, ends it with SIGTERM and checks that
# the close stored the settings and the list.
set -euo pipefail
program="$1"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data"
unset QT_QPA_PLATFORM

run_in_display() {
    "$program" &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --name '^Wrenlow\.zeliToDo$' >/dev/null 2>&1; then
            kill -TERM "$pid"
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    echo "the viewer window did not appear" >&2
    return 1
}
export -f run_in_display
export program

xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c run_in_display

settings="$home/data/zeliToDoSimple/Wrenlow.cfg"
grep -q "LastFile=$home/data/zeliToDoSimple/Wrenlow.zeliToDo" "$settings"
grep -q "\[Content\]" "$home/data/zeliToDoSimple/Wrenlow.zeliToDo"
echo "viewer appeared; SIGTERM closed the program and stored the settings and the list"
