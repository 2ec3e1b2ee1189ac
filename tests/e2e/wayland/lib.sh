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

WL_WIDTH=1280 WL_HEIGHT=800
WL_BOUND_MS=20000 # any one thing awaited, however loaded the machine

# The user everything runs as: as root, one made for the case, as ime_fcitx5 makes its own;
# otherwise the user running the case. Processes are noted as "runner pid": the runner is
# runuser, or this shell's child that became the process itself, and is not waited for until
# the process is stopped, so the pid names no one else while its runner waits for it.
USER_PAIRS=()
TEST_USER=""
stop_pair() { # runner pid [signal]
    if [ "$2" = "$1" ] || [ "$(ps -o ppid= -p "$2" 2>/dev/null | tr -d ' ')" = "$1" ]; then
        kill -"${3:-TERM}" "$2" 2>/dev/null
    fi
}
wl_cleanup() {
    local pair pid uid i
    for pair in "${USER_PAIRS[@]}"; do stop_pair $pair; done
    if [ -n "$TEST_USER" ]; then
        # With what those left behind (the shell and cat under a terminal): every process of
        # the case's own user is the case's.
        uid=$(id -u "$TEST_USER")
        for i in $(seq 100); do [ -z "$(ps -o pid= -u "$uid")" ] && break; sleep 0.05; done
        for pid in $(ps -o pid= -u "$uid"); do kill "$pid" 2>/dev/null; done
        for i in $(seq 100); do [ -z "$(ps -o pid= -u "$uid")" ] && break; sleep 0.05; done
        for pid in $(ps -o pid= -u "$uid"); do kill -KILL "$pid" 2>/dev/null; done
    else
        for pair in "${USER_PAIRS[@]}"; do wait_ms 5000 gone "${pair#* }" || stop_pair $pair KILL; done
    fi
    # Every runner's process has ended by now, so none of these waits blocks.
    for pair in "${USER_PAIRS[@]}"; do wait "${pair%% *}" 2>/dev/null; done
    USER_PAIRS=()
    [ -n "$TEST_USER" ] || return
    rm -f /tmp/mokorie-"$uid"-*.lock
    for i in $(seq 20); do userdel -r "$TEST_USER" 2>/dev/null; id -u "$TEST_USER" >/dev/null 2>&1 || break; sleep 0.5; done
    TEST_USER=""
}
trap 'wl_cleanup; e2e_cleanup' EXIT

if [ "$(id -u)" -eq 0 ]; then
    TEST_USER="mokorie-e2e-wl-$$"
    # Another case may hold the password file's lock for a moment.
    for i in $(seq 20); do useradd -m -s /bin/sh "$TEST_USER" 2>"$E2E_TMP/useradd.log" && break; sleep 0.5; done
    id -u "$TEST_USER" >/dev/null 2>&1 || { cat "$E2E_TMP/useradd.log"; TEST_USER=""; echo "FAIL: useradd"; exit 1; }
    UHOME=$(getent passwd "$TEST_USER" | cut -d: -f6)
else
    UHOME="$E2E_TMP/home"
    mkdir -p "$UHOME"
fi
WL_RUN="$UHOME/run"
WL_LOGS="$UHOME/logs"
WL_FILES="$UHOME/files" # what the fields and terminals record
mkdir -p "$WL_RUN" "$WL_LOGS" "$WL_FILES" "$UHOME/bin"
chmod 0700 "$WL_RUN"
# The build tree may lie in a folder only root can enter: the user gets copies.
cp "$WL_POINTER_BIN" "$E2E_ROOT/tests/e2e/wayland/field.py" "$UHOME/bin/"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$UHOME"
WL_USER=${TEST_USER:-$(id -un)}
WAYLAND_SOCKET="" SWAY_SOCK="" SWAY_PID=""

# The command line that runs a command in the environment of a login on this compositor.
wl_command() { # command... -> WL_COMMAND
    WL_COMMAND=()
    [ -n "$TEST_USER" ] && WL_COMMAND=(runuser -u "$TEST_USER" --)
    # In the user's home: the case's own folder may lie where only root can enter.
    WL_COMMAND+=(env -i -C "$UHOME" HOME="$UHOME" USER="$WL_USER" LOGNAME="$WL_USER" SHELL=/bin/sh
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 ASAN_OPTIONS="$ASAN_OPTIONS"
        XDG_RUNTIME_DIR="$WL_RUN" ${WAYLAND_SOCKET:+WAYLAND_DISPLAY="$WAYLAND_SOCKET"}
        ${SWAY_SOCK:+SWAYSOCK="$SWAY_SOCK"}
        GDK_BACKEND=wayland NO_AT_BRIDGE=1 GSK_RENDERER=cairo "$@")
}
as_user() { wl_command "$@"; "${WL_COMMAND[@]}"; } # in the foreground
# A command as the user in the background, reading START_IN if set; sets USER_PID. Its first
# output line is its pid.
start_as() { # log command...
    local log="$1" i
    shift
    wl_command sh -c 'echo $$; exec "$@"' sh "$@"
    # A job in the background reads /dev/null unless told otherwise.
    "${WL_COMMAND[@]}" <"${START_IN:-/dev/null}" >"$log" 2>&1 &
    local runner=$!
    USER_PID=""
    for i in $(seq 2000); do
        USER_PID=$(head -n 1 "$log" 2>/dev/null)
        [ -n "$USER_PID" ] && break
        sleep 0.01
    done
    USER_PAIRS+=("$runner ${USER_PID:-$runner}")
    [ -n "$USER_PID" ]
}
gone() { [ -z "$(ps -o stat= -p "$1" 2>/dev/null | grep -v '^Z')" ]; } # ended, or a zombie
# Stops one process started with start_as, and waits for it: TERM, and KILL if it outlasts
# a bound.
stop_as() { # pid
    local pair keep=()
    for pair in "${USER_PAIRS[@]}"; do
        if [ "${pair#* }" = "$1" ]; then
            stop_pair $pair
            wait_ms 5000 gone "$1" || stop_pair $pair KILL
            wait "${pair%% *}" 2>/dev/null
        else
            keep+=("$pair")
        fi
    done
    USER_PAIRS=("${keep[@]}")
}
# The log's lines past the pid that start_as wrote first.
log_of() { tail -n +2 "$1"; }

