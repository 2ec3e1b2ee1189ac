#!/usr/bin/env bash
# The palette's road on headless sway: the program, started with WAYLAND_DISPLAY set, takes the
# Wayland road itself; the pointer pushed to the right edge over a fullscreen GTK 4 window shows
# the palette there, and leaving hides it; 20 left clicks on entries put exactly 20 entries into
# a GTK 4 field, a GTK 3 field and foot (with its own chord), each fullscreen in turn; a right
# click pastes nothing; the keyboard focus never leaves the field. Under the ru,us and jp maps
# the pastes land as well.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste_steps.sh"
entry='(｀・ω・´)ｶﾞ\'
rounds=20

wl_start || exit 1
prog="$UHOME/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie"
lines=(); for i in $(seq 30); do lines+=("$entry"); done # any row of the list is this entry
dictionary "$prog" a.dic "${lines[@]}"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$prog"

palette_shown() { wl_palette_shown; }
palette_hidden() { wl_palette_hidden; }
# The field keeps the keyboard: sway's focus, and the field's own word that it is active.
keeps_keyboard() { wl_is_focused "$TARGET_PID" && { [ -z "$TARGET_ACTIVE" ] || [ -e "$TARGET_ACTIVE" ]; }; }
target() { # pid active-file: fullscreen and focused, the pastes' target
    TARGET_PID=$1 TARGET_ACTIVE=$2
    wl_fullscreen "$1" && wl_focused "$1" $2
}

wl_field 4 gtk4 || exit 1
check "the GTK 4 field is fullscreen and has the focus" target "$FIELD_PID" "$FIELD_ACTIVE"
check "over the window alone no palette is seen" palette_hidden
start_as "$WL_LOGS/mokorie.log" "$prog/mokorie"
MOKORIE_PID=$USER_PID
check "the program takes the Wayland road and says so" \
    wl_wait "mokorie's word on its road" grep -q '^mokorie: Wayland at ' "$WL_LOGS/mokorie.log"
log_of "$WL_LOGS/mokorie.log" | head -3

# Showing and hiding.
wl_pointer_to 600 300
check "the pointer away from the edge shows nothing" palette_hidden
wl_pointer_to "$EDGE_X" 300
check "the pointer at the right edge over the fullscreen window shows the palette" \
    wl_wait "the palette at the edge" palette_shown
check "the palette leaves the keyboard with the field" keeps_keyboard
wl_pointer_to "$INSIDE_X" 300
sleep 0.3 # well past the leave's grace of a few ms
check "the pointer moving from the strip onto the palette keeps it" palette_shown
wl_pointer_to 600 300
check "the pointer leaving hides it" wl_wait "the palette hidden" palette_hidden
check "nothing was pasted by showing" file_is "$FIELD_OUT" ""

# pastes FIELD-OUT LABEL: the rounds, each entry arrived before the next round (where the
# target records at once).
pastes() {
    local i
    for i in $(seq "$rounds"); do
        click_round left $((60 + 17 * (i % 20))) || { fail "$2: round $i"; return 1; }
        [ -n "$1" ] || continue
        wl_wait "$2: entry $i in the field" file_is "$1" "$(repeat "$entry" "$i")" || { fail "$2: round $i"; return 1; }
    done
    check "$2: the field kept the keyboard through the pastes" keeps_keyboard
}

pastes "$FIELD_OUT" "GTK 4"
check_bytes "GTK 4: the field holds exactly the $rounds entries" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"
right_click_pastes_nothing "GTK 4"
stop_as "$FIELD_PID"

wl_field 3 gtk3 || exit 1
check "the GTK 3 field is fullscreen and has the focus" target "$FIELD_PID" "$FIELD_ACTIVE"
pastes "$FIELD_OUT" "GTK 3"
check_bytes "GTK 3: the field holds exactly the $rounds entries" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"
stop_as "$FIELD_PID"

# Under maps whose first group has no Latin V (ru,us) or other keys (jp), the paste's Ctrl+V is
# still found in the seat's map.
for map in ru,us jp; do
    wl_keymap "$map"
    check "$map: the seat's keyboard has the map" test "$(wl_layouts | cut -d, -f1)" = "$( [ "$map" = jp ] && echo Japanese || echo Russian)"
    wl_field 4 "gtk4-${map/,/-}" || exit 1
    check "$map: the GTK 4 field is fullscreen and has the focus" target "$FIELD_PID" "$FIELD_ACTIVE"
    rounds=5 pastes "$FIELD_OUT" "$map"
    check_bytes "$map: the field holds exactly the 5 entries" "$FIELD_OUT" "$(repeat "$entry" 5)"
    stop_as "$FIELD_PID"
done
wl_keymap us

# foot's cat sees the line at Return only.
wl_terminal foot || exit 1
check "foot is fullscreen and has the focus" target "$FIELD_PID" ""
pastes "" foot
check "foot: Return and Ctrl+D end cat and the terminal" wl_terminal_end "$FIELD_PID"
check_bytes "foot: cat's file holds exactly the $rounds entries and the line end" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"$'\n'

check "the program still runs" alive "$MOKORIE_PID"
# Its one line on the road, and no sanitizer's report or toolkit's complaint besides (read
# before it is stopped: runuser names the signal that ends it).
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
stop_as "$MOKORIE_PID"
finish
