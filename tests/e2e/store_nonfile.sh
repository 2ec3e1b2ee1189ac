#!/usr/bin/env bash
# Dictionaries that turned into something else after the start: a FIFO and a sparse file of
# 2 GB, each chosen in the chooser. Each answers with its message at once (a program blocked in
# open() or reading gigabytes would show none), and the program goes on showing and hiding.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
dictionary "$prog" b.dic "(--)"
dictionary "$prog" c.dic "(**)"
folder="$prog/顔文字辞書"
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_in_tray 1
sleep 0.3
# Found here, in this shell, before any box: a search once a box is up may find the box first.
find_palette
pal=$PALETTE_ID

# Listed at the start as files; now no longer ones.
rm "$folder/b.dic" && mkfifo "$folder/b.dic"
rm "$folder/c.dic" && truncate -s 2G "$folder/c.dic"

show() { xdotool mousemove 1200 300; poll_for 20 palette_visible; }
leave() { xdotool mousemove 600 300; poll_for 20 palette_hidden; }
# The next dictionary in the chooser, with the arrow key in its edit field.
choose_next() {
    show || return 1
    local px py
    read -r px py _ _ <<<"$(geometry_of "$pal")"
    xdotool mousemove $((px + 40)) $((py + 10)) click 1
    sleep 0.2
    xdotool key Down
}

for what in "the FIFO" "the 2 GB file"; do
    if ! choose_next; then
        fail "$what: the palette shows"
        continue
    fi
    t0=$(now_ms)
    check "$what: a message comes" wait_for "the program's box" 30 has_box || continue
    echo "$what: the message after $(( $(now_ms) - t0 )) ms"
    check "$what: the message is answered" answer_box
    check "$what: the program runs on" alive "$MOKORIE_PID"
    check "$what: the palette hides when the pointer leaves" leave
done
rss=$(awk '/VmHWM/ {print $2}' "/proc/$MOKORIE_PID/status" 2>/dev/null)
echo "peak resident memory: ${rss:-?} kB"
check "the 2 GB file was never read (peak below 200 MB)" test "${rss:-0}" -gt 0 -a "${rss:-0}" -lt 204800
check "the FIFO is still a FIFO, the sparse file as large" bash -c "[ -p '$folder/b.dic' ] && [ \$(stat -c %s '$folder/c.dic') -eq \$((2 << 30)) ]"
check "the palette still shows" show
leave
finish
