#!/usr/bin/env bash
# GNOME's Wayland session without our Shell extension: the program says at its start what is
# missing and how to enable it, and runs on; the pointer over native windows is not seen, so the
# palette does not appear there.
source "$(dirname "$0")/lib.sh"

gnome_start
prog=$(program_folder)
dictionary "$prog" a.dic "(^_^)"
start_gtk4 "$E2E_TMP/gtk4.txt" fullscreen
point 640 400
MOKORIE_LOG="$E2E_TMP/mokorie.log"
start_gnome_program "$prog"
says() { grep -q "^mokorie: GNOME's Wayland session without our Shell extension.*gnome-extensions enable mokorie-edge@mokorie" "$MOKORIE_LOG"; }
check "the program says the extension is missing, and how to enable it" wait_ms "$GNOME_BOUND_MS" says
point 1279 400
sleep 0.5
check "over a native window the palette does not appear" palette_hidden
# Another program on the session bus telling the pointer is at the edge is not heard.
for i in 1 2 3 4 5; do
    gdbus emit --session --object-path /org/mokorie/Edge --signal org.mokorie.Edge1.Pointer 1279 400 >/dev/null
    sleep 0.1
done
sleep 0.5
check "a place told by another program than the shell shows no palette" palette_hidden
check "the program runs on" alive "$MOKORIE_PID"
check "it printed that line alone" test "$(log_noise | wc -l)" -eq 1
finish
