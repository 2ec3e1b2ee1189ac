#!/usr/bin/env bash
# mokorie.exe under wine on a desk with openbox and trayer: the icon docks; the palette shows at
# the right edge and goes when the pointer leaves; a click pastes the first entry into wine's
# notepad; text dragged in from another Win32 program lands in the dictionary byte for byte;
# the icon pauses and resumes; a right click gives notice and ends the program.
source "$(dirname "$0")/lib.sh"
[ -f "${2:-}" ] || { echo "usage: palette.sh TOOLS_DIR MOKORIE_EXE" >&2; exit 2; }
wine_start || exit 1
title='顔文字もこりえ'
dropped='（＾ω＾）テスト'

# A folder of the run's own, so that the drop writes into a copy and not into the build tree.
prog="$E2E_TMP/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie.exe"
cp -r "$(dirname "$MOKORIE_BIN")/顔文字辞書" "$prog/"
# The list shows the first dictionary by name (the names' UTF-8 bytes), from its first line.
first=$(cd "$prog/顔文字辞書" && LC_ALL=C ls | grep '\.dic$' | head -1)
dic="$prog/顔文字辞書/$first"
entry=$(head -n 1 "$dic" | tr -d '\r' | iconv -f CP932 -t UTF-8)
echo "first dictionary $first, first entry $entry"
second_dic=$(cd "$prog/顔文字辞書" && LC_ALL=C ls | grep '\.dic$' | sed -n 2p)
second_entry=$(head -n 1 "$prog/顔文字辞書/$second_dic" | tr -d '\r' | iconv -f CP932 -t UTF-8)
second_count=$(tr -cd '\r' <"$prog/顔文字辞書/$second_dic" | wc -c)

# The window of wine's notification area docked in trayer, and its geometry.
tray_icon() { xwininfo -name panel -tree 2>/dev/null | awk '/"explorer.exe"/ {print $1; exit}'; }
icon_docked() { [ -n "$(tray_icon)" ]; }
icon_gone() { [ -z "$(tray_icon)" ]; }
# trayer has a fixed width on this desk (see DESK_TRAYER_WIDTH): the icon is clicked where it
# shows, and each delete and add of the icon docks a new window.
click_icon() { xdotool mousemove $(centre_of "$(tray_icon)") click "$1"; }
redocked() { local now; now=$(tray_icon); [ -n "$now" ] && [ "$now" != "$1" ]; }
left_click_redocks() { local icon; icon=$(tray_icon); click_icon 1 && wait_ms 3000 redocked "$icon"; }
# The docked picture's pixels: red columns running; crossed out in yellow when paused.
icon_pixels() { # "red yellow" counts
    local x y w h
    read -r x y w h <<<"$(geometry_of "$(tray_icon)")"
    screen_rgb "$x" "$y" "$w" "$h" | tr -s ' \n' '\n' | grep -v '^$' | paste - - - |
        awk '$1 > 200 && $2 < 60 && $3 < 60 {r++} $1 > 200 && $2 > 200 && $3 < 80 {y++}
             END {print r + 0, y + 0}'
}
shows_running() { local r y; read -r r y <<<"$(icon_pixels)"; [ "$r" -gt 0 ] && [ "$y" -eq 0 ]; }
shows_paused() { local r y; read -r r y <<<"$(icon_pixels)"; [ "$y" -gt 0 ]; }

# The list's place on the screen and its entries, from the Win32 side.
list_line() { tool list_windows --children | grep -E '^  0x[0-9a-f]+ [01] .* ListBox ' | head -1; }
list_items() { list_line | sed -n 's/.* items=\([0-9]*\) .*/\1/p'; }
box_says() { tool read_text title "$title" | grep -qF "$1"; }
foreground() { tool list_windows --foreground; }
notepad_foreground() { foreground | grep -q '^0x[0-9a-f]* 1 .* Notepad '; }
palette_foreground() { foreground | grep -q ' mokorie\.Form1 '; }
list_shows() { [ "$(list_items)" = "$1" ]; }
notepad_holds() { [ "$(tool read_text notepad)" = "$1" ]; }
ended() { ! alive "$MOKORIE_PID"; }

