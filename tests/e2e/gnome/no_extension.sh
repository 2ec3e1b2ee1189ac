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
check "the program says the extension is missing, and how to enable it" wait_ms 5000 says
point 1279 400
sleep 0.5
check "over a native window the palette does not appear" palette_hidden
check "the program runs on" alive "$MOKORIE_PID"
check "it printed that line alone" test "$(log_noise | wc -l)" -eq 1
finish
