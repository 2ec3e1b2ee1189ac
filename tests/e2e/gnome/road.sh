#!/usr/bin/env bash
# The palette in GNOME's Wayland session, on headless GNOME Shell with XWayland and our Shell
# extension: it appears over a fullscreen native GTK 4 window when the pointer reaches the right
# edge and goes when the pointer leaves; left clicks commit the entry through IBus into the
# native GTK 4 field and into foot, none lost; a right click pastes nothing; a drop from a
# native window lands in the dictionary byte for byte; after a dictionary is chosen, its entry
# lands; 300 flicks to the edge and away never leave it shown.
source "$(dirname "$0")/lib.sh"
ROUNDS=${ROUNDS:-20}
FLICKS=${FLICKS:-300}
entry='（´・ω・｀）'

gnome_start extension
# GNOME's daemon runs its emoji extension, which holds the name the commit borrows; a user
# without it (as here, once it is stopped) gets the commit.
wait_ms 20000 ibus_has_owner "$EMOJI_EXTENSION" || never "IBus's emoji extension on its name"
emoji_pid=$(emoji_extension_pid) || never "the emoji extension's process"
kill "$emoji_pid"
emoji_free() { ! ibus_has_owner "$EMOJI_EXTENSION"; }
check "the emoji extension's name is free" wait_ms "$GNOME_BOUND_MS" emoji_free

prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$prog" a.dic "${lines[@]}"
chosen='(ﾉ´ヮ`)ﾉ'
other=(); for i in $(seq 30); do other+=("$chosen"); done
dictionary "$prog" b.dic "${other[@]}"
field="$E2E_TMP/gtk4.txt"
start_gtk4 "$field" fullscreen
check "the GTK 4 field has an input context of the daemon's" wait_ms "$GNOME_BOUND_MS" field_context
point 640 400
start_gnome_program "$prog"

check "the palette is hidden at the start" palette_hidden
point 1279 400
check "the palette appears over the fullscreen native window at the right edge" wait_ms "$GNOME_BOUND_MS" palette_visible
point 700 400
check "the palette goes when the pointer leaves over the native window" wait_ms "$GNOME_BOUND_MS" palette_hidden

paste_gnome() { # button
    point 1279 "$((300 + RANDOM % 200))"
    wait_ms "$GNOME_BOUND_MS" palette_visible || return 1
    point 1220 300
    ri "press $1" "release $1"
    wait_ms "$GNOME_BOUND_MS" palette_hidden || return 1
    point 600 300
}
count_in() { /usr/bin/python3 -c 'import sys; print(open(sys.argv[1], encoding="utf-8").read().count(sys.argv[2]))' "$1" "$entry"; }
holds() { [ "$(count_in "$1")" -ge "$2" ]; } # file count
# A hand clicks again once it has seen the last entry arrive. mutter 43 sends a second
# commit_string before the done of the first when both reach it in one turn of its loop (a
# shell busy for longer than the gap between two clicks), and text-input keeps the last alone.
pastes_into() { # file what
    local i
    for i in $(seq "$ROUNDS"); do
        paste_gnome 1 || fail "$2: round $i, the palette"
        wait_ms "$GNOME_BOUND_MS" holds "$1" "$i" || fail "$2: round $i, the entry never arrived"
    done
}
repeat() { local s="" i; for i in $(seq "$1"); do s+="$2"; done; printf '%s' "$s"; }

pastes_into "$field" "GTK 4"
sleep 0.5
check "the GTK 4 field holds each entry once" test "$(cat "$field")" = "$(repeat "$ROUNDS" "$entry")" ||
    echo "got: $(cat "$field")"

paste_gnome 3 || fail "right click: the palette"
sleep 0.5
check "a right click pasted nothing" test "$(count_in "$field")" -eq "$ROUNDS"

# foot, a native terminal: every byte reaches cat as it comes.
term="$E2E_TMP/foot.out"
foot -T foot-cat sh -c "stty raw -echo; cat > '$term'" >"$E2E_TMP/foot.log" 2>&1 &
E2E_PIDS+=($!)
wait_ms "$GNOME_BOUND_MS" test -e "$term" || never "cat in foot"
check "foot has an input context of the daemon's" wait_ms "$GNOME_BOUND_MS" field_context
pastes_into "$term" foot
expected=$(repeat "$ROUNDS" "$entry")
wait_ms "$GNOME_BOUND_MS" bash -c '[ "$(wc -c <"$1")" -ge "$2" ]' _ "$term" "$(printf '%s' "$expected" | wc -c)"
check "foot received each entry once" test "$(cat "$term")" = "$expected" || echo "got: $(cat "$term")"
check "foot received no control byte" bash -c "! LC_ALL=C grep -q '[[:cntrl:]]' '$term'"

