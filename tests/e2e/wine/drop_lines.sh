#!/usr/bin/env bash
# mokorie.exe under wine: a drop of two lines from another Win32 program asks once and becomes
# two entries in the file and two rows in the list; drops declined with Escape or by closing
# the box add nothing; a click in the screen's last pixel column pastes the row there.
source "$(dirname "$0")/lib.sh"
[ -f "${2:-}" ] || { echo "usage: drop_lines.sh TOOLS_DIR MOKORIE_EXE" >&2; exit 2; }
wine_start || exit 1
title='顔文字もこりえ'

prog="$E2E_TMP/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie.exe"
dictionary "$prog" a.dic "(・ω・)"
dic="$prog/顔文字辞書/a.dic"

list_line() { tool list_windows --children | grep -E '^  0x[0-9a-f]+ [01] .* ListBox ' | head -1; }
list_items() { list_line | sed -n 's/.* items=\([0-9]*\) .*/\1/p'; }
list_shows() { [ "$(list_items)" = "$1" ]; }
box_says() { tool read_text title "$title" | grep -qF "$1"; }
icon_docked() { xwininfo -name panel -tree 2>/dev/null | grep -q '"explorer.exe"'; }

cd "$E2E_TMP"
wine_bg "$E2E_TMP/mokorie.out" "$prog/mokorie.exe"
MOKORIE_PID=$WINE_PID
check "the icon docks" wait_ms 15000 icon_docked || finish
wait_ms 5000 bash -c '[ -n "$(xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null)" ]' _ "$MOKORIE_PID" "$title"
PALETTE_ID=$(xdotool search --all --pid "$MOKORIE_PID" --name "^$title\$" 2>/dev/null | head -1)
check "the palette's window exists" test -n "$PALETTE_ID" || finish

SOURCE_OUT="$E2E_TMP/source.out"
drop() { # text
    wine_bg "$SOURCE_OUT" "$WINE_TOOLS/drag_source.exe" --formats=unicode "$1"
    SOURCE_PID=$WINE_PID
    local id; id=$(wait_window "$SOURCE_PID" drag-source)
    [ -n "$id" ] || { fail "the drag source shows"; return 1; }
    read -r sx sy <<<"$(centre_of "$id")"
    drag "$sx" "$sy" 1213 400
}
stop_source() { kill "$SOURCE_PID" 2>/dev/null; wait "$SOURCE_PID" 2>/dev/null; }

before=$(hex_of "$dic")
drop $'(^_^)v\r\n\r\n(＾ω＾)'
check "two lines: the question comes" wait_ms 5000 has_box
check "two lines: it shows the text as dropped" box_says "(^_^)v" || tool read_text title "$title"
check "two lines: OK" answer_box
expected="$before$(cp932_hex '(^_^)v')0d0a$(cp932_hex '(＾ω＾)')0d0a"
check "two lines: the file gains two entries, byte for byte" \
    wait_ms 5000 bash -c '[ "$(od -An -tx1 -v "$1" | tr -d " \n")" = "$2" ]' _ "$dic" "$expected"
check "two lines: the list shows three rows" wait_ms 3000 list_shows 3
stop_source

for how in Escape alt+F4; do
    before=$(hex_of "$dic")
    drop "(-_-)zzz"
    check "$how: the question comes" wait_ms 5000 has_box
    b=$(box_id)
    focus_to "$b"
    xdotool key "$how"
    check "$how: the box goes" wait_ms 5000 bash -c "! xwininfo -id $b 2>/dev/null | grep -q IsViewable"
    sleep 0.5
    check "$how: the file is as it was" test "$(hex_of "$dic")" = "$before"
    check "$how: the list still shows three rows" list_shows 3
    stop_source
done

# The third row in the screen's last pixel column: the second dropped line goes to the clipboard.
read -r _ _ lx ly lw _ <<<"$(list_line)"
item_h=$(list_line | sed -n 's/.* item-height=\([0-9]*\).*/\1/p')
echo "list at $lx,$ly, $lw wide, rows $item_h high"
xdotool mousemove 1279 $((ly + 2 + item_h * 5 / 2))
check "the palette shows at the edge" wait_ms 3000 palette_visible
sleep 0.3
xdotool click 1
check "the last column: the palette goes" wait_ms 3000 palette_hidden
check "the last column: the third row is on the clipboard" \
    wait_ms 3000 bash -c '[ "$(xclip -selection clipboard -o 2>/dev/null)" = "(＾ω＾)" ]' ||
    echo "clipboard: $(xclip -selection clipboard -o 2>/dev/null)"
check "the program runs on" alive "$MOKORIE_PID"
finish
