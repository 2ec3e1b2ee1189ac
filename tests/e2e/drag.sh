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
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
find_palette # found in this shell, before any box
pal=$PALETTE_ID

read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"

text='(ﾉ≧∀≦)ﾉ～'
field_set "$text"
drag $((fx + 25)) $((fy + 54)) 1200 400
check "the drop asks first" wait_for "the program's box" 30 has_box
read -r bx _ bw _ <<<"$(geometry_of "$(box_id)")"
read -r px _ _ _ <<<"$(geometry_of "$pal")"
# No window manager stacks the box above the unmanaged palette: it must stand beside it.
check "the question stands clear of the palette" test $((bx + bw)) -le "$px"
answer_box
sleep 0.5
after=$(od -An -tx1 -v "$file" | tr -d ' \n')
added=$(printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)" | od -An -tx1 -v | tr -d ' \n')
check "the file gained exactly the dropped text and CR LF" test "$after" = "$before$added"

# An entry dragged out of the list into the emptied field.
focus_to "$FIELD_ID"
xdotool key ctrl+a BackSpace
xdotool mousemove 1200 300
poll_for 20 palette_visible
read -r px py _ _ <<<"$(geometry_of "$pal")"
drag 1180 $((py + 40)) $((fx + 60)) $((fy + 54))
sleep 0.5
check "the list keeps its entries" test "$(od -An -tx1 -v "$file" | tr -d ' \n')" = "$before$added"
got=$(field_text)
# Rows are a font's height apart: the press lands on one of the first two.
check "the dragged entry lands in the field" bash -c '[ "$1" = "(・ω・)" ] || [ "$1" = "(^_^)" ]' _ "$got"
echo "field: $got"
finish
