#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for the viewer window, ends it with SIGTERM and checks that
# the close stored the settings and the list.
#   smoke_xvfb.sh PROGRAM            sets up a fresh home and a virtual display, then runs the check
#   smoke_xvfb.sh --inside PROGRAM   the check itself, run inside the display
set -euo pipefail

if [[ "$1" == "--inside" ]]; then
    "$2" &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --name '^Wrenlow\.zeliToDo$' >/dev/null 2>&1; then
            kill -TERM "$pid"
            wait "$pid"
            exit $?
        fi
        sleep 0.1
    done
    kill -KILL "$pid"
    echo "the viewer window did not appear" >&2
    exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data"
unset QT_QPA_PLATFORM

xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$0" --inside "$1"

grep -q "LastFile=$home/data/zeliToDoSimple/Wrenlow.zeliToDo" "$home/data/zeliToDoSimple/Wrenlow.cfg"
grep -q "\[Content\]" "$home/data/zeliToDoSimple/Wrenlow.zeliToDo"
echo "viewer appeared; SIGTERM closed the program and stored the settings and the list"
