# The Wayland cases' harness: headless sway as a normal user (it refuses root) with a runtime
# folder of its own, a virtual pointer that gives its seat a pointer, native text fields that
# record what they receive, and helpers to point, click, type and look. Sourced by each case
# after the common harness; sway and everything else started here are stopped on exit, by pid.
#
# case.sh MOKORIE WL_POINTER: the tool that gives the seat its pointer.
if ! command -v sway >/dev/null 2>&1; then
    echo "skipped: no sway"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
WL_POINTER_BIN="${2:?usage: case.sh MOKORIE WL_POINTER}"
for f in "$WL_POINTER_BIN" "$E2E_ROOT/tests/e2e/wayland/field.py"; do
    [ -e "$f" ] || { echo "FAIL: missing $f"; exit 1; }
done
for p in swaymsg wtype grim foot jq convert identify /usr/bin/python3; do
    command -v "$p" >/dev/null 2>&1 || { echo "FAIL: missing $p"; exit 1; }
done
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
SWAY_SOCK="" SWAY_PID=""

wl_msg() { as_user timeout 10 swaymsg "$@"; }
wl_tree() { wl_msg -t get_tree; }
sway_answers() { [ -S "$SWAY_SOCK" ] && wl_msg -t get_version >/dev/null 2>&1; }
wl_output_size() { wl_msg -t get_outputs | jq -r '.[0].rect | "\(.width)x\(.height)"'; }
seat_has_pointer() { wl_msg -t get_seats | jq -e '.[0].capabilities % 2 == 1' >/dev/null; }
has_keyboard() { wl_msg -t get_inputs | jq -e 'any(.[]; .type == "keyboard")' >/dev/null; }

# wl_start: sway runs headless with one 1280 x 800 output, the seat has a pointer and a
# keyboard, and WAYLAND_SOCKET and SWAY_SOCK name it, when it returns 0.
wl_start() {
    local conf="$UHOME/sway.conf"
    # No bar and no idle daemon: nothing is started but what the case starts. Focus stays where
    # it was put, wherever the pointer goes, so that only the case moves it.
    printf '%s\n' 'xwayland disable' "output HEADLESS-1 mode ${WL_WIDTH}x${WL_HEIGHT} position 0 0" \
        'focus_follows_mouse no' 'default_border none' >"$conf"
    [ -n "$TEST_USER" ] && chown "$TEST_USER:" "$conf"
    start_as "$WL_LOGS/sway.log" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway -c "$conf" || { echo "FAIL: sway did not start"; return 1; }
    SWAY_PID=$USER_PID
    SWAY_SOCK="$WL_RUN/sway-ipc.$(id -u "$WL_USER").$SWAY_PID.sock"
    WL_ENV=(SWAYSOCK="$SWAY_SOCK")
    wl_wait "sway's Wayland socket in $WL_RUN" wayland_socket || { log_of "$WL_LOGS/sway.log" | tail -5; return 1; }
    wl_wait "sway's IPC at $SWAY_SOCK" sway_answers || { log_of "$WL_LOGS/sway.log" | tail -5; return 1; }
    [ "$(wl_output_size)" = "${WL_WIDTH}x${WL_HEIGHT}" ] ||
        { echo "FAIL: sway's output is $(wl_output_size), not ${WL_WIDTH}x${WL_HEIGHT}"; return 1; }
    # Without input devices the seat has neither. The keyboard is one that rests (wtype's,
    # sleeping): a client binds its wl_keyboard when the seat first offers one, and keys sent
    # by a keyboard that has only just appeared would reach no client that had not yet.
    START_IN=$WL_POINTER_IN start_as "$WL_LOGS/pointer.log" "$UHOME/bin/wl_pointer" "$WL_WIDTH" "$WL_HEIGHT"
    WL_POINTER_PID=$USER_PID
    wl_wait "the virtual pointer's ready" grep -qx ready "$WL_LOGS/pointer.log" ||
        { log_of "$WL_LOGS/pointer.log"; return 1; }
    wl_wait "the seat's pointer" seat_has_pointer || return 1
    start_as "$WL_LOGS/keyboard.log" wtype -s 3600000
    WL_KEYBOARD_PID=$USER_PID
    wl_wait "the seat's resting keyboard" has_keyboard || return 1
    # The resting keyboard holds wtype's own map of no keys. sway compiled the default map for
    # it before that, and applies a map only when it differs from the one it compiled last: a
    # different one first, then the default.
    wl_keymap us dvorak && wl_keymap us || return 1
    [ "$(wl_layouts)" = "English (US)" ] || { echo "FAIL: the seat's keyboard map is \"$(wl_layouts)\", not us"; return 1; }
}

# The keyboard map of every keyboard on the seat, as a user's sway config sets it; "ru,us"
# stays one argument to sway, whose commands a comma would otherwise separate.
wl_keymap() { # layouts [variant]
    wl_msg "input type:keyboard xkb_layout \"$1\"" >/dev/null || return 1
    wl_msg "input type:keyboard xkb_variant \"${2:-}\"" >/dev/null || return 1
}
# The layouts the resting keyboard has, comma-separated by their names.
wl_layouts() {
    wl_msg -t get_inputs | jq -r '[.[] | select(.type == "keyboard")][0].xkb_layout_names | join(",")'
}

