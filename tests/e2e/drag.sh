#!/usr/bin/env bash
# Text dragged from another toolkit's field onto the list lands in the file byte for byte;
# an entry dragged out of the list lands in the field, and the list and the file keep it.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)" "(^_^)"
file="$prog/顔文字辞書/a.dic"
before=$(od -An -tx1 -v "$file" | tr -d ' \n')
start_field source
start_program "$prog"
wait_ms 5000 icons_docked 24
sleep 0.3
pal=$(palette_id)

read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"
drag() { # from-x from-y to-x to-y
    xdotool mousemove "$1" "$2"; sleep 0.2
    xdotool mousedown 1
    local i
    # A few short moves start the drag where it was pressed, as a hand does.
    for i in 1 2 3 4; do xdotool mousemove_relative -- -4 0; sleep 0.05; done
    for i in $(seq 1 20); do
        xdotool mousemove $(( $1 + ($3 - $1) * i / 20 )) $(( $2 + ($4 - $2) * i / 20 ))
        sleep 0.03
    done
    # Moves once the palette is up, as a hand makes: the first answers may predate it.
    sleep 0.3
    for i in 1 2 3; do
        xdotool mousemove $(( $3 + 4 * i )) $(( $4 + 4 * i )); sleep 0.1
    done
    xdotool mousemove "$3" "$4"; sleep 0.3
    xdotool mouseup 1
}

# Text into the field through the clipboard, selected.
text='(ﾉ≧∀≦)ﾉ～'
printf '%s' "$text" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 0.2
xdotool windowactivate --sync "$FIELD_ID"
xdotool key ctrl+v ctrl+a
sleep 0.2
drag $((fx + 25)) $((fy + 54)) 1200 400
box_id() { xdotool search --all --pid "$MOKORIE_PID" --onlyvisible --name '^顔文字もこりえ$' 2>/dev/null | grep -v "^$pal\$" | head -1; }
check "the drop asks first" wait_ms 5000 bash -c "[ -n \"\$(xdotool search --all --pid $MOKORIE_PID --onlyvisible --name '^顔文字もこりえ\$' | grep -v '^$pal\$')\" ]"
box=$(box_id)
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return
sleep 0.5
after=$(od -An -tx1 -v "$file" | tr -d ' \n')
added=$(printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)" | od -An -tx1 -v | tr -d ' \n')
check "the file gained exactly the dropped text and CR LF" test "$after" = "$before$added"

# An entry dragged out of the list into the emptied field.
xdotool windowactivate --sync "$FIELD_ID"
xdotool key ctrl+a BackSpace
xdotool mousemove 1200 300
wait_ms 2000 palette_visible
read -r px py _ _ <<<"$(geometry_of "$pal")"
drag 1180 $((py + 40)) $((fx + 60)) $((fy + 54))
sleep 0.5
check "the list keeps its entries" test "$(od -An -tx1 -v "$file" | tr -d ' \n')" = "$before$added"
got=$(field_text)
# Rows are a font's height apart: the press lands on one of the first two.
check "the dragged entry lands in the field" bash -c '[ "$1" = "(・ω・)" ] || [ "$1" = "(^_^)" ]' _ "$got"
echo "field: $got"
finish
