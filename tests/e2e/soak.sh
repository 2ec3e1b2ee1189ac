#!/usr/bin/env bash
# A working day in short: 300 rounds of showing the palette, pasting into a GTK field and
# leaving, mixed with drops and dictionary changes, then pause and resume. Every paste arrives,
# every drop is in the file once, memory stays put, nothing is printed; a kill -9 leaves the
# files whole and the next start free.
source "$(dirname "$0")/lib.sh"
rounds="${2:-300}"
desk_start 96 || exit 1
prog=$(program_folder)
a=(); b=(); for i in $(seq 30); do a+=("(・ω・)"); b+=("(^_^)"); done
dictionary "$prog" a.dic "${a[@]}"
dictionary "$prog" b.dic "${b[@]}"
before_a=$(cat "$prog/顔文字辞書/a.dic" | od -An -tx1 -v | tr -d ' \n')
before_b=$(cat "$prog/顔文字辞書/b.dic" | od -An -tx1 -v | tr -d ' \n')
start_field soak
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
find_palette
read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"

current=a expected="" drops_a="" drops_b="" rss_early=0 lost=0
entry_of() { [ "$1" = a ] && echo "(・ω・)" || echo "(^_^)"; }
show() { xdotool mousemove 1200 300; poll_for 20 palette_visible; }
leave() { xdotool mousemove 600 300; poll_for 20 palette_hidden; sleep 0.15; }

for round in $(seq "$rounds"); do
    if (( round % 50 == 0 )); then
        # Choose the other dictionary with an arrow key in the chooser.
        show || lost=$((lost + 1))
        read -r px py _ _ <<<"$(geometry_of "$(palette_id)")"
        xdotool mousemove $((px + 40)) $((py + 10)) click 1
        sleep 0.2
        if [ "$current" = a ]; then xdotool key Down; current=b; else xdotool key Up; current=a; fi
        sleep 0.3
        leave
    fi
    if (( round % 30 == 0 )); then
        # A drop from the field: the field's own text is pasted text, so give it a line of its own.
        text="(drop$round)"
        focus_to "$FIELD_ID"
        saved=$(xclip -selection clipboard -o 2>/dev/null)
        field_set "$text"
        drag $((fx + 25)) $((fy + 54)) 1200 400
        if poll_for 30 has_box; then
            answer_box
            sleep 0.3
            if [ "$current" = a ]; then drops_a+="$text"$'\n'; else drops_b+="$text"$'\n'; fi
        else
            echo "round $round: the drop did not arrive"; lost=$((lost + 1))
        fi
        leave
        # Back to the text pasted so far.
        field_set "$expected"
        xdotool key End
    fi
    show || { echo "round $round: no palette"; lost=$((lost + 1)); continue; }
    xdotool click 1
    poll_for 20 palette_hidden || { echo "round $round: not dismissed"; lost=$((lost + 1)); }
    expected+=$(entry_of "$current")
    leave
    (( round == 10 )) && rss_early=$(awk '/^VmRSS/ {print $2}' "/proc/$MOKORIE_PID/status")
done
rss_late=$(awk '/^VmRSS/ {print $2}' "/proc/$MOKORIE_PID/status")

# Pause and resume from the icon.
read -r px py pw ph <<<"$(xwininfo -name panel | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
sleep 0.3
xdotool mousemove 1200 300; sleep 0.5
check "paused: no palette" palette_hidden
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
sleep 0.3
check "resumed: the palette shows again" show
leave

check "no round lost" test "$lost" -eq 0
got=$(field_text)
check "every paste arrived, in order" test "$got" = "$expected"
[ "$got" = "$expected" ] || { echo "expected ${#expected} characters, got ${#got}"; }
file_is() { # name hex-before drops
    local want="$2" line
    while IFS= read -r line; do [ -n "$line" ] && want+=$(printf '%s\r\n' "$line" | iconv -f UTF-8 -t CP932 | od -An -tx1 -v | tr -d ' \n'); done <<<"$3"
    [ "$(od -An -tx1 -v "$prog/顔文字辞書/$1" | tr -d ' \n')" = "$want" ]
}
check "every drop is in a.dic once" file_is a.dic "$before_a" "$drops_a"
check "every drop is in b.dic once" file_is b.dic "$before_b" "$drops_b"
echo "resident set: ${rss_early} kB after 10 rounds, ${rss_late} kB after $rounds"
check "the resident set grew by less than 5 MB" test $((rss_late - rss_early)) -lt 5120
check "nothing was printed" bash -c "! grep -v 'XDG_RUNTIME_DIR' '$E2E_TMP/mokorie.log' | grep -q ."
grep -v 'XDG_RUNTIME_DIR' "$E2E_TMP/mokorie.log" | head -5

kill -KILL "$MOKORIE_PID"; wait "$MOKORIE_PID" 2>/dev/null
start_program "$prog"
check "after kill -9 the next copy starts at once" wait_for "the program's icon in the tray" 30 icons_docked 24
check "a.dic is whole after the kill" file_is a.dic "$before_a" "$drops_a"
check "b.dic is whole after the kill" file_is b.dic "$before_b" "$drops_b"
finish
