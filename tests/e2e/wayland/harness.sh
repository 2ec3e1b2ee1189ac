#!/usr/bin/env bash
# What the Wayland cases stand on, without the palette: headless sway as a normal user, a seat
# given a pointer by our own tool, whose clicks reach a client as the buttons pressed and give
# the keyboard focus; GTK 3 and GTK 4 fields and foot running cat, each of which holds byte for
# byte what wtype typed into it, under the us, ru,us and jp maps; a screenshot that shows the
# field and the text drawn in it.
source "$(dirname "$0")/lib.sh"
text='(｀・ω・´)～＼①ｶﾞ\ ok 123 XYZ'

check_bytes() { # what file expected-text
    local want="$E2E_TMP/want"
    printf '%s' "$3" >"$want"
    check "$1" cmp -s "$want" "$2" || { echo "expected:"; od -c "$want" | head -4; echo "got:"; od -c "$2" | head -4; }
}
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
refuses() { ! "$@"; }

wl_start || exit 1
pass "sway runs headless at ${WL_WIDTH}x${WL_HEIGHT}, the seat with a pointer and a keyboard"

# Clicks through the pointer: two fields side by side, the second focused as it maps; a click
# on the first's area below its entry moves the focus there and reaches it as button 1, a right
# click as button 3, and the keys then land in it alone.
wl_field 3 left || exit 1
left_pid=$FIELD_PID left_out=$FIELD_OUT left_active=$FIELD_ACTIVE
wl_field 4 right || exit 1
right_pid=$FIELD_PID right_out=$FIELD_OUT right_active=$FIELD_ACTIVE
check "the field mapped last has the focus" wl_focused "$right_pid" "$right_active"
check "the first field is no longer active" wl_wait "the first field inactive" refuses test -e "$left_active"
read -r x y w h <<<"$(wl_rect "$left_pid")"
check "the fields stand side by side" test "$x" -eq 0 -a "$w" -lt "$WL_WIDTH"
wl_pointer_to $((x + w / 2)) $((y + h * 3 / 4))
wl_click
check "a click gives the first field the focus" wl_focused "$left_pid" "$left_active"
wl_right_click
check "the clicks reach it as buttons 1 and 3" \
    wl_wait "two presses on the first field" file_is "$left_out.presses" "$(printf 'press 1\npress 3')"
# Our own tool moves and clicks too, each command handled by sway before it answers.
check "the pointer tool moves the pointer" wl_pointer_do "move $((WL_WIDTH - 10)) $((y + h * 3 / 4))"
check "the pointer tool presses" wl_pointer_do "press left"
check "the pointer tool releases" wl_pointer_do "release left"
check "its click gives the second field the focus" wl_focused "$right_pid" "$right_active"
check "its click reaches it as button 1" wl_wait "a press on the second field" file_is "$right_out.presses" "press 1"
check "the tool refuses a point off the output" refuses wl_pointer_do "move $WL_WIDTH 0"
check "the first field takes the focus again" wl_focus "$left_pid" "$left_active"
wl_type "$text"
wl_wait "the text in the focused field" file_is "$left_out" "$text"
check_bytes "the keys land in the focused field" "$left_out" "$text"
check_bytes "and none in the other" "$right_out" ""
stop_as "$left_pid"; stop_as "$right_pid"

# Each field, alone on the output, under each map: exactly the text typed. The first of each
# toolkit is looked at too: the field fills the screenshot, and the text is drawn in its entry.
layouts() { case "$1" in us) echo "English (US)" ;; ru,us) echo "Russian,English (US)" ;; jp) echo Japanese ;; esac; }
for map in us ru,us jp; do
    wl_keymap "$map"
    got=$(wl_layouts)
    check "$map: the seat's keyboard has the map ($got)" test "$got" = "$(layouts "$map")"
    for gtk in 3 4; do
        name="gtk$gtk-${map/,/-}"
        wl_field "$gtk" "$name" || { fail "$name: no field"; continue; }
        check "$name: the field has the focus" wl_focused "$FIELD_PID" "$FIELD_ACTIVE"
        if [ "$map" = us ]; then
            wl_shot "$E2E_TMP/before.png"
            read -r x y w h <<<"$(wl_rect "$FIELD_PID")"
        fi
        wl_type "$text"
        wl_wait "$name: the text in the field" file_is "$FIELD_OUT" "$text"
        check_bytes "$name: the field holds exactly the text typed" "$FIELD_OUT" "$text"
        if [ "$map" = us ]; then
            wl_shot "$E2E_TMP/after.png"
            check "$name: the screenshot is the whole output" test "$(shot_size "$E2E_TMP/after.png")" = "${WL_WIDTH}x${WL_HEIGHT}"
            check "$name: the field fills the output" test "$x $y $w $h" = "0 0 $WL_WIDTH $WL_HEIGHT"
            light=$(shot_light_percent "$E2E_TMP/after.png" 0 0 "$WL_WIDTH" "$WL_HEIGHT")
            check "$name: the screenshot shows the field's light face ($light % light)" test "$light" -ge 50
            # The entry is the band at the top; the text typed inks it.
            ink0=$(shot_dark_count "$E2E_TMP/before.png" 0 0 "$WL_WIDTH" 120)
            ink1=$(shot_dark_count "$E2E_TMP/after.png" 0 0 "$WL_WIDTH" 120)
            check "$name: the text is drawn in the entry ($ink0 dark pixels before, $ink1 after)" test "$ink1" -ge $((ink0 + 100))
        fi
        stop_as "$FIELD_PID"
    done
    name="foot-${map/,/-}"
    wl_terminal "$name" || { fail "$name: no terminal"; continue; }
    check "$name: the terminal has the focus" wl_focused "$FIELD_PID"
    wl_type "$text"
    check "$name: Return and Ctrl+D end cat and the terminal" wl_terminal_end "$FIELD_PID"
    check_bytes "$name: cat's file holds exactly the text typed and the line end" "$FIELD_OUT" "$text"$'\n'
done
check "sway is still running" alive "$SWAY_PID"
finish
