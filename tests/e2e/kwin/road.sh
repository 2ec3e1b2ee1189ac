#!/usr/bin/env bash
# The palette's road on kwin_wayland --virtual: the program, granted KWin's fake input by its
# desktop file, takes the Wayland road itself; the pointer pushed to the right edge over a
# fullscreen GTK 4 window shows the palette there, and leaving hides it; 20 left clicks on
# entries put exactly 20 entries into a GTK 4 field and a GTK 3 field, none of the clicks
# reaching the field beneath, which keeps the keyboard; a right click pastes nothing; 20 more
# land in xfce4-terminal, through the terminal's chord.
source "$(dirname "$0")/lib.sh"
source "$E2E_ROOT/tests/e2e/wayland/paste_steps.sh"
entry='(｀・ω・´)ｶﾞ\'
rounds=20

kwin_start || exit 1
cp "$MOKORIE_BIN" "$KWIN_PROG/mokorie"
lines=(); for i in $(seq 30); do lines+=("$entry"); done # any row of the list is this entry
dictionary "$KWIN_PROG" a.dic "${lines[@]}"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$KWIN_PROG"

presses() { wc -l <"$FIELD_OUT.presses" 2>/dev/null || echo 0; }
pressed_times() { [ "$(presses)" -eq "$1" ]; }

# pastes LABEL: the rounds, each entry arrived before the next round where the target records
# at once (a field; a terminal's cat sees the line at Return only).
pastes() {
    local i
    for i in $(seq "$rounds"); do
        click_round left $((60 + 17 * (i % 20))) || { fail "$1: round $i"; return 1; }
        [ -n "$FIELD_ACTIVE" ] || continue
        wl_wait "$1: entry $i in the field" file_is "$FIELD_OUT" "$(repeat "$entry" "$i")" ||
            { fail "$1: round $i"; return 1; }
    done
    check "$1: the target has the keyboard after the pastes" wl_focused "$FIELD_PID" $FIELD_ACTIVE
    [ -z "$FIELD_ACTIVE" ] || check "$1: no click reached the field beneath the palette" test "$(presses)" -eq 0
}

# A copy of the program that no desktop file names is not given the keys, and says so.
mkdir -p "$UHOME/other"
cp "$MOKORIE_BIN" "$UHOME/other/mokorie"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$UHOME/other"
start_as "$WL_LOGS/other.log" "$UHOME/other/mokorie"
other_pid=$USER_PID
check "a copy without the grant takes the X11 road, naming the desktop file" \
    wl_wait "the other copy's word on its road" grep -q "^mokorie: X11 (XWayland): .*no fake input granted by a desktop file" "$WL_LOGS/other.log"
stop_as "$other_pid"

kwin_field 4 gtk4 || exit 1
check "over the fullscreen window alone no palette is seen" wl_palette_hidden
# The field beneath answers a click at the palette's place while there is none.
wl_pointer_to "$INSIDE_X" 300 && wl_click
check "a click at the palette's place reaches the field while it is hidden" \
    wl_wait "the field's press" pressed_times 1
rm -f "$FIELD_OUT.presses"
start_as "$WL_LOGS/mokorie.log" "$KWIN_PROG/mokorie"
MOKORIE_PID=$USER_PID
check "the program takes the Wayland road with KWin's fake input, and says so" \
    wl_wait "mokorie's word on its road" grep -q "^mokorie: Wayland at wayland-mokorie: .*KWin's fake input" "$WL_LOGS/mokorie.log"
log_of "$WL_LOGS/mokorie.log" | head -3

wl_pointer_to 600 300
check "the pointer away from the edge shows nothing" wl_palette_hidden
wl_pointer_to "$EDGE_X" 300
check "the pointer at the right edge over the fullscreen window shows the palette" \
    wl_wait "the palette at the edge" wl_palette_shown
check "the palette leaves the keyboard with the field" test -e "$FIELD_ACTIVE"
wl_pointer_to "$INSIDE_X" 300
sleep 0.3 # well past the leave's grace of a few ms
check "the pointer moving from the strip onto the palette keeps it" wl_palette_shown
wl_pointer_to 600 300
check "the pointer leaving hides it" wl_wait "the palette hidden" wl_palette_hidden
check "nothing was pasted by showing" file_is "$FIELD_OUT" ""

pastes "GTK 4"
check_bytes "GTK 4: the field holds exactly the $rounds entries" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"
right_click_pastes_nothing "GTK 4"
stop_as "$FIELD_PID"

kwin_field 3 gtk3 || exit 1
pastes "GTK 3"
check_bytes "GTK 3: the field holds exactly the $rounds entries" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"
stop_as "$FIELD_PID"

# A terminal: xfce4-terminal on Wayland, running cat, is told apart by its app_id and given
# its own chord.
FIELD_OUT="$WL_FILES/terminal.out" FIELD_ACTIVE=""
start_as "$WL_LOGS/terminal.log" xfce4-terminal --disable-server --fullscreen -x sh -c "cat > '$FIELD_OUT'"
FIELD_PID=$USER_PID
check "the terminal fills the output" wl_wait "xfce4-terminal over the whole output" fills_output "$FIELD_PID"
check "the terminal has the keyboard" wl_focused "$FIELD_PID"
check "cat runs in the terminal" wl_wait "cat's file" test -e "$FIELD_OUT"
pastes xfce4-terminal
wl_key Return
check_bytes "xfce4-terminal: cat's file holds exactly the $rounds entries and the line end" "$FIELD_OUT" "$(repeat "$entry" "$rounds")"$'\n'
stop_as "$FIELD_PID"

check "the program still runs" alive "$MOKORIE_PID"
check "KWin still runs" alive "$KWIN_PID"
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
stop_as "$MOKORIE_PID"
finish
