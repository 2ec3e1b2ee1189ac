#!/usr/bin/env bash
# The tray icon survives its host: Xfce's panel quits (`xfce4-panel -q`) and starts again, with
# the program running, and with a toggle while it was away; each time the new panel shows the
# current picture and tip, its clicks work, and the watcher holds one item of the program's.
#
# tray_host.sh MOKORIE starts Xvfb, then runs itself again under a session bus of its own, in a
# process group of its own, where xfwm4, xfce4-panel and the program meet; it stops the group
# and the server when that run ends.

source "$(dirname "$0")/xfce_session.sh"
xfce_session "$0" "$@"

source "$(dirname "$0")/lib.sh"

no_watcher() { ! gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true; }
# The program's items on the bus, whether a watcher lists them or not.
items_on_bus() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -o "org\.kde\.StatusNotifierItem-$MOKORIE_PID-[0-9]*"
}
ended() { ! alive "$MOKORIE_PID"; }
shows_at_edge() { xdotool mousemove 1200 300; poll_for 20 palette_visible; }
stays_away_at_edge() { xdotool mousemove 1200 300; sleep 0.5; palette_hidden; }
leave_edge() { xdotool mousemove 600 300; poll_for 20 palette_hidden; }

PANEL_PID=""
panel_start() {
    xfce4-panel >>"$E2E_TMP/panel.log" 2>&1 &
    PANEL_PID=$!
    E2E_PIDS+=("$PANEL_PID")
    poll_for 30 host_ready || { echo "the panel's tray did not start"; cat "$E2E_TMP/panel.log"; return 1; }
}
panel_quit() {
    xfce4-panel -q >>"$E2E_TMP/panel.log" 2>&1
    poll_for 20 bash -c "! kill -0 $PANEL_PID 2>/dev/null" || return 1
    wait "$PANEL_PID" 2>/dev/null
    poll_for 20 no_watcher
}

xfwm4 --compositor=off >"$E2E_TMP/xfwm4.log" 2>&1 &
E2E_PIDS+=($!)
poll_for 30 wm_ready || { echo "xfwm4 did not start"; cat "$E2E_TMP/xfwm4.log"; exit 1; }
panel_start || exit 1

prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"
start_program "$prog"
check "the program registers one item with the panel" poll_for 20 one_item
check "the panel shows the running picture" poll_for 20 is_running_picture
find_palette

# Running: the panel goes and comes back.
check "the panel quits" panel_quit
check "the program runs on without a panel" alive "$MOKORIE_PID"
check "its item stays on the bus for the next watcher" test "$(items_on_bus | wc -l)" -eq 1
panel_start || exit 1
check "running: the new panel's watcher holds one item" poll_for 20 one_item
check "running: the new panel shows the running picture" poll_for 20 is_running_picture
check "running: with the running tip" tip_is "顔文字もこりえ動作中"
click_icon 1
check "running: a left click on it pauses" poll_for 20 is_paused_picture
check "running: the palette stays away at the edge" stays_away_at_edge
check "running: still one item" one_item

# Paused, and resumed while the panel is away (as a host would click the item).
check "the panel quits again" panel_quit
gdbus call --session --dest "$(items_on_bus | head -1)" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 5 5 >/dev/null 2>&1
check "a left click while the panel is away resumes: the palette shows at the edge" shows_at_edge
leave_edge
panel_start || exit 1
check "after a toggle: the new panel's watcher holds one item" poll_for 20 one_item
check "after a toggle: the new panel shows the running picture" poll_for 20 is_running_picture
check "after a toggle: with the running tip" tip_is "顔文字もこりえ動作中"
check "after a toggle: one item of the program's on the bus" test "$(items_on_bus | wc -l)" -eq 1
click_icon 1
check "after a toggle: a left click pauses" poll_for 20 is_paused_picture
click_icon 1
check "after a toggle: another resumes" poll_for 20 is_running_picture
check "after a toggle: the palette shows at the edge" shows_at_edge
leave_edge

click_icon 3
check "a right click opens the notice" wait_for "the program's box" 30 has_box
answer_box
check "the program ends after the notice" poll_for 20 ended
status=running
ended && { wait "$MOKORIE_PID"; status=$?; }
check "it ends with status 0" test "$status" = 0
check "the panel's watcher holds no item of it afterwards" poll_for 20 no_item
finish