# A foreign text field: wine's notepad. wine starts it as a process of its own, so its window
# is found by its class, on this desk where no other notepad runs.
wine_bg "$E2E_TMP/notepad.out" notepad
notepad_id=""
for i in $(seq 200); do
    notepad_id=$(xdotool search --all --onlyvisible --class '^notepad\.exe$' 2>/dev/null | head -1)
    [ -n "$notepad_id" ] && break
    sleep 0.05
done
check "notepad shows" test -n "$notepad_id" || exit 1

cd "$E2E_TMP" # not the program's folder: it finds its dictionaries beside itself
MOKORIE_LOG="$E2E_TMP/mokorie.out"
wine_bg "$MOKORIE_LOG" "$prog/mokorie.exe"
MOKORIE_PID=$WINE_PID

check "the icon docks into trayer" wait_ms 15000 icon_docked
check "it shows the running picture" wait_ms 5000 shows_running || echo "red, yellow: $(icon_pixels)"
# A second copy ends at once and adds no icon; the first runs on.
wine "$prog/mokorie.exe" >>"$WINE_LOG" 2>&1 &
second=$!
E2E_PIDS+=("$second")
check "a second copy ends at once" wait_ms 10000 bash -c '! kill -0 "$1" 2>/dev/null' _ "$second"
wait "$second"
check "it ends with status 0" test "$?" -eq 0
check "the tray holds one icon still" test "$(xwininfo -name panel -tree 2>/dev/null | grep -c '"explorer.exe"')" -eq 1
check "the first copy runs on" alive "$MOKORIE_PID"
echo "trayer's panel is $(tray_width) px wide; the icon: $(geometry_of "$(tray_icon)")"
# Found once, before any box: the program's one X window of its title.
wait_ms 5000 bash -c '[ -n "$(xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null)" ]' _ "$MOKORIE_PID" "$title"
PALETTE_ID=$(xdotool search --all --pid "$MOKORIE_PID" --name "^$title\$" 2>/dev/null | head -1)
check "the palette's window exists" test -n "$PALETTE_ID"

# The edge.
read -r _ wy _ wh <<<"$(desk_workarea)"
xdotool mousemove 1279 300
check "the palette shows when the pointer reaches the right edge" wait_ms 3000 palette_visible
read -r x y w h <<<"$(geometry_of "$PALETTE_ID")"
echo "palette at $x,$y ${w}x$h"
check "it stands flush with the screen's right edge" test "$((x + w))" -eq 1280
check "it reaches down to the work area's bottom" test "$((y + h))" -eq "$((wy + wh))"
xdotool mousemove 600 300
check "it hides when the pointer leaves the edge" wait_ms 3000 palette_hidden

# A paste into notepad.
# A click into notepad's text, as before typing there: the X focus alone has been seen to leave
# wine's foreground window on trayer's socket.
check "notepad has the focus" focus_to "$notepad_id"
xdotool mousemove $(centre_of "$notepad_id") click 1
check "notepad is wine's foreground window" wait_ms 5000 notepad_foreground
xdotool mousemove 1279 300
if check "the palette shows over notepad" wait_ms 3000 palette_visible; then
    check "notepad keeps the foreground while the palette shows" notepad_foreground
    read -r _ _ lx ly lw _ <<<"$(list_line)"
    item_h=$(list_line | sed -n 's/.* item-height=\([0-9]*\).*/\1/p')
    items_before=$(list_items)
    echo "list at $lx,$ly, ${lw} wide, items $items_before of height $item_h"
    xdotool mousemove $((lx + lw / 2)) $((ly + 2 + item_h / 2))
    check "the pointer over the list leaves notepad the foreground" notepad_foreground
    xdotool click 1
    check "the click dismisses the palette" wait_ms 3000 palette_hidden
    check "notepad holds exactly the first entry" wait_ms 3000 notepad_holds "$entry" ||
        echo "the foreground window after the paste: $(foreground)"
    echo "notepad holds: $(tool read_text notepad)"
fi
xdotool mousemove 600 300
sleep 0.3

