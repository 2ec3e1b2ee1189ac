#!/usr/bin/env bash
# The paste on kwin_wayland --virtual under layouts whose first group has no Latin V (ru,us)
# or other keys (jp,us), as KWin reads them from the user's settings at start: 5 pastes each
# land exactly in a GTK 4 field. (KWin tells its layouts on the bus only when it has more than
# one, hence jp with us after it.)
source "$(dirname "$0")/lib.sh"
entry='(｀・ω・´)ｶﾞ\'
rounds=5

cp "$MOKORIE_BIN" "$KWIN_PROG/mokorie"
dictionary "$KWIN_PROG" a.dic "$entry" "$entry" "$entry"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$KWIN_PROG"
repeat() { local i; for i in $(seq "$2"); do printf '%s' "$1"; done; }
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
layouts_are() { [ "$(kwin_layouts_in_use)" = "$1" ]; }

for map in ru,us jp,us; do
    kwin_layouts "$map"
    kwin_start || exit 1
    check "$map: KWin has the layouts" wl_wait "KWin's layouts $map" layouts_are "$map"
    kwin_field 4 "gtk4-${map/,/-}" || exit 1
    start_as "$WL_LOGS/mokorie.log" "$KWIN_PROG/mokorie"
    MOKORIE_PID=$USER_PID
    wl_wait "mokorie's word on its road" grep -q "^mokorie: Wayland at wayland-mokorie: " "$WL_LOGS/mokorie.log" ||
        { log_of "$WL_LOGS/mokorie.log"; exit 1; }
    for i in $(seq "$rounds"); do
        wl_pointer_to $((WL_WIDTH - 1)) 40 && wl_wait "$map: the palette at the edge" wl_palette_shown &&
            wl_pointer_to $((WL_WIDTH - 60)) 40 && wl_click &&
            wl_wait "$map: entry $i in the field" file_is "$FIELD_OUT" "$(repeat "$entry" "$i")" &&
            wl_pointer_to 600 400 || { fail "$map: round $i"; break; }
    done
    check "$map: the field holds exactly the $rounds entries" file_is "$FIELD_OUT" "$(repeat "$entry" "$rounds")"
    check "$map: the program printed nothing but its road" \
        test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
    stop_as "$MOKORIE_PID"
    stop_as "$FIELD_PID"
    kwin_stop
done
finish