# A drop from a native program: the question, then the file ends in the text's code page 932
# bytes and CR LF. 表 and ソ end in the byte of a backslash.
dropped='（＾ω＾）表ソ'
file="$prog/顔文字辞書/a.dic"
expected_hex="$(od -An -tx1 -v "$file")$( { printf '%s' "$dropped" | iconv -f UTF-8 -t CP932; printf '\r\n'; } | od -An -tx1 -v)"
GDK_BACKEND=wayland /usr/bin/python3 "$GNOME_DIR/gtk4_drag_source.py" "$dropped" >"$E2E_TMP/source.log" 2>&1 &
source_pid=$!
E2E_PIDS+=("$source_pid")
wait_ms "$GNOME_BOUND_MS" grep -q '^ready' "$E2E_TMP/source.log" || never "the GTK 4 drag source's focus"
point 400 400
ri "press 1"
for x in $(seq 420 40 1260) 1279; do point "$x" 400; done
check "the palette appears under a drag from a native window" wait_ms "$GNOME_BOUND_MS" palette_visible
# Moves once the palette is up, as a hand makes.
for x in 1270 1260 1250 1240 1230 1220; do point "$x" 300; done
sleep 0.3
ri "release 1"
check "the drop asks" wait_ms "$GNOME_BOUND_MS" has_box
box=$(box_id)
# Under GNOME's layout Cancel is first and has the focus: OK, at the right, is clicked.
read -r bx by bw bh <<<"$(geometry_of "$box")"
point $((bx + bw - 40)) $((by + bh - 25))
ri "press 1" "release 1"
check "the question goes with OK" wait_ms "$GNOME_BOUND_MS" bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable"
check "the file gains the dropped text byte for byte" wait_ms "$GNOME_BOUND_MS" \
    bash -c '[ "$(od -An -tx1 -v "$1" | tr -d " \n")" = "$2" ]' _ "$file" "$(printf '%s' "$expected_hex" | tr -d ' \n')"
kill "$source_pid"
point 600 400
wait_ms "$GNOME_BOUND_MS" palette_hidden

# The chooser: its list is a window of its own under the palette's; choosing takes the keyboard
# for a moment, and the shell gives it back to the native window once the palette has gone.
check "foot has the focus again" wait_ms "$GNOME_BOUND_MS" field_context
point 1279 400
wait_ms "$GNOME_BOUND_MS" palette_visible || never "the palette for the chooser"
read -r px py pw ph <<<"$(geometry_of "$(palette_id)")"
point $((px + pw - 8)) $((py + 10))
ri "press 1" "release 1"
chooser_list() {
    local id
    for id in $(xdotool search --all --pid "$MOKORIE_PID" --onlyvisible --class mokorie 2>/dev/null); do
        [ "$id" != "$(palette_id)" ] && xwininfo -id "$id" | grep -q 'Override Redirect State: yes' &&
            xwininfo -id "$id" | grep -q "Width: $pw" && { echo "$id"; return 0; }
    done
    return 1
}
wait_ms "$GNOME_BOUND_MS" chooser_list >/dev/null || never "the chooser's list"
read -r lx ly lw lh <<<"$(geometry_of "$(chooser_list)")"
point $((lx + lw / 2)) $((ly + lh * 3 / 4))
ri "press 1" "release 1"
check "the palette stays while a dictionary is chosen" palette_visible
point 1220 300
ri "press 1" "release 1"
wait_ms "$GNOME_BOUND_MS" palette_hidden || fail "the palette going after the chosen dictionary's paste"
point 600 300
check "an entry of the chosen dictionary lands in foot" \
    wait_ms "$GNOME_BOUND_MS" bash -c '[ "$(cat "$1")" = "$2" ]' _ "$term" "$expected$chosen"

shown=0 stuck=0
for i in $(seq "$FLICKS"); do
    y=$((100 + RANDOM % 600))
    point 1279 "$y"
    wait_ms "$GNOME_BOUND_MS" palette_visible && shown=$((shown + 1))
    point "$((200 + RANDOM % 600))" "$y"
    wait_ms "$GNOME_BOUND_MS" palette_hidden || stuck=$((stuck + 1))
done
echo "flicks: $FLICKS, shown $shown, left shown $stuck"
check "every flick to the edge showed the palette" test "$shown" -eq "$FLICKS"
check "no flick away left the palette shown" test "$stuck" -eq 0
check "the program said it takes the X11 road, as mutter offers no layer-shell" took_x11_road
check "the program printed nothing else" test -z "$(log_noise)"
finish