# A drop from another Win32 program.
bytes_before=$(hex_of "$dic")
items_before=$(list_items)
SOURCE_OUT="$E2E_TMP/source.out"
wine_bg "$SOURCE_OUT" "$WINE_TOOLS/drag_source.exe" --formats=unicode "$dropped"
SOURCE_PID=$WINE_PID
source_id=$(wait_window "$SOURCE_PID" drag-source)
if check "the drag source shows" test -n "$source_id"; then
    read -r sx sy <<<"$(centre_of "$source_id")"
    # Into the strip, where the palette comes up under the pointer, and on over the list.
    drag "$sx" "$sy" 1213 400
    check "the source is told copy" wait_ms 5000 grep -qx "drop copy" "$SOURCE_OUT"
    check "the question comes" wait_ms 5000 has_box
    check "the question shows the dropped text" box_says "$dropped" ||
        tool read_text title "$title"
    check "the question is answered" answer_box
    expected="$bytes_before$(cp932_hex "$dropped")0d0a"
    check "the dictionary gains the text in code page 932 and CR LF, byte for byte" \
        wait_ms 5000 bash -c '[ "$(od -An -tx1 -v "$1" | tr -d " \n")" = "$2" ]' _ "$dic" "$expected"
    check "the list gains the entry" test "$(list_items)" = "$((items_before + 1))"
fi
for name in "$first" "$second_dic"; do
    check "the build tree's $name is as shipped" \
        cmp -s "$(dirname "$MOKORIE_BIN")/顔文字辞書/$name" "$E2E_ROOT/resources/顔文字辞書/$name"
done
xdotool mousemove 600 300
wait_ms 3000 palette_hidden

# Choosing in the chooser, after the question box: a click into its field takes the keyboard
# for that moment, Down chooses the next dictionary, and the next paste still lands in notepad.
check "notepad takes the focus back" focus_to "$notepad_id"
xdotool mousemove $(centre_of "$notepad_id") click 1
wait_ms 5000 notepad_foreground
xdotool mousemove 1279 300
if check "the palette shows again" wait_ms 3000 palette_visible; then
    read -r px py pw _ <<<"$(geometry_of "$PALETTE_ID")"
    xdotool mousemove $((px + pw / 3)) $((py + 8))
    sleep 0.3
    xdotool click 1
    check "a click into the chooser gives the palette the foreground" \
        wait_ms 3000 palette_foreground
    xdotool key Down
    check "Down chooses $second_dic and the list shows its $second_count entries" \
        wait_ms 3000 list_shows "$second_count"
    read -r _ _ lx ly lw _ <<<"$(list_line)"
    xdotool mousemove $((lx + lw / 2)) $((ly + 2 + item_h / 2)) click 1
    check "the click pastes that dictionary's first entry into notepad" \
        wait_ms 3000 notepad_holds "$entry$second_entry" || echo "notepad holds: $(tool read_text notepad)"
    check "notepad has the foreground again" notepad_foreground
fi
xdotool mousemove 600 300
wait_ms 3000 palette_hidden

# The icon's commands. The icon stands in the edge strip, so the pointer on it is in the strip.
check "a left click on the icon deletes it and adds it again" left_click_redocks
check "it shows the paused picture" wait_ms 3000 shows_paused || echo "red, yellow: $(icon_pixels)"
sleep 0.5
check "paused: the palette does not show, though the pointer is in the strip" palette_hidden
check "a second left click deletes and adds it again" left_click_redocks
check "it shows the running picture again" wait_ms 3000 shows_running || echo "red, yellow: $(icon_pixels)"
check "resumed with the pointer in the strip: the palette shows" wait_ms 3000 palette_visible
xdotool mousemove 600 300
wait_ms 3000 palette_hidden
click_icon 3
check "a right click gives notice" wait_ms 5000 has_box
check "the notice says 終了します" box_says "終了します"
check "the notice is answered" answer_box
check "the program ends once the notice is closed" wait_ms 5000 ended
wait "$MOKORIE_PID"
status=$?
check "the program ends with status 0" test "$status" -eq 0
check "the icon is gone from trayer" wait_ms 5000 icon_gone
finish
