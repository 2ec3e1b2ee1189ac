# An Xfce session for a case: `xfce_session "$0" "$@"` starts Xvfb, then runs the case again
# under a session bus of its own, in a process group of its own, where xfwm4, xfce4-panel and
# the program meet; it stops the group and the server when that run ends, and exits with its
# status. Inside the session it returns, with HOME set to the session's own.
xfce_session() {
    local script="$1"; shift
    if [ "${2:-}" = --in-session ]; then
        export HOME="$3/home" XDG_CONFIG_HOME="$3/home/.config"
        return 0
    fi
    set -uo pipefail
    : "${1:?usage: $(basename "$script") PATH_TO_MOKORIE}"
    XFCE_TMP=$(mktemp -d /tmp/mokorie-xfce-XXXXXX)
    XFCE_SESSION="" XFCE_XVFB=""
    trap xfce_session_stop EXIT
    trap 'exit 1' INT TERM
    # Without its own configuration the panel asks which one to use.
    mkdir -p "$XFCE_TMP/home/.config/xfce4/xfconf/xfce-perchannel-xml"
    cp /etc/xdg/xfce4/panel/default.xml "$XFCE_TMP/home/.config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
    # The server picks a free display and names it once it takes clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp -noreset 3>"$XFCE_TMP/display" >/dev/null 2>&1 &
    XFCE_XVFB=$!
    local display status
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wait.sh"
    xfce_display_named() { grep -q . "$XFCE_TMP/display" 2>/dev/null || ! kill -0 "$XFCE_XVFB" 2>/dev/null; }
    poll_for 30 xfce_display_named
    display=$(head -1 "$XFCE_TMP/display" 2>/dev/null)
    [ -n "$display" ] || { echo "Xvfb did not start (no display named within 30 s)"; exit 1; }
    export DISPLAY=":$display"
    unset DBUS_SESSION_BUS_ADDRESS
    # Not a group leader (no job control here), so setsid makes this job the group's leader.
    # The bus daemon's own chatter goes to a log, shown when a check failed.
    setsid dbus-run-session -- bash "$script" "$1" --in-session "$XFCE_TMP" 2>"$XFCE_TMP/session.log" &
    XFCE_SESSION=$!
    wait "$XFCE_SESSION"
    status=$?
    [ "$status" -eq 0 ] || cat "$XFCE_TMP/session.log"
    exit "$status"
}

xfce_session_stop() {
    local i
    if [ -n "$XFCE_SESSION" ]; then
        # What the bus started (xfconfd, the accessibility bus) may outlive it.
        kill -- "-$XFCE_SESSION" 2>/dev/null
        for i in $(seq 100); do ps -o stat= -g "$XFCE_SESSION" 2>/dev/null | grep -qv '^Z' || break; sleep 0.05; done
        kill -KILL -- "-$XFCE_SESSION" 2>/dev/null
    fi
    if [ -n "$XFCE_XVFB" ]; then kill "$XFCE_XVFB" 2>/dev/null; wait "$XFCE_XVFB" 2>/dev/null; fi
    rm -rf "$XFCE_TMP"
}

# Inside the session: the panel's StatusNotifierWatcher, and the window manager's readiness.
WATCHER=(--dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher)
watcher_get() {
    gdbus call --session "${WATCHER[@]}" --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
host_ready() { watcher_get IsStatusNotifierHostRegistered | grep -q true; }
wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}

# The program's items that the panel's watcher knows.
our_items() { watcher_get RegisteredStatusNotifierItems | grep -o "org\.kde\.StatusNotifierItem-$MOKORIE_PID-[0-9]*"; }
one_item() { [ "$(our_items | wc -l)" -eq 1 ]; }
no_item() { [ -z "$(our_items)" ]; }
tip_is() {
    gdbus call --session --dest "$(our_items | head -1)" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>/dev/null |
        grep -qF "'$1'"
}

# The top panel's height: the panel window that spans the screen at its top.
panel_height() { xwininfo -root -tree | awk '/"xfce4-panel": \(/ && / 1280x[0-9]+\+0\+0 / {split($0, a, " 1280x"); split(a[2], b, "+"); print b[1]; exit}'; }
# The icon in the top panel, found by its red columns (nothing else there is red), as
# "centre-x centre-y yellow red" counted over the icon's square; nothing when no red is there.
icon_scan() {
    local h; h=$(panel_height); [ -n "$h" ] || return 0
    import -window root -crop "1280x$h+0+0" -depth 8 rgb:- 2>/dev/null | od -An -tu1 -v |
        awk -v w=1280 '{for (i = 1; i <= NF; i++) v[n++] = $i}
             function red(p) { return v[3*p] > 180 && v[3*p+1] < 80 && v[3*p+2] < 80 }
             function yellow(p) { return v[3*p] > 180 && v[3*p+1] > 180 && v[3*p+2] < 100 }
             END {
                 for (p = 0; 3 * p + 2 < n; p++) if (red(p)) {
                     x = p % w; y = int(p / w)
                     if (!found || x > x1) x1 = x
                     if (!found || y < y0) y0 = y
                     if (!found || y > y1) y1 = y
                     found = 1
                 }
                 if (!found) exit
                 s = y1 - y0 + 1; x0 = x1 - s + 1
                 for (y = y0; y <= y1; y++) for (x = x0; x <= x1; x++) {
                     p = y * w + x; ys += yellow(p); rs += red(p)
                 }
                 print int(x0 + s / 2), int((y0 + y1) / 2), ys + 0, rs + 0
             }'
}
is_running_picture() { local x y ys rs; read -r x y ys rs <<<"$(icon_scan)"; [ -n "$x" ] && [ "$ys" -eq 0 ] && [ "$rs" -gt 10 ]; }
is_paused_picture() { local x y ys rs; read -r x y ys rs <<<"$(icon_scan)"; [ -n "$x" ] && [ "$ys" -gt 10 ] && [ "$rs" -gt 5 ]; }
icon_gone() { [ -z "$(icon_scan)" ]; }
# Clicks the icon, then takes the pointer off the panel so that no tip comes up.
click_icon() {
    local x y ys rs; read -r x y ys rs <<<"$(icon_scan)"
    [ -n "$x" ] || return 1
    xdotool mousemove "$x" "$y" click "$1" mousemove 600 300
}
