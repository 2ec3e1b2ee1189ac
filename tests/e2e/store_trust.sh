#!/usr/bin/env bash
# Folders others may change are not written. A copy whose program folder everyone may write
# (someone has put a link to the user's private file there) keeps its dictionaries in the user's
# own folder: the drop lands there and neither the private file nor the program's files change.
# A user's folder that others may write ends the start with its cause on stderr.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# A program this case has waited for: its pid may be another's by the cleanup.
forget() { local p kept=(); for p in "${E2E_PIDS[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done; E2E_PIDS=("${kept[@]}"); }

prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
chmod 777 "$prog"
printf 'secret\r\n' >"$E2E_TMP/private.txt"
ln -s "$E2E_TMP/private.txt" "$prog/顔文字辞書/0-link.dic"
shipped_before=$(hex "$prog/顔文字辞書/a.dic")
export HOME="$E2E_TMP/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
user="$HOME/.local/share/mokorie/顔文字辞書"

start_field source
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_in_tray 1
sleep 0.3
find_palette
only_a() { [ "$(ls "$user" 2>/dev/null)" = a.dic ]; }
check "the user's folder holds the program's dictionary and not the link" poll_for 20 only_a
before=$(hex "$user/a.dic")
text='(ﾉ≧∀≦)ﾉ～'
added=$(printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)" | od -An -tx1 -v | tr -d ' \n')
read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"
field_set "$text"
drag $((fx + 25)) $((fy + 54)) 1200 400
check "the drop asks first" wait_for "the program's box" 30 has_box
answer_box
file_is() { [ "$(hex "$1")" = "$2" ]; }
check "the drop lands in the user's own folder" poll_for 20 file_is "$user/a.dic" "$before$added"
check "the private file is as it was" test "$(cat "$E2E_TMP/private.txt")" = $'secret\r'
check "the program folder's dictionary is as it was" test "$(hex "$prog/顔文字辞書/a.dic")" = "$shipped_before"
check "the link is still a link" test -L "$prog/顔文字辞書/0-link.dic"
kill "$MOKORIE_PID"
wait "$MOKORIE_PID" 2>/dev/null
forget "$MOKORIE_PID"
check "its icon goes when it ends" wait_for "the tray without the program's icon" 30 icons_in_tray 0

# Now others may write the user's folder: the start fails and says why.
chmod 777 "$user"
MOKORIE_LOG="$E2E_TMP/shared.log"
start_program "$prog"
check "a user's folder others may write gives the failure message" wait_for "the program's failure message" 30 has_box 顔文字
answer_box 顔文字
check "the program ends after OK" poll_for 20 bash -c "! kill -0 $MOKORIE_PID 2>/dev/null"
wait "$MOKORIE_PID"
status=$?
forget "$MOKORIE_PID"
check "it ends with a failure status" test "$status" -ne 0
check "stderr names the cause" grep -qF "mokorie: 辞書フォルダ「$user/」はほかの利用者も書き込めるので使いません" "$MOKORIE_LOG"
check "the user's file is as it was" test "$(hex "$user/a.dic")" = "$before$added"
finish
