#!/usr/bin/env bash
# The tray icon on Xfce's panel, which shows it as a StatusNotifierItem: a left click pauses
# (crossed-out picture, no palette at the edge) and resumes, a middle click does nothing, and a
# right click gives notice and ends the program, with no menu of the panel's on the screen.
#
# tray_xfce.sh MOKORIE starts Xvfb, then runs itself again under a session bus of its own, in a
# process group of its own, where xfwm4, xfce4-panel and the program meet; it stops the group
# and the server when that run ends.

source "$(dirname "$0")/xfce_session.sh"
xfce_session "$0" "$@"

source "$(dirname "$0")/lib.sh"

# Shown windows of the panel and of its plugins' processes: a menu of either is one more.
panel_windows() {
    local p n=0
    for p in "$PANEL_PID" $(pgrep -P "$PANEL_PID"); do
        n=$((n + $(xdotool search --all --onlyvisible --pid "$p" 2>/dev/null | wc -l)))
    done
    echo "$n"
}
panel_windows_are() { [ "$(panel_windows)" -eq "$1" ]; }
ended() { ! alive "$MOKORIE_PID"; }
no_box() { ! has_box; }
shows_at_edge() { xdotool mousemove 1200 300; poll_for 20 palette_visible; }
stays_away_at_edge() { xdotool mousemove 1200 300; sleep 0.5; palette_hidden; }

exit_by_notice() {
    local before; before=$(panel_windows)
    click_icon 3
    check "a right click opens the notice" wait_for "the program's box" 30 has_box
    check "no menu stays open beside it" poll_for 20 panel_windows_are "$before"
    answer_box
    check "the program ends after the notice" poll_for 20 ended
    local status=running
    ended && { wait "$MOKORIE_PID"; status=$?; }
    check "it ends with status 0" test "$status" = 0
    check "the panel's watcher holds no item of it afterwards" poll_for 20 no_item
    check "the icon is gone from the panel" poll_for 20 icon_gone
}

xfwm4 --compositor=off >"$E2E_TMP/xfwm4.log" 2>&1 &
E2E_PIDS+=($!)
poll_for 30 wm_ready || { echo "xfwm4 did not start"; cat "$E2E_TMP/xfwm4.log"; exit 1; }
xfce4-panel >"$E2E_TMP/panel.log" 2>&1 &
PANEL_PID=$!
E2E_PIDS+=("$PANEL_PID")
poll_for 30 host_ready || { echo "the panel's tray did not start"; cat "$E2E_TMP/panel.log"; exit 1; }

prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"

start_program "$prog"
check "the program registers one item with the panel" poll_for 20 one_item
check "the panel shows the running picture" poll_for 20 is_running_picture
check "with the running tip" tip_is "顔文字もこりえ動作中"
find_palette

click_icon 1
check "a left click shows the paused picture" poll_for 20 is_paused_picture
check "with the paused tip" poll_for 20 tip_is "顔文字もこりえ一時停止中"
check "still one item" one_item
check "paused: the palette does not show at the edge" stays_away_at_edge

click_icon 1
check "a second left click restores the running picture" poll_for 20 is_running_picture
check "and the running tip" poll_for 20 tip_is "顔文字もこりえ動作中"
check "resumed: the palette shows at the edge" shows_at_edge
xdotool mousemove 600 300
sleep 0.3

click_icon 2
sleep 0.5
check "a middle click changes nothing" is_running_picture
check "and opens no box" no_box
exit_by_notice

# The same exit while paused, from the item that pausing put in the panel.
start_program "$prog"
check "started again" poll_for 20 is_running_picture
find_palette
click_icon 1
check "paused again" poll_for 20 is_paused_picture
exit_by_notice
finish
