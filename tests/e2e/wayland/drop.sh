#!/usr/bin/env bash
# Drops onto the palette on headless sway, or with "kwin" on kwin_wayland --virtual, from a GTK
# drag source of our own: the drag reaching the right edge shows the palette; text dropped on
# the list asks first, in a box that takes the keyboard, and once answered lands byte for byte
# in the dictionary (code page 932, CR LF); a file's drop adds nothing, asks nothing, and the
# source is told it was refused.
# drop.sh MOKORIE WL_POINTER [kwin]
if [ "${3:-}" = kwin ]; then source "$(dirname "$0")/../kwin/lib.sh"; else source "$(dirname "$0")/lib.sh"; fi
text='(｀・ω・´)ﾄﾞﾛｯﾌﾟ～＼'
for f in "$E2E_ROOT/tests/e2e/drag_source.py"; do [ -e "$f" ] || { echo "FAIL: missing $f"; exit 1; }; done

wl_begin || exit 1
prog="$UHOME/prog"
mkdir -p "$prog"
cp "$MOKORIE_BIN" "$prog/mokorie"
cp "$E2E_ROOT/tests/e2e/drag_source.py" "$UHOME/bin/"
dictionary "$prog" a.dic "(^_^)"
file="$prog/顔文字辞書/a.dic"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$prog" "$UHOME/bin"
start_as "$WL_LOGS/mokorie.log" "$prog/mokorie"
MOKORIE_PID=$USER_PID
check "the program takes the Wayland road" \
    wl_wait "mokorie's word on its road" grep -q '^mokorie: Wayland at ' "$WL_LOGS/mokorie.log"

refuses() { ! "$@"; }
file_hex() { od -An -tx1 -v "$file" | tr -d ' \n'; }
# The program's windows besides the palette, which is no view of the compositor's: its boxes.
box_pid_view() { wl_view "$MOKORIE_PID"; }
has_box() { [ -n "$(box_pid_view)" ]; }
no_box() { ! has_box; }

# A drag as a hand makes it, through our pointer tool (sway's own cursor commands warp the
# pointer, and GTK starts no drag from those): a press on the source, a few short moves there,
# on to the very edge in steps, a rest while the palette comes, onto the list, and the release.
drag_to_palette() { # source-pid
    local x y w h cx cy i
    read -r x y w h <<<"$(wl_rect "$1")"
    cx=$((x + w / 2)) cy=$((y + h / 2))
    wl_pointer_do "move $cx $cy" && wl_pointer_do "press left" || return 1
    for i in 1 2 3 4; do wl_pointer_do "move $((cx - 4 * i)) $cy"; sleep 0.05; done
    for i in $(seq 1 20); do
        wl_pointer_do "move $((cx + (WL_WIDTH - 1 - cx) * i / 20)) $((cy + (300 - cy) * i / 20))"
        sleep 0.03
    done
    check "the drag at the right edge shows the palette" wl_wait "the palette under the drag" wl_palette_shown
    for i in 1 2 3; do wl_pointer_do "move $((WL_WIDTH - 1 - 20 * i)) 300"; sleep 0.1; done
    wl_pointer_do "release left"
}
# What the compositor tells the source, from the source's protocol log: GTK 3's own report
# of the drag's end still names the action it offered when the drop was refused on Wayland.
start_source() { # kind [text]
    SOURCE_OUT="$WL_FILES/source-$1.out"
    start_as "$SOURCE_OUT" env WAYLAND_DEBUG=1 /usr/bin/python3 "$UHOME/bin/drag_source.py" "$@"
    SOURCE_PID=$USER_PID
    wl_wait "the drag source on screen" wl_has_view "$SOURCE_PID"
}
# cancelled (for a refused drag, and for a finished one once it is gone), dnd_drop_performed,
# dnd_finished
source_told() { grep -q "wl_data_source@[0-9]*\.$1()" "$SOURCE_OUT"; }

# A file's drop: refused, no question, the file as it was.
before=$(file_hex)
start_source uri || exit 1
drag_to_palette "$SOURCE_PID"
check "uri: the source is told the drop was refused" wl_wait "the drag's cancel at the source" source_told cancelled
check "uri: and no drop was performed" refuses source_told dnd_drop_performed
check "uri: no question" no_box
check "uri: the file is as it was" test "$(file_hex)" = "$before"
stop_as "$SOURCE_PID"
wl_pointer_do "move 600 400"
check "uri: the pointer leaving hides the palette" wl_wait "the palette hidden" wl_palette_hidden

# Text: the question, its keyboard, the answer, the bytes.
want="$E2E_TMP/want"
{ cat "$file"; printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)"; } >"$want"
start_source given "$text" || exit 1
drag_to_palette "$SOURCE_PID"
check "text: the source is told the drop was taken" wl_wait "the drop's finish at the source" source_told dnd_finished
check "text: the question comes" wl_wait "the question box" has_box
check "text: the question has the keyboard" wl_focused "$MOKORIE_PID"
wl_key Return
check "text: Return answers it" wl_wait "the box gone" no_box
check "text: the file holds the text dropped, byte for byte, after what it held" \
    wl_wait "the dropped text in the file" cmp -s "$want" "$file"
cmp -s "$want" "$file" || { echo "expected:"; od -c "$want" | tail -4; echo "got:"; od -c "$file" | tail -4; }
stop_as "$SOURCE_PID"

check "the program still runs" alive "$MOKORIE_PID"
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
stop_as "$MOKORIE_PID"
finish
