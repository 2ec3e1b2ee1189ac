#!/usr/bin/env bash
# The palette on kwin_wayland --virtual with two outputs side by side, and on one output at the
# fractional scale 1.5 and at 2: it shows only at the desktop's right edge, not at the edge
# between the outputs, stands flush against that edge over a fullscreen GTK 4 field, and a click
# on an entry pastes it there.
source "$(dirname "$0")/lib.sh"
entry='(｀・ω・´)ｶﾞ\'
cp "$MOKORIE_BIN" "$KWIN_PROG/mokorie"
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$KWIN_PROG" a.dic "${lines[@]}"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$KWIN_PROG"
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
white_at() { [ "$(wl_region_ppm "$@" | ppm_white_percent)" -ge 90 ]; } # x y w h: nearly all white
none_white_at() { [ "$(wl_region_ppm "$@" | ppm_white_percent)" -eq 0 ]; }

for setup in "2 1" "1 1.5" "1 2"; do
    read -r KWIN_OUTPUTS KWIN_SCALE <<<"$setup"
    what="$KWIN_OUTPUTS output(s) at scale $KWIN_SCALE"
    kwin_start || exit 1
    kwin_field 4 "field-$KWIN_OUTPUTS-$KWIN_SCALE" || exit 1
    start_as "$WL_LOGS/mokorie.log" "$KWIN_PROG/mokorie"
    MOKORIE_PID=$USER_PID
    wl_wait "mokorie's word on its road" grep -q "^mokorie: Wayland at " "$WL_LOGS/mokorie.log" ||
        { log_of "$WL_LOGS/mokorie.log"; exit 1; }
    if [ "$KWIN_OUTPUTS" = 2 ]; then
        inner=$((WL_WIDTH / 2))
        wl_pointer_to $((inner - 1)) 300
        sleep 0.5
        check "$what: the edge between the outputs shows no palette" \
            none_white_at $((inner - 130)) 400 130 380
        wl_pointer_to "$inner" 300
        sleep 0.5
        check "$what: nor does the left edge of the right output" none_white_at "$inner" 400 130 380
    fi
    wl_pointer_to $((WL_WIDTH - 1)) 300
    check "$what: the desktop's right edge shows the palette" wl_wait "the palette at the edge" wl_palette_shown
    check "$what: the palette stands flush against the edge" white_at $((WL_WIDTH - 1)) 400 1 380
    wl_pointer_to $((WL_WIDTH - 60)) 300 && wl_click
    check "$what: a click pastes the entry" wl_wait "the entry in the field" file_is "$FIELD_OUT" "$entry"
    check "$what: the palette hides" wl_wait "the palette hidden" wl_palette_hidden
    check "$what: the program printed nothing but its road" \
        test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
    log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -5
    stop_as "$MOKORIE_PID"
    stop_as "$FIELD_PID"
    kwin_stop
done
finish