wl_pointer_to() { wl_msg seat seat0 cursor set "$1" "$2" >/dev/null; }
wl_click() { wl_msg seat seat0 cursor press button1 >/dev/null && wl_msg seat seat0 cursor release button1 >/dev/null; }
wl_right_click() { wl_msg seat seat0 cursor press button3 >/dev/null && wl_msg seat seat0 cursor release button3 >/dev/null; }

# The view of a process in sway's tree, as JSON; empty when there is none.
wl_view() { wl_tree | jq -c --argjson p "$1" '[.. | objects | select(.pid? == $p)][0] // empty'; }
wl_has_view() { [ -n "$(wl_view "$1")" ]; }
wl_focused_pid() { wl_tree | jq -r '[.. | objects | select(.focused? == true)][0].pid // empty'; }
wl_is_focused() { [ "$(wl_focused_pid)" = "$1" ]; }
wl_rect() { wl_view "$1" | jq -r '.rect | "\(.x) \(.y) \(.width) \(.height)"'; } # x y w h
wl_is_fullscreen() { [ "$(wl_view "$1" | jq -r '.fullscreen_mode')" = 1 ] && [ "$(wl_rect "$1")" = "0 0 $WL_WIDTH $WL_HEIGHT" ]; }
# The keyboard focus on a process's window, and, for our fields, the field's own word that its
# window is the active one.
wl_focus() { # pid [active-file]
    wl_msg "[pid=$1] focus" >/dev/null
    wl_focused "$@"
}
wl_focused() { # pid [active-file]
    wl_wait "the keyboard focus on pid $1" wl_is_focused "$1" || return 1
    [ -z "${2:-}" ] || wl_wait "the field's word that it is active" test -e "$2"
}
wl_fullscreen() { # pid
    wl_msg "[pid=$1] fullscreen enable" >/dev/null
    wl_wait "pid $1 fullscreen" wl_is_fullscreen "$1"
}

# A GTK field; sets FIELD_PID, FIELD_OUT (its text, whole, as it changes) and FIELD_ACTIVE.
wl_field() { # 3|4 name
    FIELD_OUT="$WL_FILES/$2.out" FIELD_ACTIVE="$WL_FILES/$2.out.active"
    rm -f "$FIELD_OUT" "$FIELD_ACTIVE"
    start_as "$WL_LOGS/$2.log" /usr/bin/python3 "$UHOME/bin/field.py" "$1" "$FIELD_OUT" "$2"
    FIELD_PID=$USER_PID
    wl_wait "GTK $1's field $2 on screen" wl_has_view "$FIELD_PID" || { log_of "$WL_LOGS/$2.log"; return 1; }
    wl_wait "GTK $1's field $2 writing its text" test -e "$FIELD_OUT"
}
# A terminal running `sh -c 'cat > FILE'`; the same names as a field's.
wl_terminal() { # name
    FIELD_OUT="$WL_FILES/$1.out" FIELD_ACTIVE=""
    rm -f "$FIELD_OUT"
    start_as "$WL_LOGS/$1.log" foot sh -c "cat > '$FIELD_OUT'"
    FIELD_PID=$USER_PID
    wl_wait "foot $1 on screen" wl_has_view "$FIELD_PID" || { log_of "$WL_LOGS/$1.log"; return 1; }
    # The shell's redirection makes the file as cat starts.
    wl_wait "cat running in foot $1" test -e "$FIELD_OUT"
}
# Return ends the line and Ctrl+D ends cat, and with it the terminal.
wl_terminal_end() { # pid
    as_user wtype -k Return && as_user wtype -M ctrl -k d -m ctrl || return 1
    wl_wait "the terminal's end with cat's" gone "$1"
}
wl_type() { as_user wtype "$1"; }

# A screenshot of the whole output, and the pixels of a rectangle of one.
wl_shot() { # file.png
    as_user grim "$UHOME/shot.png" && cp "$UHOME/shot.png" "$1"
}

# The palette is drawn on the overlay layer at the right edge, over whatever is there: below
# the chooser, its list's white face. No window the cases put beneath is pure white there (the
# fields' face is Adwaita's grey, foot's is dark), and sway's tree does not list layer surfaces.
palette_band_white() { # per cent of the band's pixels that are pure white
    as_user grim -g "$((WL_WIDTH - 130)),400 130x380" -t ppm - | ppm_white_percent
}
wl_palette_shown() { [ "$(palette_band_white)" -ge 90 ]; }
wl_palette_hidden() { [ "$(palette_band_white)" -eq 0 ]; }

# What the cases that run on either compositor call (see ../kwin/lib.sh for KWin's).
wl_begin() { wl_start; }
wl_target_field() { # 3|4 name: fullscreen, with the keyboard
    wl_field "$@" && wl_fullscreen "$FIELD_PID" && wl_focused "$FIELD_PID" "$FIELD_ACTIVE"
}
wl_has_keyboard() { wl_focused "$FIELD_PID" "$FIELD_ACTIVE"; } # the target field's
wl_region_ppm() { as_user grim -g "$1,$2 ${3}x$4" -t ppm -; } # x y w h
wl_keys() { as_user wtype "$1"; }
wl_key() { as_user wtype -k "$1"; }
