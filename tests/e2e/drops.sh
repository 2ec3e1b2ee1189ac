#!/usr/bin/env bash
# Drops from a source of our own: a file or a page without text adds nothing and the source is
# told so; megabytes of text ask at once with a box that fits, and land whole in the file.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
file="$prog/顔文字辞書/a.dic"
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
# Found here, in this shell, before any box: a search once a box is up may find the box first.
find_palette
pal=$PALETTE_ID

drag_in() { read -r sx sy sw sh <<<"$(geometry_of "$SOURCE_ID")"; drag $((sx + sw / 2)) $((sy + sh / 2)) 1200 400; }

for kind in uri html; do
    before=$(od -An -tx1 -v "$file" | tr -d ' \n')
    start_source "$kind"
    drag_in
    check "$kind: the source is told the drop was refused" poll_for 20 grep -qx refused "$SOURCE_OUT"
    sleep 0.5
    check "$kind: no question" bash -c '! xdotool search --all --pid '"$MOKORIE_PID"' --onlyvisible --name "^顔文字もこりえ$" 2>/dev/null | grep -vx '"$pal"' | grep -q .'
    check "$kind: the file is as it was" test "$(od -An -tx1 -v "$file" | tr -d ' \n')" = "$before"
    stop_source
    xdotool mousemove 300 200; poll_for 20 palette_hidden
done

size=2000000
bytes_before=$(stat -c %s "$file")
start_source "text:$size"
t0=$(now_ms)
drag_in
check "megabytes: the question comes" wait_for "the program's box" 30 has_box
echo "question after $(( $(now_ms) - t0 )) ms from the start of the drag"
read -r bx by bw bh <<<"$(geometry_of "$(box_id)")"
echo "box at $bx,$by ${bw}x$bh"
check "megabytes: the box fits on the screen" bash -c "[ $bx -ge 0 ] && [ $by -ge 0 ] && [ $((bx + bw)) -le 1280 ] && [ $((by + bh)) -le 800 ]"
answer_box
check "megabytes: the file gains all of it" poll_for 20 bash -c "[ \$(stat -c %s '$file') -eq $((bytes_before + size + 2)) ]"
stop_source
check "the program runs on" alive "$MOKORIE_PID"
finish
