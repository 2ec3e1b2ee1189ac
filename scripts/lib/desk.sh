# A virtual desk: Xvfb on a free display, a window manager, trayer. Sourced; it stops exactly
# the processes it started, by pid, and the window managers that bring a session bus along by
# the process group they were started in.
#
# DESK_WM picks the window manager: openbox (the default), xfwm4, i3 or mutter.
# DESK_TRAYER_WIDTH, when set, gives trayer that fixed width in pixels instead of growing by
# request: wine loses the size change of a tray that grows under a window manager (it keeps only
# the manager's synthetic copy of the ConfigureNotify, and ignores that), and then paints
# nothing into its docked icon and sends the icon's clicks to the tray's window.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

DESK_PIDS=()   # the first is the X server
DESK_GROUPS=() # process groups of their own, each led by its pid
DESK_DIR=""

desk_free_display() {
    local n
    for n in $(seq 90 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
    done
    return 1
}

# Another desk may pick the same free display at the same moment; one server gets the lock and
# the other ends, while its clients would already reach the winner. The lock names the owner.
desk_xvfb_ready() { # pid display: the server is ours and answers, or has ended
    ! kill -0 "$1" 2>/dev/null ||
        { [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$2-lock")" = "$1" ] && DISPLAY=":$2" xdpyinfo >/dev/null 2>&1; }
}
desk_xvfb() { # dpi -> DISPLAY exported, the server's pid first in DESK_PIDS
    local n pid attempt
    for attempt in 1 2 3 4 5; do
        n=$(desk_free_display) || break
        Xvfb ":$n" -screen 0 1280x800x24 -dpi "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
        pid=$!
        if poll_for 30 desk_xvfb_ready "$pid" "$n" && kill -0 "$pid" 2>/dev/null; then
            DESK_PIDS=("$pid" "${DESK_PIDS[@]}")
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    done
    echo "Xvfb did not start (no server of ours answered on a free display)" >&2
    return 1
}

# Starts a command as the leader of a process group of its own (for a session bus and what it
# activates); the job must not be a group leader already, or setsid would fork.
desk_group() {
    local monitor=0
    [[ $- == *m* ]] && { monitor=1; set +m; }
    setsid "$@" >>"$DESK_DIR/wm.log" 2>&1 &
    DESK_GROUPS+=($!)
    [ "$monitor" -eq 1 ] && set -m
    return 0
}

desk_group_alive() { ps -o stat= -g "$1" 2>/dev/null | grep -qv '^Z'; }

desk_wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}

# The work area of the current desktop as "x y w h", empty when the window manager sets none
# (i3 sets none; mutter counts trayer's strut as one on the right, as wide as the tray).
desk_workarea() {
    local d
    d=$(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | awk -F' = ' '/=/ {print $2}')
    xprop -root _NET_WORKAREA 2>/dev/null | awk -F' = ' -v d="${d:-0}" '/=/ {
        n = split($2, v, ", "); if (n >= 4 * d + 4) print v[4*d+1], v[4*d+2], v[4*d+3], v[4*d+4] }'
}
desk_panel_shown() { xwininfo -name panel 2>/dev/null | grep -q 'IsViewable'; }
desk_reports_workarea() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WORKAREA'; }
desk_strut_counted() {
    desk_reports_workarea || return 0
    local a; a=$(desk_workarea)
    [ -n "$a" ] && [ "$a" != "0 0 1280 800" ]
}

