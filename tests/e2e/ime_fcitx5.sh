#!/usr/bin/env bash
# Pastes into a GTK 3 field that fcitx5 serves. With our addon loaded, the entry is committed
# through the focused input context, with the input method off and on; the route's answers
# (no field, no addon, no fcitx5, no bus, no answer in time) are read with ime_commit. Without
# the addon, the paste falls back to the clipboard and Ctrl+V; after the bus itself restarts, the
# running program commits again. Then, as a user of its own (mozc's server refuses root), with
# mozc holding unconverted text: the entries land before it and it stays pending. Each field must
# hold exactly the entries pasted, and no key may reach fcitx5 for a paste by commit.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$MOKORIE_BIN")
IME_COMMIT="$BUILD/tests/e2e/tools/ime_commit"
# The build tree holds the addon's library and, under share/, a data folder with its conf.
ADDON_LIBS="$BUILD/addons/fcitx5"
ADDON_DATA="$BUILD/addons/fcitx5/share"
SYSTEM_ADDONS="$(pkg-config --variable=libdir Fcitx5Core)/fcitx5"
for f in "$IME_COMMIT" "$ADDON_LIBS/mokorie-commit.so" "$ADDON_DATA/fcitx5/addon/mokorie-commit.conf" \
    "$SYSTEM_ADDONS/libdbus.so"; do
    [ -e "$f" ] || { echo "FAIL: missing $f"; exit 1; }
done
entry='(｀・ω・´)～＼①ｶﾞ\'

desk_start 96 || exit 1
# For the clients from here on, not the desk's: openbox would open an XIM context on fcitx5 and
# hang in it when fcitx5 is stopped. GTK would start an accessibility bus on the session bus.
export GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx NO_AT_BRIDGE=1

# A session bus that starts nothing by itself: only what the case starts runs on it. Its address
# names a socket alone (no guid), so that a bus started again there has the same address.
bus_config() { # folder -> the config's path
    cat >"$1/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:path=$1/socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    echo "$1/bus.conf"
}
# One input-method group: the first entry is "off", the second "on".
fcitx5_profile() { # config-home second-im
    mkdir -p "$1/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' "DefaultIM=$2" '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' \
        '[Groups/0/Items/1]' "Name=$2" 'Layout=' '' '[GroupOrder]' '0=Default' >"$1/fcitx5/profile"
}

pastes() { # count label
    local i
    for i in $(seq "$1"); do paste_once || fail "$2: round $i"; done
}
repeat() { local i; for i in $(seq "$2"); do printf '%s' "$1"; done; }
check_text() { # what got expected
    check "$1" test "$2" = "$3"
    [ "$2" = "$3" ] || { echo "expected: $3"; echo "got:      $2"; }
}

