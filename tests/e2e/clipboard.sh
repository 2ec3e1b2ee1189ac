#!/usr/bin/env bash
# The clipboard a paste leaves: served to every request whatever its time (an input method's
# GTK module hands on a stale one), while the program waits, is paused or is busy; large entries
# by INCR; given up when another program takes the clipboard.
source "$(dirname "$0")/lib.sh"
ASK="${2:?usage: clipboard.sh MOKORIE ASK_SELECTION}"
desk_start 96 || exit 1
entry='（´・ω・｀）ｶﾞ～'
big=$(python3 -c 'print("（・∀・）" * 40000)') # 600 KB of UTF-8: more than one request carries
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$prog" a.dic "${lines[@]}"
dictionary "$prog" b.dic "$big"
mv "$prog/顔文字辞書/b.dic" "$prog/big.dic"
start_field target
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3

ask() { "$ASK" "$@"; }

paste_once
# A request older than the ownership, as GTK under fcitx5 makes it: ICCCM would let the owner
# refuse it, and refusing loses the paste.
for t in UTF8_STRING 'text/plain;charset=utf-8' text/plain TEXT; do
    check "$t is served to a request with a stale time" test "$(ask CLIPBOARD "$t" 1)" = "$entry"
    check "$t is served to a request at CurrentTime" test "$(ask CLIPBOARD "$t" 0)" = "$entry"
done
targets=$(ask CLIPBOARD TARGETS 1 | od -An -tu4 -v | wc -w)
check "TARGETS lists seven targets" test "$targets" -eq 7
check "STRING holds what Latin-1 can, the rest as ?" test "$(ask CLIPBOARD STRING 1)" = "$(printf '?\264????????')"
check "a target nobody offers is refused" bash -c '"$0" CLIPBOARD image/png 1; [ $? -eq 1 ]' "$ASK"
check "PRIMARY is left to its owner for a field" bash -c '"$0" PRIMARY UTF8_STRING 0; [ $? -eq 1 ]' "$ASK"
check "the field took the paste" test "$(field_text)" = "$entry"

# No tick runs while paused: the clipboard is served all the same.
read -r px py pw ph <<<"$(geometry_of "$(xdotool search --name '^panel$' | head -1)")"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
sleep 0.5
check "paused, the entry is still served" test "$(ask CLIPBOARD UTF8_STRING 1)" = "$entry"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
sleep 0.5

# Another owner takes the clipboard: from then on its text is what a paste gets, until the
# next click.
printf 'theirs' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
E2E_PIDS+=($!)
check "another program's copy takes the clipboard" poll_for 20 bash -c '[ "$("$0" CLIPBOARD UTF8_STRING 0)" = theirs ]' "$ASK"
start_field again
paste_once
check "the next click takes it back" test "$(ask CLIPBOARD UTF8_STRING 1)" = "$entry"
field_text >/dev/null

# A large entry goes out in INCR pieces, whole, to our requestor and to xclip's.
kill "$MOKORIE_PID"; wait "$MOKORIE_PID" 2>/dev/null
rm "$prog/顔文字辞書/a.dic"; mv "$prog/big.dic" "$prog/顔文字辞書/b.dic"
wait_for "the tray without the program's icon" 30 icons_docked 2
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
find_palette
sleep 0.3
start_field large
xdotool mousemove 1200 100
poll_for 20 palette_visible
# The list's first row, under the chooser.
read -r x y w h <<<"$(geometry_of "$PALETTE_ID")"
xdotool mousemove $((x + w / 2)) $((y + 26)) click 1
poll_for 20 palette_hidden
xdotool mousemove 600 300
got=$(ask CLIPBOARD UTF8_STRING 1)
check "a 600 KB entry arrives whole by INCR (${#got} characters)" test "$got" = "$big"
check "and whole to xclip" test "$(timeout 10 xclip -selection clipboard -o -t UTF8_STRING)" = "$big"
check "the program still runs" alive "$MOKORIE_PID"
finish
