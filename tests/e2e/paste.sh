#!/usr/bin/env bash
# The road of a paste into another toolkit's text field, and of a right click that pastes
# nothing.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
entry='～＼∥－①ｶﾞ\'
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done # any row of the list is this entry
dictionary "$prog" a.dic "${lines[@]}"
start_field target
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3


paste_once
check "the palette is dismissed after the click" palette_hidden
targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null | tr '\n' ' ')
echo "clipboard targets: $targets"
for t in UTF8_STRING 'text/plain;charset=utf-8' text/plain STRING; do
    check "the clipboard offers $t" bash -c "echo ' $targets' | grep -qF ' $t '"
done
check "the clipboard holds the entry" test "$(xclip -selection clipboard -o -t UTF8_STRING)" = "$entry"
for i in $(seq 2 ${ROUNDS:-50}); do paste_once || fail "round $i"; done
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
sleep 0.2

# A right click on an entry: the field and the clipboard stay as they were.
printf 'kept' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
clip=$!
E2E_PIDS+=("$clip")
wait_for "the clipboard held by xclip" 20 clipboard_is kept
xdotool mousemove 1200 300
poll_for 20 palette_visible
xdotool click 3
check "a right click dismisses the palette" poll_for 20 palette_hidden
check "a right click leaves the clipboard alone" test "$(xclip -selection clipboard -o)" = kept
xdotool mousemove 600 300
sleep 0.2

expected=""; for i in $(seq "${ROUNDS:-50}"); do expected+="$entry"; done
got=$(field_text)
check "the field holds exactly one paste of the entry a round" test "$got" = "$expected"
[ "$got" = "$expected" ] || { echo "expected: $expected"; echo "got:      $got"; }
finish
