#!/usr/bin/env bash
# A missing dictionary folder: the failure message, and after OK the program has ended and
# left no icon.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder) # no dictionary folder
start_program "$prog"
box_id() { xdotool search --all --pid "$MOKORIE_PID" --onlyvisible --name '^顔文字$' 2>/dev/null | head -1; }
check "the failure message shows" wait_ms 5000 bash -c "[ -n \"\$(xdotool search --all --pid $MOKORIE_PID --onlyvisible --name '^顔文字\$' 2>/dev/null)\" ]"
box=$(box_id)
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
check "the program ends after OK" wait_ms 5000 bash -c "! kill -0 $MOKORIE_PID 2>/dev/null"
wait "$MOKORIE_PID"; status=$?
check "it ends with a failure status" test "$status" -ne 0
check "no icon is left" wait_ms 3000 icons_docked 2
finish
