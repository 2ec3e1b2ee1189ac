#!/usr/bin/env bash
# The pointer through the strip and out again, 300 times: flicks with no rest, rests of up to
# 150 ms, sweeps in steps; the kinds, rests and places come from a fixed start of a pseudo-random sequence, so every run
# makes the same moves. After every leave the palette is gone, and at the end the field has the
# keyboard and the program has printed nothing.
source "$(dirname "$0")/lib.sh"
rounds="${2:-300}"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
start_field typing
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_in_tray 1
focus_to "$FIELD_ID"
find_palette
# Its showings are counted from its own map events, which no flick waits for.
stdbuf -oL xev -id "$PALETTE_ID" -event structure >"$E2E_TMP/palette.events" 2>/dev/null &
E2E_PIDS+=($!)
strip=1147 # 133 px at 96 dpi

RANDOM=20261222
left_on_screen=0
for round in $(seq "$rounds"); do
    y=$((10 + RANDOM % 780)) in=$((strip + RANDOM % 133))
    # Out by one column now and then: the strip's own edge.
    if ((RANDOM % 4 == 0)); then out=$((strip - 1)); else out=$((RANDOM % strip)); fi
    kind=$((RANDOM % 3))
    case $kind in
    0) xdotool mousemove "$in" "$y" mousemove "$out" "$y" ;;
    1) xdotool mousemove "$in" "$y" sleep "0.$(printf '%03d' $((RANDOM % 151)))" mousemove "$out" "$y" ;;
    2)
        steps=()
        for i in 1 2 3 4 5; do
            steps+=(mousemove $((strip + (1279 - strip) * i / 5)) "$y" sleep "0.0$((RANDOM % 4))")
        done
        xdotool mousemove $((strip - 30)) "$y" "${steps[@]}" mousemove "$out" "$y"
        ;;
    esac
    # A bound that only a palette left on the screen exceeds, even on a slow machine.
    if ! poll_for 20 palette_hidden; then
        left_on_screen=$((left_on_screen + 1))
        fail "round $round: the palette stayed after the pointer left (kind $kind, y $y, out at $out)"
        xdotool mousemove 600 400
        poll_for 20 palette_hidden
    fi
done
shown=$(grep -c '^MapNotify' "$E2E_TMP/palette.events")
check "the rounds showed the palette ($shown times), so the leaves had something to hide" test "$shown" -ge 20
check "the palette went every time the pointer left ($left_on_screen stayed)" test "$left_on_screen" -eq 0
# The strip still works after all that, and the keyboard is still the field's.
xdotool mousemove 1200 300
check "the palette still shows in the strip" poll_for 20 palette_visible
xdotool mousemove 600 300
check "and goes when the pointer leaves" poll_for 20 palette_hidden
check "the field has the keyboard" poll_for 20 focus_within "$FIELD_ID"
check "the program still runs" alive "$MOKORIE_PID"
noise=$(log_noise)
check "the program printed nothing but Qt's runtime-dir note" test -z "$noise"
[ -z "$noise" ] || echo "$noise" | head -20
finish