# fcitx5's own account of its input contexts (FX_AS: the command prefix of the user it runs as).
FX_AS=()
fcitx5_contexts() {
    "${FX_AS[@]}" gdbus call --session --dest org.fcitx.Fcitx5 --object-path /controller \
        --method org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null
}
# A field of zenity's holds the focus.
field_ic_focused() { fcitx5_contexts | grep -q 'program:zenity .*focus:1'; }
field_ic_known() { fcitx5_contexts | grep -q 'program:zenity '; }
# The field's GTK module makes its input context over D-Bus while the window manager may already
# have given the field the focus, and a focus that came first is not told to fcitx5 (seen under
# load: the context stays at focus:0 with the X focus in the field). Once fcitx5 knows the
# context, the field loses the focus to the tray for a moment and gets it back, as a click away
# and back would.
field_ic_focus() {
    wait_for "fcitx5's input context of the field" 20 field_ic_known
    field_ic_focused && return 0
    xdotool windowfocus --sync "$(xdotool search --name '^panel$' | head -1)" 2>/dev/null
    focus_to "$FIELD_ID"
}
bus_answers() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetId >/dev/null 2>&1
}
# fcitx5's loop runs, so every addon it loads at the start is loaded.
fcitx5_answers() {
    gdbus call --session --dest org.fcitx.Fcitx5 --object-path /controller \
        --method org.fcitx.Fcitx.Controller1.DebugInfo >/dev/null 2>&1
}
# The addon's own answer, past the route's checks of its own.
addon_status() { # text-as-python-expression
    /usr/bin/python3 -c 'import sys
import gi
gi.require_version("GLib", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
r = bus.call_sync("org.fcitx.Fcitx5", "/org/mokorie/Commit", "org.mokorie.Commit1", "Commit",
                  GLib.Variant("(s)", (eval(sys.argv[1]),)), GLib.VariantType("(u)"), 0, 5000, None)
print(r.unpack()[0])' "$1"
}

# Root's part: the keyboard engines, a bus of the case's own.
mkdir -p "$E2E_TMP/bus" "$E2E_TMP/config" "$E2E_TMP/data"
# One config folder for fcitx5 and its clients, as a login has: fcitx5's IBus frontend writes
# its address where the program's IBus route looks, and that route must let this one follow.
export XDG_CONFIG_HOME="$E2E_TMP/config"
bus_config "$E2E_TMP/bus" >/dev/null
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/bus/socket"
BUS_PID=""
start_bus() {
    dbus-daemon --config-file="$E2E_TMP/bus/bus.conf" --nofork 2>>"$E2E_TMP/bus.log" &
    BUS_PID=$!
    E2E_PIDS+=("$BUS_PID")
    poll_for 20 bus_answers
}
stop_bus() { kill "$BUS_PID"; wait "$BUS_PID" 2>/dev/null; }
start_bus || { echo "FAIL: no session bus"; exit 1; }
fcitx5_profile "$E2E_TMP/config" keyboard-jp

# fcitx5 logs each key event it gets (key_trace): a paste by commit sends none.
FCITX_PID="" FCITX_LOG=""
start_fcitx5() { # addon-dirs data-dirs log
    FCITX_LOG="$3"
    XDG_DATA_HOME="$E2E_TMP/data" FCITX_ADDON_DIRS="$1" \
        XDG_DATA_DIRS="$2" fcitx5 -D --disable=mozc --verbose key_trace=5 >"$3" 2>&1 &
    FCITX_PID=$!
    E2E_PIDS+=("$FCITX_PID")
    poll_for 20 fcitx5_answers
}
stop_fcitx5() { kill "$FCITX_PID"; wait "$FCITX_PID" 2>/dev/null; }
keys_seen() { grep -c 'KeyEvent handling time' "$FCITX_LOG"; }

check "fcitx5 starts with the addon from the build tree" \
    start_fcitx5 "$ADDON_LIBS:$SYSTEM_ADDONS" "$ADDON_DATA:/usr/share" "$E2E_TMP/fcitx5-addon.log"
check "the addon is loaded" grep -q 'Loaded addon mokorie-commit' "$E2E_TMP/fcitx5-addon.log"
check "with no field, the route answers nofield" test "$("$IME_COMMIT" fcitx5 x)" = nofield
check "the addon refuses empty text" test "$(addon_status '""')" = 2
check "the addon refuses text over 1 MB" test "$(addon_status '"x" * (1024 * 1024 + 1)')" = 2
# Text D-Bus cannot carry (libdbus aborts the program on a string that is not UTF-8) is never
# sent: sent, it would be answered nofield here.
check "the route refuses text that is not UTF-8" test "$("$IME_COMMIT" fcitx5 $'(\xff)')" = unavailable
check "the route refuses empty text" test "$("$IME_COMMIT" fcitx5 '')" = unavailable

prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done # any row of the list is this entry
dictionary "$prog" a.dic "${lines[@]}"
start_program "$prog"
check "the program docks its icon" wait_for "the program's icon in the tray" 30 program_docked
sleep 0.3

start_field addon
field_ic_focus
check "the field's input context has fcitx5's focus" poll_for 20 field_ic_focused
check "the input method is off" test "$(fcitx5-remote)" = 1
keys=$(keys_seen)
pastes 20 "addon, off"
fcitx5-remote -o
check "the input method is on" test "$(fcitx5-remote)" = 2
pastes 20 "addon, on"
check "no key reached fcitx5 for those pastes" test "$(keys_seen)" -eq "$keys"
# A stopped fcitx5 gets the call and answers nothing: the route gives up and it lands later.
kill -STOP "$FCITX_PID"
check "a call fcitx5 does not answer in time is uncertain" test "$("$IME_COMMIT" fcitx5 late)" = uncertain
kill -CONT "$FCITX_PID"
check_text "the field holds exactly the entries, and the late commit after them" \
    "$(field_text)" "$(repeat "$entry" 40)late"
check "with the field gone, the route answers nofield" poll_for 20 \
    bash -c '[ "$("$1" fcitx5 x)" = nofield ]' _ "$IME_COMMIT"

# fcitx5 without the addon: the clipboard and Ctrl+V.
stop_fcitx5
check "with no fcitx5 on the bus, the route is unavailable" test "$("$IME_COMMIT" fcitx5 x)" = unavailable
check "with no session bus, the route is unavailable" \
    test "$(env -u DBUS_SESSION_BUS_ADDRESS "$IME_COMMIT" fcitx5 x)" = unavailable
check "fcitx5 starts without the addon" \
    start_fcitx5 "$SYSTEM_ADDONS" /usr/share "$E2E_TMP/fcitx5-plain.log"
check "without the addon, the route is unavailable" test "$("$IME_COMMIT" fcitx5 x)" = unavailable
start_field plain
field_ic_focus
check "the field's input context has fcitx5's focus" poll_for 20 field_ic_focused
keys=$(keys_seen)
pastes 20 "no addon"
check "Ctrl+V reached fcitx5 for each paste" test "$(keys_seen)" -ge $((keys + 2 * 20))
check_text "without the addon, the field holds exactly the entries" "$(field_text)" "$(repeat "$entry" 20)"
stop_fcitx5

# The bus itself starts again, at the same address: the running program's route connects anew.
stop_bus
start_bus || { echo "FAIL: the session bus did not start again"; exit 1; }
check "fcitx5 starts again with the addon" \
    start_fcitx5 "$ADDON_LIBS:$SYSTEM_ADDONS" "$ADDON_DATA:/usr/share" "$E2E_TMP/fcitx5-again.log"
start_field again
field_ic_focus
check "the field's input context has fcitx5's focus" poll_for 20 field_ic_focused
keys=$(keys_seen)
pastes 5 "bus again"
check "after the bus came back, no key reached fcitx5 for the pastes" test "$(keys_seen)" -eq "$keys"
check_text "after the bus came back, the field holds exactly the entries" "$(field_text)" "$(repeat "$entry" 5)"
stop_fcitx5
kill "$MOKORIE_PID"; wait "$MOKORIE_PID" 2>/dev/null
check "root's program has gone from the tray" wait_for "the tray without the program's icon" 30 program_undocked
# Nothing held back, no sanitizer's report.
check "root's program printed nothing" test -z "$(log_noise)"
log_noise
unset DBUS_SESSION_BUS_ADDRESS

# mozc's part, as a user made for the case, on a session bus of that user's own.
USER_PAIRS=() # "runner pid" of each process started as the user
TEST_USER=""
mozc_cleanup() {
    local pair runner pid
    for pair in "${USER_PAIRS[@]}"; do
        read -r runner pid <<<"$pair"
        # Only while runuser still waits for it: the pid names no one else then.
        [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$runner" ] && kill "$pid" 2>/dev/null
    done
    for pair in "${USER_PAIRS[@]}"; do wait "${pair%% *}" 2>/dev/null; done
    [ -n "$TEST_USER" ] || return
    # What those started on their own (mozc's server leaves its parent): every process of this
    # user is the case's.
    local uid i
    uid=$(id -u "$TEST_USER")
    for pid in $(ps -o pid= -u "$uid"); do kill "$pid" 2>/dev/null; done
    for i in $(seq 100); do [ -z "$(ps -o pid= -u "$uid")" ] && break; sleep 0.05; done
    rm -f /tmp/mokorie-"$uid"-*.lock
    userdel -r "$TEST_USER" 2>/dev/null
}
trap 'mozc_cleanup; e2e_cleanup' EXIT
TEST_USER="mokorie-e2e-fx-$$"
useradd -m -s /bin/sh "$TEST_USER" || { TEST_USER=""; echo "FAIL: useradd"; exit 1; }
UHOME=$(getent passwd "$TEST_USER" | cut -d: -f6)
USER_BUS=""
user_pid_in() { USER_PID=$(head -n 1 "$1" 2>/dev/null); [ -n "$USER_PID" ]; }
# A command as the user, in the environment of a login on this desk; sets USER_PID.
start_as() { # log command...
    local log="$1"
    shift
    runuser -u "$TEST_USER" -- env -i HOME="$UHOME" USER="$TEST_USER" LOGNAME="$TEST_USER" SHELL=/bin/sh \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 ASAN_OPTIONS="$ASAN_OPTIONS" \
        GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx NO_AT_BRIDGE=1 \
        ${USER_BUS:+DBUS_SESSION_BUS_ADDRESS="$USER_BUS"} \
        sh -c 'echo $$; exec "$@"' sh "$@" >"$log" 2>&1 &
    local runner=$!
    wait_for "the pid of $* (as $TEST_USER)" 20 user_pid_in "$log"
    USER_PAIRS+=("$runner $USER_PID")
}
as_user() { # command... (in the foreground, with the user's bus)
    runuser -u "$TEST_USER" -- env HOME="$UHOME" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$USER_BUS" "$@"
}
ulog="$UHOME/logs"
runuser -u "$TEST_USER" -- mkdir -p "$ulog" "$UHOME/bus" "$UHOME/.config"
fcitx5_profile "$UHOME/.config" mozc
bus_config "$UHOME/bus" >/dev/null
uprog="$UHOME/prog"
mkdir -p "$uprog"
cp "$MOKORIE_BIN" "$uprog/mokorie"
# The build tree may lie in a folder only root can enter (a clone in mktemp's): the user gets
# copies of the addon and the probe.
UADDON_LIBS="$UHOME/addon" UADDON_DATA="$UHOME/addon/share" UIME_COMMIT="$UHOME/ime_commit"
mkdir -p "$UADDON_DATA/fcitx5/addon"
cp "$ADDON_LIBS/mokorie-commit.so" "$UADDON_LIBS/"
cp "$ADDON_DATA/fcitx5/addon/mokorie-commit.conf" "$UADDON_DATA/fcitx5/addon/"
cp "$IME_COMMIT" "$UIME_COMMIT"
dictionary "$uprog" a.dic "${lines[@]}"
chown -R "$TEST_USER:" "$UHOME"

start_as "$ulog/bus.log" dbus-daemon --config-file="$UHOME/bus/bus.conf" --nofork --print-address=1
poll_for 20 bash -c '[ -n "$(sed -n 2p "$1")" ]' _ "$ulog/bus.log" || { echo "FAIL: no session bus for the user"; exit 1; }
USER_BUS=$(sed -n 2p "$ulog/bus.log")
start_as "$ulog/fcitx5.log" env FCITX_ADDON_DIRS="$UADDON_LIBS:$SYSTEM_ADDONS" \
    XDG_DATA_DIRS="$UADDON_DATA:/usr/share" fcitx5 -D --verbose key_trace=5
check "the user's fcitx5 starts with the addon" poll_for 20 bash -c \
    '[ "$(runuser -u "$1" -- env DBUS_SESSION_BUS_ADDRESS="$2" "$3" fcitx5 x)" = nofield ]' \
    _ "$TEST_USER" "$USER_BUS" "$UIME_COMMIT"

start_as "$ulog/mokorie.log" "$uprog/mokorie"
MOKORIE_PID=$USER_PID PALETTE_ID=""
check "the user's program docks its icon" wait_for "the program's icon in the tray" 30 program_docked
sleep 0.3
FIELD_OUT="$ulog/field.out"
start_as "$FIELD_OUT.log" sh -c "exec zenity --entry --title mozc --text 'type here' >'$FIELD_OUT' 2>/dev/null"
FIELD_PID=$USER_PID
window_of "the user's text field mozc (zenity)" "$FIELD_PID" "$FIELD_OUT.log" --pid "$FIELD_PID" --name mozc
FIELD_ID=$E2E_FOUND
check "the user's field has the focus" focus_to "$FIELD_ID"
FX_AS=(runuser -u "$TEST_USER" -- env DBUS_SESSION_BUS_ADDRESS="$USER_BUS")
field_ic_focus
check "the field's input context has fcitx5's focus" poll_for 20 field_ic_focused
as_user fcitx5-remote -o
check "mozc is on" poll_for 20 bash -c '[ "$(runuser -u "$1" -- env DBUS_SESSION_BUS_ADDRESS="$2" fcitx5-remote)" = 2 ]' \
    _ "$TEST_USER" "$USER_BUS"
# fcitx5 logs each key event once its engine has handled it; a key is a press and a release.
keys_handled() { grep -c 'KeyEvent handling time' "$ulog/fcitx5.log"; }
keys_done() { # count-before what keys
    check "fcitx5 has handled $2" poll_for 40 bash -c \
        '[ "$(grep -c "KeyEvent handling time" "$1")" -ge "$2" ]' _ "$ulog/fcitx5.log" "$(($1 + 2 * $3))"
}
# かお, composed and left unconverted; mozc's server starts at the first key.
before=$(keys_handled)
xdotool type --delay 50 kao
keys_done "$before" "k a o" 3
keys=$(keys_handled)
pastes 5 "mozc, pending"
check "no key reached fcitx5 for those pastes" test "$(keys_handled)" -eq "$keys"
# Return commits what mozc holds; the pastes after it go in with mozc on and nothing pending.
before=$(keys_handled)
xdotool key Return
keys_done "$before" Return 1
pastes 3 "mozc, on"
check_text "the entries land before the pending text, which stays until committed" \
    "$(field_text)" "$(repeat "$entry" 5)かお$(repeat "$entry" 3)"
# Past the pid that start_as wrote first.
MOKORIE_LOG="$E2E_TMP/user-mokorie.log"
tail -n +2 "$ulog/mokorie.log" >"$MOKORIE_LOG"
check "the user's program printed nothing" test -z "$(log_noise)"
log_noise
finish