# Waits, bounded, and names what never came.
wl_wait() { # what command...
    local what="$1"; shift
    wait_ms "$WL_BOUND_MS" "$@" && return 0
    echo "FAIL: never came within $((WL_BOUND_MS / 1000)) s: $what"
    return 1
}
wl_msg() { as_user timeout 10 swaymsg "$@"; }
wl_tree() { wl_msg -t get_tree; }
sway_answers() { [ -S "$SWAY_SOCK" ] && wl_msg -t get_version >/dev/null 2>&1; }
wayland_socket() { # the compositor's one socket in the private runtime folder
    local s
    for s in "$WL_RUN"/wayland-*; do
        [ -S "$s" ] && { WAYLAND_SOCKET=${s##*/}; return 0; }
    done
    return 1
}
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
# The pointer tool's commands come through a FIFO that this shell holds open.
WL_POINTER_IN="$UHOME/pointer.in"
mkfifo "$WL_POINTER_IN"
[ -n "$TEST_USER" ] && chown "$TEST_USER:" "$WL_POINTER_IN"
exec {WL_POINTER_FD}<>"$WL_POINTER_IN"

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
pointer_answers() { grep -c '^\(ok\|bad\)$' "$WL_LOGS/pointer.log"; }
answered() { [ "$(pointer_answers)" -ge "$1" ]; }
# The pointer through our own tool: commands one a line, written at once and handled one after
# another with nothing between them; true once sway has handled all, each understood.
wl_pointer_do() { # "move X Y" | "press left" | ...
    local before
    before=$(pointer_answers)
    printf '%s\n' "$@" >&"$WL_POINTER_FD"
    wait_ms 5000 answered $((before + $#)) &&
        [ "$(tail -n "$#" "$WL_LOGS/pointer.log" | grep -cx ok)" -eq "$#" ]
}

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
# The field's recorded text, once it is the given text (or after the bound, whatever it is).
field_holds() { [ "$(cat "$FIELD_OUT" 2>/dev/null)" = "$1" ]; }

# A screenshot of the whole output, and the pixels of a rectangle of one.
wl_shot() { # file.png
    as_user grim "$UHOME/shot.png" && cp "$UHOME/shot.png" "$1"
}
shot_size() { identify -format '%wx%h' "$1" 2>/dev/null; } # file
shot_rgb() { # file x y w h -> one number per line, r g b for each pixel from the top left
    convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 rgb:- | od -An -tu1 -v | tr -s ' ' '\n' | grep -v '^$'
}
# Of a rectangle's pixels, the share in per cent that is light (each channel over 200), and
# the count that is dark (each under 100).
shot_light_percent() { shot_rgb "$@" | awk '{v[n++] = $1} END {for (i = 0; i + 2 < n; i += 3) if (v[i] > 200 && v[i+1] > 200 && v[i+2] > 200) l++; print n ? int(300 * l / n) : 0}'; }
shot_dark_count() { shot_rgb "$@" | awk '{v[n++] = $1} END {for (i = 0; i + 2 < n; i += 3) if (v[i] < 100 && v[i+1] < 100 && v[i+2] < 100) d++; print d + 0}'; }

# The palette is drawn on the overlay layer at the right edge, over whatever is there: below
# the chooser, its list's white face. No window the cases put beneath is pure white there (the
# fields' face is Adwaita's grey, foot's is dark), and sway's tree does not list layer surfaces.
palette_band_white() { # per cent of the band's pixels that are pure white
    as_user grim -g "$((WL_WIDTH - 130)),400 130x380" -t ppm - | convert ppm:- -depth 8 rgb:- | od -An -tu1 -v |
        awk '{for (i = 1; i <= NF; i++) v[n++] = $i}
            END {for (i = 0; i + 2 < n; i += 3) if (v[i] == 255 && v[i+1] == 255 && v[i+2] == 255) w++; print n ? int(300 * w / n) : 0}'
}
wl_palette_shown() { [ "$(palette_band_white)" -ge 90 ]; }
wl_palette_hidden() { [ "$(palette_band_white)" -eq 0 ]; }
