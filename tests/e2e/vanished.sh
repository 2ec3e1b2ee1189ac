#!/usr/bin/env bash
# A paste whose target has gone: no key is sent at all, to any window, the entry stays on the
# clipboard and one line says why. Key events are watched at the server, from every device,
# whatever window has the focus.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
entry='（・∀・）'
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$prog" a.dic "${lines[@]}"
start_field target
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3

keys_log="$E2E_TMP/keys.log"
xinput test-xi2 --root >"$keys_log" 2>&1 &
E2E_PIDS+=($!)
keys_seen() { grep -c 'EVENT type 13 (RawKeyPress)' "$keys_log"; }
# A watch that has not started yet would see no key of the paste either: a Shift, which types
# nothing, shows it watching.
watching() { xdotool key shift; sleep 0.1; [ "$(keys_seen)" -gt 0 ]; }
wait_for "xinput's watch of the keys" 20 watching

# The palette is up over the field; the field's program ends, and no window is left to be in
# front (the tray is a dock, which no window manager hands the focus).
xdotool mousemove 1200 300
check "the palette shows" poll_for 20 palette_visible
kill "$FIELD_PID"
check "the target is gone" poll_for 20 bash -c "! xwininfo -id $FIELD_ID >/dev/null 2>&1"
sleep 0.3
before=$(keys_seen)
xdotool click 1
check "the click dismisses the palette" poll_for 20 palette_hidden
sleep 0.5
check "no key was sent anywhere" test "$(keys_seen)" -eq "$before"
check "the entry is on the clipboard" test "$(xclip -selection clipboard -o -t UTF8_STRING)" = "$entry"
check "one line says why" test "$(grep -c 'nothing is typed' "$E2E_TMP/mokorie.log")" -eq 1
xdotool mousemove 600 300
sleep 0.3

# The watch itself sees the keys of a paste that has somewhere to go.
start_field second
before=$(keys_seen)
xdotool mousemove 1200 300
poll_for 20 palette_visible
xdotool click 1
poll_for 20 palette_hidden
xdotool mousemove 600 300
sleep 0.3
check "a paste into a live field is seen as keys" test "$(keys_seen)" -gt "$before"
check "and lands" test "$(field_text)" = "$entry"
finish
