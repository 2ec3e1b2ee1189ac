#!/usr/bin/env bash
# A screen that changes under the running program: after a new size or new monitors, the next
# showing stands flush with the right edge, on the monitor there, down to its share of the work
# area less one caption; the strip moves with it.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
find_palette
sleep 0.3
caption=18 # no window in front at start: the default title bar at 96 dpi

work_bottom() { xprop -root _NET_WORKAREA | awk -F'[=,]' '{print $3 + $5}'; }
show_at() { # x: shows the palette with the pointer there, prints its geometry
    xdotool mousemove "$1" 300
    poll_for 20 palette_visible || return 1
    geometry_of "$(palette_id)"
}
leave() { xdotool mousemove 20 300; poll_for 20 palette_hidden; }

# expect WHAT RIGHT TOP BOTTOM WIDTH: the palette's geometry against the edges it must meet.
expect() {
    local what="$1" right="$2" top="$3" bottom="$4" w="$5" x y pw ph
    read -r x y pw ph <<<"$(show_at $((right - 2)))"
    echo "$what: palette at $x,$y ${pw}x$ph"
    check "$what: flush with the right edge" test $((x + pw)) -eq "$right"
    check "$what: as wide as the strip" test "$pw" -eq "$w"
    check "$what: one caption below the top" test "$y" -eq "$top"
    check "$what: down to the work area's bottom" test $((y + ph)) -eq "$bottom"
    leave
}

expect "at start" 1280 "$caption" 776 133

# A smaller screen while the palette waits; Xvfb may answer BadValue and still apply it.
xrandr --fb 1024x768 >/dev/null 2>&1
screen_is() { [ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = "$1" ]; }
workarea_width_is() { [ "$(xprop -root _NET_WORKAREA | awk -F'[=,]' '{print $4 + 0}')" = "$1" ]; }
wait_for "the screen at 1024x768" 20 screen_is 1024x768
wait_for "a work area 1024 wide" 20 workarea_width_is 1024
expect "smaller screen" 1024 "$caption" "$(work_bottom)" 133
xdotool mousemove 889 300; sleep 0.4 # one column left of the new strip
check "left of the new strip shows nothing" palette_hidden

# Back to full size while the palette is shown: it keeps its place until it is shown again.
xdotool mousemove 1020 300
poll_for 20 palette_visible
xrandr --fb 1280x800 >/dev/null 2>&1
wait_for "a work area 1280 wide" 20 workarea_width_is 1280
leave
expect "full size again" 1280 "$caption" 776 133

# Two monitors side by side; the palette stands on the right one, within its share.
xrandr --setmonitor L 800/200x800/200+0+0 none >/dev/null 2>&1
xrandr --setmonitor R 480/120x500/125+800+0 none >/dev/null 2>&1
wait_for "two monitors" 20 bash -c 'xrandr --listmonitors | grep -q "Monitors: 2"'
expect "right monitor shorter" 1280 "$caption" 500 133
xrandr --delmonitor L >/dev/null 2>&1
xrandr --delmonitor R >/dev/null 2>&1
xrandr --setmonitor L 800/200x500/125+0+0 none >/dev/null 2>&1
xrandr --setmonitor R 480/120x800/200+800+0 none >/dev/null 2>&1
wait_for "the taller right monitor" 20 bash -c 'xrandr --listmonitors | grep -q "R 480"'
expect "right monitor taller" 1280 "$caption" 776 133
check "nothing was printed" bash -c "! grep -v 'XDG_RUNTIME_DIR' '$E2E_TMP/mokorie.log' | grep -q ."
finish
