#!/usr/bin/env bash
# Pastes under another keyboard map: set on the desk before the program starts, as a session
# does (ru,us: the first group has no Latin V; jp: the keys are laid out otherwise), or while it
# runs (dvorak puts V on another key, so a map read once sends the wrong one). Five pastes
# after the change land in a GTK field, exactly. Under ru alone no key types V: nothing is sent.
source "$(dirname "$0")/lib.sh"
layout="${2:?usage: keymap.sh PATH_TO_MOKORIE LAYOUT [VARIANT] [running]}"
variant="${3:-}" when="${4:-before}"
desk_start 96 || exit 1
map_is() {
    local q; q=$(setxkbmap -query)
    grep -q "^layout: *$layout\$" <<<"$q" && { [ -z "$variant" ] || grep -q "^variant: *$variant\$" <<<"$q"; }
}
set_map() {
    setxkbmap -layout "$layout" ${variant:+-variant "$variant"} || { fail "setxkbmap $layout $variant"; finish; }
    check "the desk's map is $layout $variant" map_is
}
[ "$when" = running ] || set_map
entry='～＼∥－①ｶﾞ\'
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done # any row holds the entry
dictionary "$prog" a.dic "${lines[@]}"
start_field target
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_in_tray 1
focus_to "$FIELD_ID"

pastes=5
paste_once() {
    xdotool mousemove 1200 300
    poll_for 20 palette_visible || { fail "paste $i: the palette shows"; return 1; }
    xdotool click 1
    poll_for 20 palette_hidden || fail "paste $i: the click dismisses the palette"
    xdotool mousemove 600 300
    poll_for 20 palette_hidden
    poll_for 20 focus_within "$FIELD_ID" || fail "paste $i: the field has the keyboard again"
}
if [ "$when" = running ]; then
    # One paste under the map the program started with, so that it has used that one.
    i=0; paste_once
    pastes=6
    set_map
fi
for i in 1 2 3 4 5; do paste_once; done

if [ "$layout" = ru ]; then
    # No group holds a Latin V: nothing may be typed (a lone "v" least of all), and stderr says why.
    got=$(field_text)
    check "nothing is typed without a V key" test -z "$got"
    check "stderr names the missing key" grep -q "no key for V" "$E2E_TMP/mokorie.log"
    finish
fi
expected=""; for i in $(seq "$pastes"); do expected+="$entry"; done
got=$(field_text)
check "the field holds exactly $pastes pastes of the entry" test "$got" = "$expected"
[ "$got" = "$expected" ] || { echo "expected: $expected"; echo "got:      $got"; }
noise=$(log_noise)
check "the program printed nothing but Qt's runtime-dir note" test -z "$noise"
[ -z "$noise" ] || echo "$noise" | head -20
finish
