#!/usr/bin/env bash
# No active RandR output (the screen's one output turned off, so the server lists no monitor):
# the palette stands at the X screen's right edge down to the work area's bottom, and every box
# (a drop's question, the exit notice) is mapped on the screen, beside the shown palette, and
# answers.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
# Xvfb turns the output off and then refuses the screen size xrandr asks for (BadValue); the
# screen keeps its size.
xrandr --output screen --off >/dev/null 2>&1
check "the server lists no monitor" bash -c 'xrandr --listmonitors | grep -q "^Monitors: 0"'
check "the screen keeps its size" bash -c '[ "$(xdpyinfo | awk "/dimensions:/ {print \$2}")" = 1280x800 ]'

prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"
file="$prog/顔文字辞書/a.dic"
start_program "$prog"
check "the icon docks" wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
find_palette

xdotool mousemove 1275 300
check "the palette shows at the edge" poll_for 20 palette_visible
read -r x y w h <<<"$(geometry_of "$PALETTE_ID")"
echo "palette at $x,$y ${w}x$h"
check "the palette is flush with the screen's right edge" test $((x + w)) -eq 1280
check "the palette is one caption below the top" test "$y" -eq 18
check "the palette reaches the work area's bottom" test $((y + h)) -eq 776

# box_fits WHAT: the program's box is mapped, on the screen, and left of the shown palette.
box_fits() {
    local b bx by bw bh
    b=$(box_id) && [ -n "$b" ] || return 1
    read -r bx by bw bh <<<"$(geometry_of "$b")"
    echo "$1: box at $bx,$by ${bw}x$bh"
    [ "$bw" -gt 20 ] && [ "$bh" -gt 20 ] && [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] &&
        [ $((by + bh)) -le 800 ] && [ $((bx + bw)) -le "$x" ]
}

start_source text:12
bytes_before=$(stat -c %s "$file")
read -r sx sy sw sh <<<"$(geometry_of "$SOURCE_ID")"
drag $((sx + sw / 2)) $((sy + sh / 2)) 1200 400
check "a drop's question is on the screen" poll_for 20 box_fits "question"
answer_box
check "the answered drop lands in the file" poll_for 20 bash -c "[ \$(stat -c %s '$file') -eq $((bytes_before + 12 + 2)) ]"
stop_source
xdotool mousemove 300 200
check "the palette goes when the pointer leaves" poll_for 20 palette_hidden

read -r px py pw ph <<<"$(xwininfo -name panel | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 3
check "the exit notice is on the screen" poll_for 20 box_fits "notice"
answer_box
check "the program ends after the notice" poll_for 20 bash -c "! kill -0 $MOKORIE_PID 2>/dev/null"
status=running
alive "$MOKORIE_PID" || { wait "$MOKORIE_PID"; status=$?; }
check "it ends with status 0" test "$status" = 0
finish
