#!/usr/bin/env bash
# Where no input method takes the entry in GNOME's Wayland session, nothing is typed: the entry
# stays on the clipboard, which the shell serves to native programs, and one line on stderr
# says why. As GNOME starts it, IBus runs its emoji extension, which holds the name the commit
# would borrow; with the extension stopped, no field has the focus once the last window went.
source "$(dirname "$0")/lib.sh"
entry='ヽ(´ー｀)ノ'

gnome_start extension
wait_ms 20000 ibus_has_owner "$EMOJI_EXTENSION" || never "IBus's emoji extension on its name"
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$prog" a.dic "${lines[@]}"
field="$E2E_TMP/gtk4.txt"
start_gtk4 "$field" fullscreen
check "the GTK 4 field has an input context of the daemon's" wait_ms "$GNOME_BOUND_MS" field_context
point 640 400
MOKORIE_LOG="$E2E_TMP/mokorie.log"
start_gnome_program "$prog"

# The clipboard as native programs read it.
wayland_clipboard() { timeout 5 wl-paste -n 2>/dev/null; }
clipboard_is() { [ "$(wayland_clipboard)" = "$1" ]; }
notices() { grep -c "^mokorie: $1" "$MOKORIE_LOG"; }
# Read on the X side, which moves no keyboard focus: wl-paste reads through a surface of its
# own that takes the focus for a moment.
x_clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
other_clipboard() { # text: put on CLIPBOARD by another X program
    printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    wait_ms "$GNOME_BOUND_MS" x_clipboard_is "$1" || never "the other program's clipboard"
}
click_entry() {
    point 1279 400
    wait_ms "$GNOME_BOUND_MS" palette_visible || never "the palette at the edge"
    point 1220 300
    ri "press 1" "release 1"
    wait_ms "$GNOME_BOUND_MS" palette_hidden || never "the palette going after the click"
    point 600 300
    sleep 0.5
}

# --- The daemon as GNOME starts it. ---
other_clipboard "before"
click_entry
check "one line says the input method took nothing" test "$(notices "the input method takes no text from us here")" -eq 1
check "nothing was typed into the GTK 4 field" test -z "$(cat "$field")"
# The user's own Ctrl+V takes it from there, once the field has the keyboard back from the
# click on the palette: keys sent before then reached the field as a bare "v".
wait_ms "$GNOME_BOUND_MS" field_context || never "the GTK 4 field's focus after the click"
ri "keydown 0xffe3" "key 0x76" "keyup 0xffe3"
check "Ctrl+V in the GTK 4 field pastes the entry" wait_ms "$GNOME_BOUND_MS" bash -c '[ "$(cat "$1")" = "$2" ]' _ "$field" "$entry" ||
    echo "the field holds: $(cat "$field")"
check "wl-paste reads the entry" wait_ms "$GNOME_BOUND_MS" clipboard_is "$entry"

# --- The emoji extension stopped, and no window left to type into. ---
emoji_pid=$(emoji_extension_pid) || never "the emoji extension's process"
kill "$emoji_pid"
emoji_free() { ! ibus_has_owner "$EMOJI_EXTENSION"; }
wait_ms "$GNOME_BOUND_MS" emoji_free || never "the emoji extension's name set free"
kill "$GTK4_PID"
no_field() { ! field_context; }
check "with the field gone, no input context has the focus" wait_ms "$GNOME_BOUND_MS" no_field
other_clipboard "again"
click_entry
check "the entry is on the clipboard again" wait_ms "$GNOME_BOUND_MS" clipboard_is "$entry"
check "one line says no field has the focus" test "$(notices "no text field has the input method's focus")" -eq 1
check "nothing else was printed" test "$(log_noise | grep -vc '^mokorie: ')" -eq 0
finish