# desk_start [dpi]: exports DISPLAY; the window manager runs and trayer's panel is shown and
# counted in the work area when it returns.
desk_start() {
    local dpi="${1:-96}" wm="${DESK_WM:-openbox}"
    case "$wm" in openbox | xfwm4 | i3 | mutter) ;; *) echo "unknown DESK_WM: $wm" >&2; return 1 ;; esac
    DESK_DIR=$(mktemp -d /tmp/mokorie-desk-XXXXXX)
    desk_xvfb "$dpi" || return 1
    # No D-Bus tray: Qt's tray icon docks by XEmbed.
    unset DBUS_SESSION_BUS_ADDRESS
    if [ "$dpi" != 96 ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
    # The window managers' settings stay in this desk, not in the user's home.
    case "$wm" in
    openbox)
        openbox >/dev/null 2>&1 &
        DESK_PIDS+=($!)
        ;;
    xfwm4)
        # Its settings come over a session bus of its own; without one it ends at once.
        XDG_CONFIG_HOME="$DESK_DIR/config" desk_group dbus-run-session -- xfwm4 --compositor=off
        ;;
    i3)
        printf '%s\n' '# i3 config file (v4)' 'font pango:monospace 8' \
            "ipc-socket $DESK_DIR/i3-ipc" >"$DESK_DIR/i3.conf"
        desk_group i3 -c "$DESK_DIR/i3.conf"
        ;;
    mutter)
        XDG_CONFIG_HOME="$DESK_DIR/config" GSETTINGS_BACKEND=memory \
            desk_group dbus-run-session -- mutter --x11 --replace
        ;;
    esac
    poll_for 30 desk_wm_ready ||
        { echo "$wm did not start (no _NET_SUPPORTING_WM_CHECK within 30 s)" >&2; cat "$DESK_DIR/wm.log" >&2 2>/dev/null; return 1; }
    # mutter puts the pointer at nine tenths of the screen, in the strip, before it names itself
    # ready; every desk starts with it in the middle, where Xvfb puts it.
    xdotool mousemove 640 400
    local width=(--widthtype request)
    [ -n "${DESK_TRAYER_WIDTH:-}" ] && width=(--widthtype pixel --width "$DESK_TRAYER_WIDTH")
    trayer --edge bottom --align right "${width[@]}" --height 24 \
        --SetDockType true --SetPartialStrut true >"$DESK_DIR/trayer.log" 2>&1 &
    local trayer=$! panel
    DESK_PIDS+=("$trayer")
    # Seen under load: a window manager that has named itself ready still loses trayer's first map
    # now and then (the panel stays unmapped, and no client of the manager's), and trayer does
    # not map it again. The same request once more reaches the manager.
    if ! poll_for 10 desk_panel_shown; then
        panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1)
        [ -n "$panel" ] && xdotool windowmap "$panel" 2>/dev/null
    fi
    poll_for 20 desk_panel_shown || {
        kill -0 "$trayer" 2>/dev/null && echo "trayer's panel did not show within 30 s" >&2 ||
            { wait "$trayer"; echo "trayer ended (status $?) before its panel showed: $(tail -n 3 "$DESK_DIR/trayer.log" | tr '\n' ' ')" >&2; }
        return 1
    }
    poll_for 30 desk_strut_counted || { echo "$wm did not count the tray's strut within 30 s" >&2; return 1; }
}

desk_stop() {
    local pid i
    for pid in "${DESK_GROUPS[@]}"; do kill -- "-$pid" 2>/dev/null; done
    for pid in "${DESK_GROUPS[@]}"; do wait "$pid" 2>/dev/null; done
    # What the session bus activated may outlive the bus by a moment. Zombies (nobody reaps
    # them here) keep the group's id taken, so it names no one else.
    for pid in "${DESK_GROUPS[@]}"; do
        for i in $(seq 100); do desk_group_alive "$pid" || break; sleep 0.05; done
        desk_group_alive "$pid" && kill -KILL -- "-$pid" 2>/dev/null
    done
    DESK_GROUPS=()
    # The server last: its clients end more quietly with it still there.
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${DESK_PIDS[i]}" 2>/dev/null; wait "${DESK_PIDS[i]}" 2>/dev/null
    done
    DESK_PIDS=()
    [ -n "$DESK_DIR" ] && rm -rf "$DESK_DIR"
    DESK_DIR=""
}
