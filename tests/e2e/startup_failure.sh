#!/usr/bin/env bash
# A missing dictionary folder: the failure message, and after OK the program has ended and
# left no icon.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder) # no dictionary folder
start_program "$prog"
check "the failure message shows" wait_for "the program's failure message" 30 has_box 顔文字
answer_box 顔文字
check "the program ends after OK" poll_for 20 bash -c "! kill -0 $MOKORIE_PID 2>/dev/null"
wait "$MOKORIE_PID"; status=$?
check "it ends with a failure status" test "$status" -ne 0
check "no icon is left" wait_for "the tray without the program's icon" 30 icons_docked 2
finish
