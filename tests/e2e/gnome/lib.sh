# Headless GNOME Shell (Wayland, with XWayland) for the end-to-end cases: sourced by each case
# before anything else. The case runs in a mount and network namespace of its own with a /tmp of
# its own, so that mutter's XWayland, which takes the first free X display, never takes one
# another job owns. Everything started here is stopped on exit: the buses, pipewire and the
# shell by the process groups they lead, the rest by pid.
if [ -z "${MOKORIE_GNOME_NS:-}" ]; then
    command -v gnome-shell >/dev/null || { echo "skipped: gnome-shell is not installed"; exit 77; }
    exec unshare --mount --net --fork --propagation private env MOKORIE_GNOME_NS=1 bash "$0" "$@"
fi
# A clone or a build under the machine's /tmp stays in reach, at the same path, in the case's own.
keep=()
for p in "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)" "$(readlink -f "${1:-/}")"; do
    case "$p" in /tmp/?*) p=${p#/tmp/}; keep+=("${p%%/*}") ;; esac
done
mount --bind /tmp /mnt || { echo "FAIL: the machine's /tmp cannot be kept in reach"; exit 1; }
mount -t tmpfs -o mode=1777 tmpfs /tmp || { echo "FAIL: no /tmp of the case's own"; exit 1; }
for k in "${keep[@]}"; do
    mkdir -p "/tmp/$k" && mount --bind "/mnt/$k" "/tmp/$k" || { echo "FAIL: /tmp/$k out of reach"; exit 1; }
done
mkdir -m 1777 /tmp/.X11-unix
ip link set lo up 2>/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
GNOME_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# In a Wayland session the program says once which road it takes; the rest is noise.
ROAD_LINE="mokorie: X11 (XWayland): "
took_x11_road() { grep -q "^$ROAD_LINE" "${MOKORIE_LOG:-$E2E_TMP/mokorie.log}"; }
log_noise() {
    grep -v -e "^QStandardPaths: XDG_RUNTIME_DIR not set" -e "^$ROAD_LINE" \
        "${MOKORIE_LOG:-$E2E_TMP/mokorie.log}"
}
RI_PID="" RI_HOLD=""

# The IBus daemon the shell started leads a process group of its own (its engines, its X
# bridge): it goes first, by the pid its address file names.
gnome_stop() {
    local d
    d=$(sed -n 's/^IBUS_DAEMON_PID=//p' "${XDG_CONFIG_HOME:-/nonexistent}/ibus/bus/"*"-unix-wayland-0" 2>/dev/null | head -1)
    [ -n "$d" ] && kill -- "-$d" 2>/dev/null
}
trap 'gnome_stop; e2e_cleanup' EXIT

# A line naming what never came, and the end of the case.
never() { fail "never came: $*"; finish; }
# Any one thing awaited from another program, however loaded the machine: only what never
# comes exceeds it.
GNOME_BOUND_MS=20000

gnome_shell_ready() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion >/dev/null 2>&1; }
overview_off() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q false; }

# gnome_start [extension]: the shell on a 1280 x 800 virtual monitor, DISPLAY and WAYLAND_DISPLAY
# exported, a held RemoteDesktop session for the pointer and the keyboard (ri sends to it). With
# "extension", our Shell extension is installed and enabled.
gnome_start() {
    DESK_DIR=$(mktemp -d /tmp/mokorie-gnome-XXXXXX)
    export XDG_RUNTIME_DIR="$E2E_TMP/run" HOME="$E2E_TMP/home" NO_AT_BRIDGE=1
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    # Without a system bus of its own the shell ends in its login manager's code.
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_TMP/system_bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/session_bus"
    desk_group dbus-daemon --session --nofork --address="$DBUS_SYSTEM_BUS_ADDRESS"
    desk_group dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
    wait_ms "$GNOME_BOUND_MS" test -S "$E2E_TMP/session_bus" || never "a session bus"
    # mutter's screen cast, which the pointer's absolute moves need, streams through pipewire.
    desk_group pipewire
    wait_ms "$GNOME_BOUND_MS" test -S "$XDG_RUNTIME_DIR/pipewire-0" || never "pipewire"
    # The first start greets with a dialog that takes the keyboard.
    gsettings set org.gnome.shell welcome-dialog-last-shown-version "'$(gnome-shell --version | awk '{print $NF}')'"
    if [ "${1:-}" = extension ]; then
        local uuid=mokorie-edge@mokorie
        mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
        cp -r "$E2E_ROOT/addons/gnome-shell/$uuid" "$XDG_DATA_HOME/gnome-shell/extensions/"
        gsettings set org.gnome.shell enabled-extensions "['$uuid']"
    fi
    desk_group gnome-shell --headless --wayland --virtual-monitor 1280x800
    local log="$DESK_DIR/wm.log"
    wait_ms 30000 grep -q 'Using public X11 display' "$log" || { cat "$log"; never "the shell's X display"; }
    export DISPLAY; DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -1)
    export WAYLAND_DISPLAY=wayland-0
    wait_ms "$GNOME_BOUND_MS" bash -c 'ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* >/dev/null 2>&1' || never "XWayland's cookie"
    export XAUTHORITY; XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -1)
    wait_ms 20000 xdpyinfo >/dev/null 2>&1 || never "XWayland on $DISPLAY"
    wait_ms 20000 gnome_shell_ready || never "org.gnome.Shell on the session bus"
    # The session's pointer and keyboard, held until the case ends.
    mkfifo "$E2E_TMP/ri.in"
    sleep 100000 >"$E2E_TMP/ri.in" &
    RI_HOLD=$!
    E2E_PIDS+=("$RI_HOLD")
    /usr/bin/python3 "$GNOME_DIR/remote_input.py" <"$E2E_TMP/ri.in" >"$E2E_TMP/ri.out" 2>&1 &
    RI_PID=$!
    E2E_PIDS+=("$RI_PID")
    wait_ms "$GNOME_BOUND_MS" grep -q '^ready' "$E2E_TMP/ri.out" || { cat "$E2E_TMP/ri.out"; never "a RemoteDesktop session"; }
    # The shell starts in its overview, which holds the keyboard; Escape closes it, as a user's.
    ri "key 0xff1b"
    wait_ms "$GNOME_BOUND_MS" overview_off || never "the overview closing"
}

