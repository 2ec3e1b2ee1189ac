#!/usr/bin/env bash
# The road of a paste under one window manager (openbox, xfwm4, i3 or mutter: the argument after
# the program). The field the user types in covers the right edge and a second field waits
# elsewhere. The palette shows above the field and at the same place every time; twenty pastes
# land in the field, a right click pastes nothing, a drop lands in the file, and letters typed
# into the chooser stay there while Down switches the dictionary for the next paste.
source "$(dirname "$0")/lib.sh"
export DESK_WM="${2:-openbox}"
desk_start 96 || exit 1
echo "$DESK_WM: work area $(desk_workarea)"

A='～＼∥－①ｶﾞ\' B='＼(^o^)／'
prog=$(program_folder)
a=(); b=(); for i in $(seq 30); do a+=("$A"); b+=("$B"); done # any row holds the entry
dictionary "$prog" a.dic "${a[@]}"
dictionary "$prog" b.dic "${b[@]}"
file="$prog/顔文字辞書/a.dic"
hex() { od -An -tx1 -v "$@" | tr -d ' \n'; }
before=$(hex "$file")

start_field elsewhere
OTHER_ID=$FIELD_ID OTHER_PID=$FIELD_PID OTHER_OUT=$FIELD_OUT
timeout 20 xdotool windowmove --sync "$OTHER_ID" 100 100
start_field target
timeout 20 xdotool windowmove --sync "$FIELD_ID" 1090 150
focus_to "$FIELD_ID"
read -r fx fy fw fh <<<"$(geometry_of "$FIELD_ID")"
echo "field at $fx,$fy ${fw}x$fh"
strip=1147 # 133 px at 96 dpi
# Where the field and the palette overlap, short of the field's edges.
ox=$((strip + 3)) oy=$((fy + 3)) oh=$((fh - 6))
ow=$(( (fx + fw < 1280 ? fx + fw : 1280) - ox - 3 ))
if [ "$ow" -lt 20 ]; then fail "the field covers the right edge (${ow} px of it)"; finish; fi
# The pointer comes into the strip below the field and goes back onto the field: under a
# window manager whose focus follows the pointer, the field stays the one typed in.
sx=1200 sy=$((fy + fh + 60)) lx=$((fx + 15)) ly=$((fy + 20))

start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_in_tray 1
focus_to "$FIELD_ID"
find_palette # found in this shell, before any box
pal=$PALETTE_ID
# The field's first paint may come late on a loaded machine (till then it is blank).
field_drawn() { field_white=$(white_percent "$ox" "$oy" "$ow" "$oh"); [ "$field_white" -lt 40 ]; }
field_white=""
check "the field shows its own pixels, not the list's white" poll_for 20 field_drawn
echo "white over the field's part of the strip: ${field_white}%"

shows=() shown=0 above=0 back=0 leaves=0
show() {
    xdotool mousemove "$sx" "$sy"
    poll_for 20 palette_visible || { fail "the palette shows ($1)"; return 1; }
    shown=$((shown + 1))
    shows+=("$(geometry_of "$pal")")
    # The window manager may restack a moment after mapping.
    poll_for 20 stacked_above "$pal" "$FIELD_ID" && above=$((above + 1))
    return 0
}
leave() {
    xdotool mousemove "$lx" "$ly"
    poll_for 20 palette_hidden || { fail "leaving hides the palette ($1)"; return 1; }
    leaves=$((leaves + 1))
    poll_for 20 focus_within "$FIELD_ID" && back=$((back + 1))
    return 0
}
covers_field() { [ "$(white_percent "$ox" "$oy" "$ow" "$oh")" -ge 60 ]; }

# A drop from the field onto the list, answered in the question box.
text='(ﾉ≧∀≦)ﾉ～'
field_set "$text"
drag $((fx + 25)) $((fy + 54)) "$sx" "$sy"
check "the drop asks first" wait_for "the program's box" 30 has_box
box=$(box_id)
check "the question goes with Return" answer_box ||
    echo "box $box: $(xwininfo -id "$box" 2>/dev/null | awk '/Map State/ {print $3}'), focus on $(xdotool getwindowfocus -f)"
