# The steps of a paste road that the sway and KWin cases take alike, over either harness's
# pointer and screenshots: a round as a hand makes it, and the right click that pastes nothing.
# Sourced by a case after its harness; the case sets entry (the entry every row holds) and
# rounds, and FIELD_OUT names the target's recorded text.
repeat() { local i; for i in $(seq "$2"); do printf '%s' "$1"; done; }
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
check_bytes() { # what file expected-text
    local want="$E2E_TMP/want"
    printf '%s' "$3" >"$want"
    check "$1" cmp -s "$want" "$2" ||
        echo "expected $(wc -c <"$want") bytes, $(grep -o -F "$entry" <"$want" | wc -l) entries; got $(wc -c <"$2") bytes, $(grep -o -F "$entry" <"$2" | wc -l) entries"
}
clipboard_is() { [ "$(as_user timeout 5 wl-paste -n 2>/dev/null)" = "$1" ]; }

EDGE_X=$((WL_WIDTH - 1)) INSIDE_X=$((WL_WIDTH - 60))
# One paste as a hand makes it: to the very edge (the strip is a pixel wide), onto a row at
# height $2, a click of button $1, and away.
click_round() { # left|right [height]
    local y="${2:-300}"
    wl_pointer_to "$EDGE_X" "$y" && wl_wait "the palette at the edge" wl_palette_shown || return 1
    wl_pointer_to "$INSIDE_X" "$y" || return 1
    if [ "$1" = left ]; then wl_click; else wl_right_click; fi || return 1
    wl_wait "the palette hidden after the click" wl_palette_hidden || return 1
    wl_pointer_to 600 400
}

# After $rounds entries in the field: a right click dismisses, the clipboard keeps what another
# program put there, and the left click after it pastes once, its own entry alone.
right_click_pastes_nothing() { # label
    local marker="another program's text" copy_pid
    start_as "$WL_LOGS/wl-copy.log" wl-copy --foreground "$marker"
    copy_pid=$USER_PID
    check "another program holds the clipboard" wl_wait "the clipboard from wl-copy" clipboard_is "$marker"
    check "a right click on an entry hides the palette" click_round right
    check "the right click left the clipboard alone" clipboard_is "$marker"
    check "the left click after it" click_round left
    wl_wait "the one entry after the right click" file_is "$FIELD_OUT" "$(repeat "$entry" $((rounds + 1)))"
    check_bytes "$1: the right click pasted nothing" "$FIELD_OUT" "$(repeat "$entry" $((rounds + 1)))"
    check "the left click's entry is on the clipboard" clipboard_is "$entry"
    stop_as "$copy_pid"
}
