#!/usr/bin/env bash
# mokorie.exe under wine at 96 and at 144 dots per inch (the prefix's LogPixels): the palette is
# 2000 twips wide at the monitor's own scale (133 and 200 pixels), flush with the screen's right
# edge and down to the work area's bottom, its rows grow with the scale, and a click pastes the
# first entry into wine's notepad.
source "$(dirname "$0")/lib.sh"
[ -f "${2:-}" ] || { echo "usage: dpi.sh TOOLS_DIR MOKORIE_EXE" >&2; exit 2; }
wine_start || exit 1
title='顔文字もこりえ'

prog="$E2E_TMP/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie.exe"
cp -r "$(dirname "$MOKORIE_BIN")/顔文字辞書" "$prog/"
first=$(cd "$prog/顔文字辞書" && LC_ALL=C ls | grep '\.dic$' | head -1)
entry=$(head -n 1 "$prog/顔文字辞書/$first" | tr -d '\r' | iconv -f CP932 -t UTF-8)

# Where wine takes the scale from: the user's desktop setting, read as each program starts.
set_dpi() {
    local reg="$E2E_TMP/dpi.reg"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' "$1" >"$reg"
    timeout 60 wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >>"$WINE_LOG" 2>&1
}
list_line() { tool list_windows --children | grep -E '^  0x[0-9a-f]+ [01] .* ListBox ' | head -1; }
foreground() { tool list_windows --foreground; }
notepad_foreground() { foreground | grep -q '^0x[0-9a-f]* 1 .* Notepad '; }
notepad_holds() { [ "$(tool read_text notepad)" = "$1" ]; }

wine_bg "$E2E_TMP/notepad.out" notepad
notepad_id=""
for i in $(seq 200); do
    notepad_id=$(xdotool search --all --onlyvisible --class '^notepad\.exe$' 2>/dev/null | head -1)
    [ -n "$notepad_id" ] && break
    sleep 0.05
done
check "notepad shows" test -n "$notepad_id" || exit 1
cd "$E2E_TMP"
read -r _ wy _ wh <<<"$(desk_workarea)"

declare -A row_height width_at=([96]=133 [144]=200)
pasted=""
for dpi in 96 144; do
    set_dpi "$dpi" || { fail "LogPixels $dpi set"; continue; }
    wine_bg "$E2E_TMP/mokorie-$dpi.out" "$prog/mokorie.exe"
    MOKORIE_PID=$WINE_PID
    PALETTE_ID=""
    wait_ms 15000 bash -c '[ -n "$(xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null)" ]' _ "$MOKORIE_PID" "$title"
    check "$dpi dpi: notepad has the focus" focus_to "$notepad_id"
    xdotool mousemove $(centre_of "$notepad_id") click 1
    wait_ms 5000 notepad_foreground
    xdotool mousemove 1279 300
    if check "$dpi dpi: the palette shows at the right edge" wait_ms 5000 palette_visible; then
        read -r x y w h <<<"$(geometry_of "$(palette_id)")"
        echo "$dpi dpi: palette at $x,$y ${w}x$h"
        check "$dpi dpi: it is 2000 twips wide at this scale, ${width_at[$dpi]} pixels" test "$w" -eq "${width_at[$dpi]}"
        check "$dpi dpi: it stands flush with the screen's right edge" test "$((x + w))" -eq 1280
        check "$dpi dpi: it reaches down to the work area's bottom" test "$((y + h))" -eq "$((wy + wh))"
        read -r _ _ lx ly lw _ <<<"$(list_line)"
        row_height[$dpi]=$(list_line | sed -n 's/.* item-height=\([0-9]*\).*/\1/p')
        xdotool mousemove $((lx + lw / 2)) $((ly + 2 + ${row_height[$dpi]:-10} / 2)) click 1
        pasted+="$entry"
        check "$dpi dpi: a click pastes the first entry into notepad" wait_ms 3000 notepad_holds "$pasted" ||
            echo "notepad holds: $(tool read_text notepad)"
    fi
    xdotool mousemove 600 300
    kill "$MOKORIE_PID" 2>/dev/null
    wait "$MOKORIE_PID" 2>/dev/null
done
echo "rows: ${row_height[96]:-?} px at 96 dpi, ${row_height[144]:-?} px at 144 dpi"
check "the rows grow with the scale" test "$(( ${row_height[144]:-0} * 10 ))" -ge "$(( ${row_height[96]:-1} * 13 ))"
finish
