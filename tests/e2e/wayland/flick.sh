#!/usr/bin/env bash
# The pointer through the one-pixel strip and out again on headless sway, or with "kwin" on
# kwin_wayland --virtual, through our pointer tool so that nothing stands between the moves: flicks with no rest, rests of 100 to 150 ms,
# sweeps in steps; the kinds, rests and places come from a fixed start of a pseudo-random
# sequence, so every run makes the same moves. After every leave the palette is gone, and at the
# end the field has the keyboard and the program has printed nothing but its road.
# flick.sh MOKORIE WL_POINTER [kwin]; FLICKS rounds, 150 unless told.
if [ "${3:-}" = kwin ]; then source "$(dirname "$0")/../kwin/lib.sh"; else source "$(dirname "$0")/lib.sh"; fi
rounds="${FLICKS:-150}"

wl_begin || exit 1
prog="$UHOME/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie"
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$prog"
check "the field is fullscreen and has the keyboard" wl_target_field 4 field || exit 1
start_as "$WL_LOGS/mokorie.log" "$prog/mokorie"
MOKORIE_PID=$USER_PID
check "the program takes the Wayland road" \
    wl_wait "mokorie's word on its road" grep -q '^mokorie: Wayland at ' "$WL_LOGS/mokorie.log"

edge=$((WL_WIDTH - 1)) palette_left=$((WL_WIDTH - 133))
RANDOM=20261225
left_on_screen=0 shown=0 rested=0
for round in $(seq "$rounds"); do
    y=$((10 + RANDOM % 780))
    # Out to the left of where the palette stands: over it, the pointer keeps it.
    out=$((RANDOM % (palette_left - 20)))
    kind=$((RANDOM % 3))
    case $kind in
    0) wl_pointer_do "move $edge $y" "move $out $y" ;;
    1)
        wl_pointer_do "move $edge $y"
        sleep "0.$((100 + RANDOM % 51))"
        rested=$((rested + 1))
        wl_palette_shown && shown=$((shown + 1))
        wl_pointer_do "move $out $y"
        ;;
    2)
        for i in 1 2 3 4 5; do
            wl_pointer_do "move $((palette_left - 30 + (edge - palette_left + 30) * i / 5)) $y"
            sleep "0.0$((RANDOM % 4))"
        done
        wl_pointer_do "move $out $y"
        ;;
    esac
    # A bound that only a palette left on the screen exceeds, even on a slow machine.
    if ! wait_ms 5000 wl_palette_hidden; then
        left_on_screen=$((left_on_screen + 1))
        fail "round $round: the palette stayed after the pointer left (kind $kind, y $y, out at $out)"
        wl_pointer_do "move 600 400"
        wait_ms 5000 wl_palette_hidden
    fi
done
check "the rests showed the palette ($shown of $rested), so the leaves had something to hide" test "$shown" -ge $((rested / 2))
check "the palette went every time the pointer left ($left_on_screen stayed)" test "$left_on_screen" -eq 0
# The strip still works after all that, and the keyboard is still the field's.
wl_pointer_to "$edge" 300
check "the palette still shows at the edge" wl_wait "the palette at the edge" wl_palette_shown
wl_pointer_to 600 300
check "and goes when the pointer leaves" wl_wait "the palette hidden" wl_palette_hidden
check "the field has the keyboard" wl_focused "$FIELD_PID" "$FIELD_ACTIVE"
check "nothing reached the field" test -z "$(cat "$FIELD_OUT")"
check "the program still runs" alive "$MOKORIE_PID"
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
stop_as "$MOKORIE_PID"
finish
