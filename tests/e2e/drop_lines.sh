#!/usr/bin/env bash
# A drop of two lines (CR LF, an empty line, LF) asks once and becomes two entries in the file
# and two rows in the list; a drop declined with Escape, or by closing its box, adds nothing.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"
file="$prog/顔文字辞書/a.dic"
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
# Found here, before any box: a search once a box is up may find the box first.
find_palette

drag_in() { read -r sx sy sw sh <<<"$(geometry_of "$SOURCE_ID")"; drag $((sx + sw / 2)) $((sy + sh / 2)) 1200 400; }
file_hex() { od -An -tx1 -v "$file" | tr -d ' \n'; }
hex_of() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -tx1 -v | tr -d ' \n'; }

# The first and last scan lines with ink in the list, below the chooser, from the palette's
# top: rows of kaomoji touch, so the rows are told by their extent.
LIST_TOP=22 # below the chooser
ink_extent() {
    read -r px py pw ph <<<"$(geometry_of "$PALETTE_ID")"
    import -window root -crop "${pw}x$((ph - LIST_TOP))+$px+$((py + LIST_TOP))" -depth 8 gray:- 2>/dev/null |
        /usr/bin/python3 -c '
import sys
w = int(sys.argv[1]); top = int(sys.argv[2]); data = sys.stdin.buffer.read()
rows = [data[i:i + w] for i in range(0, len(data) - w + 1, w)]
ink = [i for i, r in enumerate(rows) if any(p < 128 for p in r)]
print(top + ink[0], top + ink[-1]) if ink else print("none")' "$pw" "$LIST_TOP"
}

xdotool mousemove 1200 400
check "the palette shows" poll_for 20 palette_visible
sleep 0.3
read -r one_top one_bottom <<<"$(ink_extent)"
xdotool mousemove 300 200
poll_for 20 palette_hidden
before=$(file_hex)
start_source given $'(^_^)v\r\n\r\n(＾ω＾)\n'
drag_in
check "two lines: one question" wait_for "the program's box" 30 has_box
answer_box
expected="$before$(hex_of '(^_^)v')0d0a$(hex_of '(＾ω＾)')0d0a"
check "two lines: the file gains two entries" poll_for 20 bash -c '[ "$(od -An -tx1 -v "$1" | tr -d " \n")" = "$2" ]' _ "$file" "$expected"
stop_source
check "two lines: the palette is still shown" palette_visible
sleep 0.5
read -r three_top three_bottom <<<"$(ink_extent)"
echo "ink: one row $one_top..$one_bottom, after the drop $three_top..$three_bottom"
# Each row at least as high as the one row's ink: three rows reach at least twice further.
check "two lines: the list grows by two rows" test "$three_top" = "$one_top" -a \
    $((three_bottom - three_top)) -ge $((3 * (one_bottom - one_top) )) 2>/dev/null
# Declined: Escape, then the window manager's close.
for how in Escape alt+F4; do
    before=$(file_hex)
    start_source given "(-_-)zzz"
    drag_in
    check "$how: the question comes" wait_for "the program's box" 30 has_box
    b=$(box_id)
    focus_to "$b"
    xdotool key "$how"
    check "$how: the box goes" poll_for 20 bash -c "! xwininfo -id $b 2>/dev/null | grep -q IsViewable"
    sleep 0.5
    check "$how: the file is as it was" test "$(file_hex)" = "$before"
    check "$how: the list is as it was" test "$(ink_extent)" = "$three_top $three_bottom"
    stop_source
done
# The third row, clicked in the screen's last pixel column, pastes the second dropped line: the
# list holds the file's entries in its order, and its rows reach the edge.
read -r px py pw ph <<<"$(geometry_of "$PALETTE_ID")"
pitch=$(( (three_bottom - three_top + 1) / 3 ))
xdotool mousemove $((px + pw - 1)) $((py + three_top + pitch * 5 / 2))
sleep 0.3
xdotool click 1
check "the last column: the palette goes" poll_for 20 palette_hidden
check "the last column: the third row is pasted" poll_for 20 bash -c '[ "$(xclip -selection clipboard -o 2>/dev/null)" = "(＾ω＾)" ]'
check "no second box" bash -c '! xdotool search --all --pid '"$MOKORIE_PID"' --onlyvisible --name "^顔文字もこりえ$" 2>/dev/null | grep -vx '"$PALETTE_ID"' | grep -q .'
check "the program runs on" alive "$MOKORIE_PID"
finish