added=$(printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)" | hex)
file_holds() { [ "$(hex "$file")" = "$1" ]; }
check "the file gained exactly the dropped text and CR LF" poll_for 20 file_holds "$before$added"
leave "after the drop"
focus_to "$FIELD_ID"
xdotool key ctrl+a BackSpace

for i in $(seq 20); do
    show "paste $i" || continue
    if [ "$i" -eq 1 ] || [ "$i" -eq 20 ]; then
        check "paste $i: the list's white shows over the field" poll_for 20 covers_field
    fi
    xdotool click 1
    poll_for 20 palette_hidden || fail "paste $i: the click dismisses the palette"
    leave "paste $i"
done

# A right click: nothing is pasted and the clipboard stays as it was.
printf 'kept' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_for "the clipboard held by xclip" 20 clipboard_is kept
if show "right click"; then
    xdotool click 3
    check "a right click dismisses the palette" poll_for 20 palette_hidden
    check "a right click leaves the clipboard alone" test "$(xclip -selection clipboard -o 2>/dev/null)" = kept
    leave "right click"
fi

# Into the chooser's edit field: letters typed there stay there, and Down loads the next
# dictionary, whose entry the next click pastes into the field.
if show "chooser"; then
    read -r px py _ _ <<<"$(geometry_of "$pal")"
    edit=("$((px + 3))" "$((py + 3))" 100 16) # the edit field's text, left of its arrow
    list=("$((px + 3))" "$((py + 40))" 100 150)
    xdotool mousemove $((px + 80)) $((py + 10)) # hovering repaints the frame, not the text
    edit0=$(screen_rgb "${edit[@]}" | md5sum)
    ink0=$(ink_right "${edit[@]}")
    xdotool click 1
    edit_changed() { [ "$(screen_rgb "${edit[@]}" | md5sum)" != "$edit0" ]; }
    # A user types once the caret shows.
    check "a click into the chooser shows its caret" poll_for 20 edit_changed
    xdotool key x q
    typed_shows() { [ "$(ink_right "${edit[@]}")" -ge $((ink0 + 8)) ]; }
    check "the letters typed show in the chooser" poll_for 20 typed_shows
    list0=$(screen_rgb "${list[@]}" | md5sum)
    xdotool key Down
    list_changed() { [ "$(screen_rgb "${list[@]}" | md5sum)" != "$list0" ]; }
    check "Down in the chooser reloads the list" poll_for 20 list_changed
    xdotool mousemove "$sx" "$sy"
    sleep 0.1
    check "the palette stays while the pointer is in the strip" palette_visible
    xdotool click 1
    check "the click on the other dictionary's entry dismisses the palette" poll_for 20 palette_hidden
    leave "after the chooser"
fi

check "the palette showed every time ($shown of 22)" test "$shown" -eq 22
check "it was stacked above the field every time ($above of $shown)" test "$above" -eq "$shown"
check "the focus was back in the field after every leave ($back of $leaves)" test "$back" -eq "$leaves"
places=$(printf '%s\n' "${shows[@]}" | sort | uniq -c)
check "the palette showed at the same place every time" test "$(echo "$places" | wc -l)" -eq 1
echo "$places" | head -5
read -r x _ w _ <<<"${shows[0]:-0 0 0 0}"
check "flush with the screen's right edge ($x + $w)" test $((x + w)) -eq 1280

expected=""; for i in $(seq 20); do expected+="$A"; done; expected+="$B"
got=$(field_text)
check "the field holds the twenty pastes and the other dictionary's entry, nothing else" test "$got" = "$expected"
[ "$got" = "$expected" ] || { echo "expected: $expected"; echo "got:      $got"; }
FIELD_ID=$OTHER_ID FIELD_PID=$OTHER_PID FIELD_OUT=$OTHER_OUT
other=$(field_text)
check "the other field got nothing" test -z "$other"
[ -z "$other" ] || echo "other field: $other"
noise=$(log_noise)
check "the program printed nothing but Qt's runtime-dir note" test -z "$noise"
[ -z "$noise" ] || echo "$noise" | head -20
finish
