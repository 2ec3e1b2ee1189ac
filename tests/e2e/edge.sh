#!/usr/bin/env bash
# The palette at the right edge: shown within a tick of the pointer arriving, above other
# windows without taking the focus from them, flush with the edge over the work area less one caption, hidden when it leaves.
# With an argument of 144 after the program, the desk runs at that Xft.dpi.
source "$(dirname "$0")/lib.sh"
dpi="${2:-96}"
desk_start "$dpi" || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
start_field below
timeout 20 xdotool windowmove --sync "$FIELD_ID" 1000 200
caption=$(xprop -id "$FIELD_ID" _NET_FRAME_EXTENTS | awk -F'[=,]' '{print $4+0}')
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
find_palette
sleep 0.3

if [ "$dpi" = 144 ]; then width=200; else width=133; fi
left=$((1280 - width))
xdotool mousemove $((left - 1)) 300
sleep 0.4
check "one column left of the strip shows nothing" palette_hidden

# How soon is the bench's to measure; here only that it shows, with no further motion.
xdotool mousemove "$left" 300
check "the strip's left column shows the palette" wait_ms 20000 palette_visible

id=$PALETTE_ID
read -r x y w h <<<"$(geometry_of "$id")"
echo "palette at $x,$y ${w}x$h; caption $caption"
check "flush with the right edge" test $((x + w)) -eq 1280
check "as wide as the strip" test "$w" -eq "$width"
check "one caption below the work area's top" test "$y" -eq "$caption"
check "down to the work area's bottom" test $((y + h)) -eq 776
# No window manager handles the palette; it is raised above every other top-level window.
check "no window manager handles it" bash -c "xwininfo -id $id -all | grep -q 'Override Redirect State: yes'"
field_frame=$(xwininfo -id "$FIELD_ID" -tree | awk '/Parent window id/ {print $4}')
# xwininfo lists the root's children from the top of the stack down.
tops=$(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}')
pal_at=$(echo "$tops" | grep -n -i -x "$(printf '0x%x' "$id")" | cut -d: -f1)
field_at=$(echo "$tops" | grep -n -i -x "$field_frame" | cut -d: -f1)
check "stacked above the other program's window" test "${pal_at:-99}" -lt "${field_at:-0}"
check "the other program keeps the focus while it shows" test "$(xdotool getwindowfocus)" = "$FIELD_ID"

xdotool mousemove 500 300
check "leaving the strip hides it, with no further motion" wait_ms 20000 palette_hidden
check "the other program has the focus" wait_ms 20000 bash -c "[ \$(( \$(xprop -root _NET_ACTIVE_WINDOW | awk '{print \$NF}') )) -eq $FIELD_ID ]"
xdotool mousemove 1279 790
check "only x counts: over the tray, below the palette" wait_ms 20000 palette_visible
finish
