#!/usr/bin/env bash
# The chooser typed into on headless sway, or with "kwin" on kwin_wayland --virtual: a click
# into its field gives the palette the keyboard for that moment, the letters typed show there
# and reach no one else, Down loads the next dictionary, whose entry the next click pastes into
# the field the user was typing in, which has the keyboard back once the palette hides.
# chooser.sh MOKORIE WL_POINTER [kwin]
if [ "${3:-}" = kwin ]; then source "$(dirname "$0")/../kwin/lib.sh"; else source "$(dirname "$0")/lib.sh"; fi
A='～＼∥－①ｶﾞ\' B='＼(^o^)／'

wl_begin || exit 1
prog="$UHOME/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie"
a=(); b=(); for i in $(seq 30); do a+=("$A"); b+=("$B"); done # any row holds the entry
dictionary "$prog" a.dic "${a[@]}"
dictionary "$prog" b.dic "${b[@]}"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$prog"

file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
region_sum() { wl_region_ppm "$@" | md5sum; } # x y w h
region_dark() { # x y w h: the count of dark pixels
    wl_region_ppm "$@" | convert ppm:- -depth 8 rgb:- | od -An -tu1 -v |
        awk '{for (i = 1; i <= NF; i++) v[n++] = $i}
            END {for (i = 0; i + 2 < n; i += 3) if (v[i] < 100 && v[i+1] < 100 && v[i+2] < 100) d++; print d + 0}'
}

check "the field is fullscreen and has the keyboard" wl_target_field 4 field || exit 1
start_as "$WL_LOGS/mokorie.log" "$prog/mokorie"
MOKORIE_PID=$USER_PID
check "the program takes the Wayland road" \
    wl_wait "mokorie's word on its road" grep -q '^mokorie: Wayland at ' "$WL_LOGS/mokorie.log"

wl_pointer_to $((WL_WIDTH - 1)) 300
check "the palette shows at the edge" wl_wait "the palette at the edge" wl_palette_shown
# The chooser stands at the palette's top, its field left of its arrow.
edit=($((WL_WIDTH - 130)) 3 90 15) list=($((WL_WIDTH - 130)) 40 100 150)
wl_pointer_to $((WL_WIDTH - 80)) 10
sleep 0.2 # hovering repaints the frame, not the text
ink0=$(region_dark "${edit[@]}")
wl_click
check "a click into the chooser gives the palette the keyboard" \
    wl_wait "the field's word that it is no longer active" test ! -e "$FIELD_ACTIVE"
wl_keys xq
typed_shows() { [ "$(region_dark "${edit[@]}")" -ge $((ink0 + 8)) ]; }
check "the letters typed show in the chooser" wl_wait "the letters in the chooser" typed_shows
list0=$(region_sum "${list[@]}")
wl_key Down
list_changed() { [ "$(region_sum "${list[@]}")" != "$list0" ]; }
check "Down in the chooser reloads the list" wl_wait "the list of the next dictionary" list_changed
check "no key typed into the chooser reached the field" file_is "$FIELD_OUT" ""
wl_pointer_to $((WL_WIDTH - 60)) 300
wl_click
check "the click on the other dictionary's entry hides the palette" wl_wait "the palette hidden" wl_palette_hidden
check "the field has the keyboard back" wl_has_keyboard
check "the field holds that entry alone" wl_wait "the entry of the next dictionary" file_is "$FIELD_OUT" "$B"
[ "$(cat "$FIELD_OUT")" = "$B" ] || { echo "got:"; od -c "$FIELD_OUT" | head -3; }
wl_pointer_to 600 400

check "the program still runs" alive "$MOKORIE_PID"
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
stop_as "$MOKORIE_PID"
finish
