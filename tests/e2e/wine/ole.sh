#!/usr/bin/env bash
# The list's OLE pieces across processes under wine, with the tests' drag source and a probe
# window that takes drops as the list does: text in either format lands once, after the
# source has been answered; a drag without text is refused; Escape cancels; the text dragged
# out offers code page 932 beside Unicode, and Unicode alone when 932 cannot hold it.
source "$(dirname "$0")/lib.sh"
wine_start || exit 1
text='（＾ω＾）テスト～①'

# The drag's data object, in this process.
dump=$(tool ole_probe data "$text")
echo "$dump"
unicode_hex=$(printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE | hex_of)
check "the drag offers the text as CF_UNICODETEXT with its NUL" \
    grep -qx "format 13 ${unicode_hex}0000" <<<"$dump"
check "the drag offers it as CF_TEXT in code page 932 with its NUL" \
    grep -qx "format 1 $(cp932_hex "$text")00" <<<"$dump"
check "the data object is freed with its last reference" grep -qx "references left 0" <<<"$dump"
dump=$(tool ole_probe data '😀(^_^)')
check "a text that code page 932 cannot hold is offered as Unicode alone" \
    bash -c '[ "$(grep -c "^format " <<<"$1")" = 1 ] && grep -q "^format 13 " <<<"$1"' _ "$dump"
dump=$(tool ole_probe data '')
check "an empty text is offered as a lone NUL in both formats" \
    bash -c 'grep -qx "format 13 0000" <<<"$1" && grep -qx "format 1 00" <<<"$1"' _ "$dump"

PROBE_OUT="$E2E_TMP/probe.out"
wine_bg "$PROBE_OUT" "$WINE_TOOLS/ole_probe.exe" drop
PROBE_PID=$WINE_PID
probe=$(wait_window "$PROBE_PID" drop-probe)
check "the probe shows" test -n "$probe"
read -r px py <<<"$(centre_of "$probe")"

SOURCE_OUT="$E2E_TMP/source.out"
start_source() { # formats text
    : >"$SOURCE_OUT"
    wine_bg "$SOURCE_OUT" "$WINE_TOOLS/drag_source.exe" "--formats=$1" "$2"
    SOURCE_PID=$WINE_PID
    SOURCE_ID=$(wait_window "$SOURCE_PID" drag-source)
    [ -n "$SOURCE_ID" ] || { fail "$1: the drag source shows"; return 1; }
    read -r sx sy <<<"$(centre_of "$SOURCE_ID")"
}
source_ended() { ! alive "$SOURCE_PID"; }
received() { grep -c '^received' "$PROBE_OUT"; }
answer_probe() { # the probe's box, by Return once it has the focus
    local box
    box=$(wait_window "$PROBE_PID" drop-probe-box)
    [ -n "$box" ] && focus_to "$box" && xdotool key Return
}

probe_says() { grep -c "^$1" "$PROBE_OUT"; }
probe_box() { shown_window "$PROBE_PID" drop-probe-box; }
# The probe's box, by Return once it has the focus, as a user who sees it does.
# The probe prints what it received before its box is up: wait for the box.
probe_asks() { [ -n "$(probe_box)" ]; }
answer_probe() {
    wait_ms 5000 probe_asks || return 1
    local box; box=$(probe_box)
    focus_to "$box" && xdotool key Return && wait_ms 5000 bash -c '[ -z "$(shown_window "$1" drop-probe-box)" ]' _ "$PROBE_PID"
}
export -f shown_window

# A text in each format the list reads. The source hears its answer while the probe's
# question is still open: the drop is handed on only once the source has been answered.
for formats in unicode ansi both; do
    start_source "$formats" "$text" || continue
    drag "$sx" "$sy" "$px" "$py"
    check "$formats: the probe asks" wait_ms 5000 probe_asks
    check "$formats: the source hears copy while the question is open" wait_ms 5000 grep -qx "drop copy" "$SOURCE_OUT"
    check "$formats: the text arrives whole, once" test "$(grep -cxF "received $text" "$PROBE_OUT")" = 1
    check "$formats: the question is answered" answer_probe
    wait_ms 5000 source_ended
    : >"$PROBE_OUT"
done

# A drag of neither text format.
start_source none "$text" && {
    drag "$sx" "$sy" "$px" "$py"
    check "no text: the source is told none" wait_ms 5000 grep -qx "drop none" "$SOURCE_OUT"
    sleep 0.5
    check "no text: nothing is handed on and nothing asked" \
        bash -c '[ ! -s "$1" ] && [ -z "$(shown_window "$2" drop-probe-box)" ]' _ "$PROBE_OUT" "$PROBE_PID"
    wait_ms 5000 source_ended
}

# Escape while the text is over the probe.
start_source unicode "$text" && {
    xdotool mousemove "$sx" "$sy"; sleep 0.2; xdotool mousedown 1
    for i in $(seq 1 20); do xdotool mousemove $((sx + (px - sx) * i / 20)) $((sy + (py - sy) * i / 20)); sleep 0.03; done
    sleep 0.3
    xdotool key Escape
    check "escape: the source is told the drag was cancelled" wait_ms 5000 grep -qx cancel "$SOURCE_OUT"
    xdotool mouseup 1
    sleep 0.5
    check "escape: nothing is handed on" test ! -s "$PROBE_OUT"
    wait_ms 5000 source_ended
}

# The list's own drag out, dropped on the probe.
DRAG_OUT="$E2E_TMP/drag.out"
wine_bg "$DRAG_OUT" "$WINE_TOOLS/ole_probe.exe" drag "$text"
DRAG_PID=$WINE_PID
dragger=$(wait_window "$DRAG_PID" drag-probe)
if check "the dragging probe shows" test -n "$dragger"; then
    read -r dx dy <<<"$(centre_of "$dragger")"
    drag "$dx" "$dy" "$px" "$py"
    check "drag out: the dragged text arrives whole" wait_ms 5000 grep -qxF "received $text" "$PROBE_OUT"
    check "drag out: the drag has ended by then" wait_ms 5000 grep -qx "drag ended" "$DRAG_OUT"
    check "drag out: the question is answered" answer_probe
fi
check "the probe runs on" alive "$PROBE_PID"
finish