# ri COMMAND...: each command to the held session, back once mutter has taken them all.
ri() {
    local before want
    before=$(grep -c . "$E2E_TMP/ri.out")
    printf '%s\n' "$@" >"$E2E_TMP/ri.in"
    want=$((before + $#))
    wait_ms "$GNOME_BOUND_MS" bash -c '[ "$(grep -c . "$1")" -ge "$2" ]' _ "$E2E_TMP/ri.out" "$want" || never "an answer to: $*"
    ! tail -n $# "$E2E_TMP/ri.out" | grep -q '^error' || { tail -n $# "$E2E_TMP/ri.out"; never "mutter taking: $*"; }
}
KEY_RETURN=0xff0d KEY_ESCAPE=0xff1b

# The IBus daemon the shell started, on its own bus.
ibus_bus() { ibus address 2>/dev/null; }
ibus_has_owner() { # name
    gdbus call --address "$(ibus_bus)" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetNameOwner "$1" >/dev/null 2>&1
}
# The daemon's emoji extension, a child of the daemon the shell started (its bus tells no pids).
emoji_extension_pid() {
    local d
    d=$(sed -n 's/^IBUS_DAEMON_PID=//p' "$XDG_CONFIG_HOME/ibus/bus/"*"-unix-$WAYLAND_DISPLAY" 2>/dev/null)
    [ -n "$d" ] && ps -o pid=,args= --ppid "$d" | awk '$2 ~ /ibus-extension-gtk3$/ {print $1; f = 1} END {exit !f}'
}
EMOJI_EXTENSION=org.freedesktop.IBus.Panel.Extension.Emoji
focused_context() {
    gdbus call --address "$(ibus_bus)" --dest org.freedesktop.IBus --object-path /org/freedesktop/IBus \
        --method org.freedesktop.DBus.Properties.Get org.freedesktop.IBus CurrentInputContext 2>/dev/null |
        sed -n "s/.*'\(\/[^']*\)'.*/\1/p"
}
field_context() { local c; c=$(focused_context); [ -n "$c" ] && [ "${c##*/}" != InputContext_1 ]; }

# start_gtk4 FILE [fullscreen|window]: a native GTK 4 field, focused; its text is in FILE.
start_gtk4() {
    : >"$E2E_TMP/gtk4-$$.log"
    GDK_BACKEND=wayland /usr/bin/python3 "$GNOME_DIR/gtk4_field.py" "$1" "${2:-fullscreen}" >"$E2E_TMP/gtk4-$$.log" 2>&1 &
    GTK4_PID=$!
    E2E_PIDS+=("$GTK4_PID")
    wait_ms "$GNOME_BOUND_MS" grep -q '^ready' "$E2E_TMP/gtk4-$$.log" || { cat "$E2E_TMP/gtk4-$$.log"; never "the GTK 4 field's focus"; }
}

palette_known() { [ -n "$(palette_id)" ]; }
# The program as a GNOME Wayland session starts it.
start_gnome_program() { # dir
    PALETTE_ID=""
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME "$1/mokorie" >"${MOKORIE_LOG:-$E2E_TMP/mokorie.log}" 2>&1 &
    MOKORIE_PID=$!
    E2E_PIDS+=("$MOKORIE_PID")
    wait_ms "$GNOME_BOUND_MS" palette_known || { cat "${MOKORIE_LOG:-$E2E_TMP/mokorie.log}"; never "the palette's window"; }
}

# The pointer to a place, as a hand moves it: in steps, so that the shell's reports follow.
point() { # x y
    ri "move $1 $2"
    sleep 0.05
}
