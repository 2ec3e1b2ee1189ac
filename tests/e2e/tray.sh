#!/usr/bin/env bash
# The tray icon's commands: a left click pauses (crossed-out picture, no palette at the edge)
# and resumes; a right click gives notice and ends the program, also while paused.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"

# The one docked icon's centre, from trayer's panel.
icon_centre() {
    read -r px py pw ph <<<"$(xwininfo -name panel | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')"
    echo $((px + pw / 2)) $((py + ph / 2))
}
# Pixels of the icon's area that are yellow (the paused picture's cross) and red (its right
# columns, in both pictures): "Y R".
colour_counts() {
    read -r cx cy <<<"$(icon_centre)"
    import -window root -crop 20x20+$((cx - 10))+$((cy - 10)) -depth 8 rgb:- | od -An -tu1 -v |
        awk '{for (i = 1; i <= NF; i++) v[n++] = $i}
             END {for (i = 0; i + 2 < n; i += 3) {
                      if (v[i] > 180 && v[i+1] > 180 && v[i+2] < 100) y++
                      else if (v[i] > 180 && v[i+1] < 80 && v[i+2] < 80) r++ }
                  print y + 0, r + 0}'
}
is_running_picture() { read -r y r <<<"$(colour_counts)"; [ "$y" -eq 0 ] && [ "$r" -gt 10 ]; }
is_paused_picture() { read -r y r <<<"$(colour_counts)"; [ "$y" -gt 10 ] && [ "$r" -gt 5 ]; }
click_icon() { read -r cx cy <<<"$(icon_centre)"; xdotool mousemove "$cx" "$cy" click "$1"; }
ended() { ! alive "$MOKORIE_PID"; }
shows_at_edge() { xdotool mousemove 1200 300; poll_for 20 palette_visible; }
stays_away_at_edge() { xdotool mousemove 1200 300; sleep 0.5; palette_hidden; }

exit_by_notice() {
    click_icon 3
    check "a right click opens the notice" wait_for "the program's box" 30 has_box
    answer_box
    check "the program ends after the notice" poll_for 20 ended
    wait "$MOKORIE_PID"; local status=$?
    check "it ends with status 0" test "$status" -eq 0
    check "trayer holds no icon afterwards" wait_for "the tray without the program's icon" 30 icons_docked 2
}

start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.5
find_palette
check "the running picture shows" is_running_picture

click_icon 1
check "a left click shows the paused picture" poll_for 20 is_paused_picture
check "still one icon" icons_docked 24
check "paused: the palette does not show at the edge" stays_away_at_edge

click_icon 1
check "a second left click restores the running picture" poll_for 20 is_running_picture
check "resumed: the palette shows at the edge" shows_at_edge
xdotool mousemove 600 300
sleep 0.3
exit_by_notice

# The same exit while paused.
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.5
find_palette
click_icon 1
check "paused again" poll_for 20 is_paused_picture
exit_by_notice
finish
