# A virtual desk: Xvfb on a free display, openbox, trayer. Sourced; it stops exactly the
# processes it started, by pid.

DESK_PIDS=()

desk_free_display() {
    local n
    for n in $(seq 90 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
    done
    return 1
}

# desk_start [dpi]: exports DISPLAY; the tray is docked when it returns.
desk_start() {
    local dpi="${1:-96}" n i
    n=$(desk_free_display) || { echo "no free X display" >&2; return 1; }
    Xvfb ":$n" -screen 0 1280x800x24 -dpi "$dpi" -nolisten tcp -noreset >/dev/null 2>&1 &
    DESK_PIDS+=($!)
    export DISPLAY=":$n"
    for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
    # No D-Bus tray: Qt's tray icon docks by XEmbed.
    unset DBUS_SESSION_BUS_ADDRESS
    if [ "$dpi" != 96 ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
    openbox >/dev/null 2>&1 &
    DESK_PIDS+=($!)
    for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
    trayer --edge bottom --align right --widthtype request --height 24 \
        --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
    DESK_PIDS+=($!)
    for i in $(seq 100); do xprop -root _NET_WORKAREA 2>/dev/null | grep -q ', 776' && break; sleep 0.05; done
    for i in $(seq 100); do xwininfo -name panel 2>/dev/null | grep -q 'IsViewable' && break; sleep 0.05; done
}

desk_stop() {
    local pid
    for pid in "${DESK_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${DESK_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    DESK_PIDS=()
}
