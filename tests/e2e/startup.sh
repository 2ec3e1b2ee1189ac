#!/usr/bin/env bash
# Start-up on a real desk: the running icon docks, no palette shows, the focus comes back,
# a second copy adds nothing, and a killed copy does not block the next start.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
check "the empty tray is 2 px wide" wait_for "the tray without the program's icon" 30 icons_docked 2

prog=$(program_folder)
dictionary "$prog" 基本.dic "(・ω・)" "(^_^)"
start_field before
before=$(active_window)
start_program "$prog"
check "the running icon docks" wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
check "no palette is mapped" palette_hidden
check "the window active before is active again" test "$(as_decimal "$(active_window)")" = "$(as_decimal "$before")"
tip_pixels=$(import -window root -crop 22x22+1257+777 -depth 8 rgb:- | od -An -tu1 -v | tr -s ' ' '\n' | grep -c '^255$')
check "the docked icon shows red" test "$tip_pixels" -gt 20

"$prog/mokorie" >"$E2E_TMP/second.log" 2>&1 &
second=$!
E2E_PIDS+=("$second")
check "a second copy ends at once" poll_for 20 bash -c "! kill -0 $second 2>/dev/null"
wait "$second"; status=$?
check "a second copy ends without error" test "$status" -eq 0
check "a second copy shows no message" test -z "$(xdotool search --all --pid "$second" 2>/dev/null)"
sleep 0.3
check "the tray still holds one icon" icons_docked 24
check "the first copy runs on" alive "$MOKORIE_PID"

kill -KILL "$MOKORIE_PID"; wait "$MOKORIE_PID" 2>/dev/null
check "the killed copy's icon goes" wait_for "the tray without the program's icon" 30 icons_docked 2
start_program "$prog"
check "a copy started after a kill runs" wait_for "the program's icon in the tray" 30 icons_docked 24
finish
