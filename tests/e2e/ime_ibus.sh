#!/usr/bin/env bash
# Pastes under IBus. While the daemon's emoji extension is not running, the entry is committed
# by the daemon into the focused field of GTK 3, Qt 6 and xterm (XIM), and a restarted daemon is
# found again; keys paste where no field of the daemon's has the focus, and where the extension
# holds the name the commit borrows (it keeps it). With mozc, text not yet converted stays.
source "$(dirname "$0")/lib.sh"
QT_FIELD="${2:?usage: ime_ibus.sh PATH_TO_MOKORIE PATH_TO_QT_FIELD}"
IME_COMMIT="$(dirname "$QT_FIELD")/ime_commit"
ROUNDS=${ROUNDS:-10}
entry='ヽ(´ー｀)ノ'
PANEL=org.freedesktop.IBus.Panel
EXTENSION=org.freedesktop.IBus.Panel.Extension.Emoji

desk_start 96 || exit 1
IME_HOME="$E2E_TMP/home"
mkdir -p "$IME_HOME/.config"
export HOME="$IME_HOME" XDG_CONFIG_HOME="$IME_HOME/.config" NO_AT_BRIDGE=1
export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus

# How the input method and its clients run: as the case itself, or as the normal user of the
# mozc part (setpriv execs, so every pid is the program's own).
RUN=()
as_ime() { "${RUN[@]}" "$@"; }

IBUS_GROUP="" IBUS_PID="" MONITOR_PID="" MONITOR_LOG="" USER_DIR=""
ibus_address() { as_ime ibus address 2>/dev/null; }
bus_call() { # dest path method args...
    local a; a=$(ibus_address)
    [ -n "$a" ] && as_ime gdbus call --address "$a" --dest "$1" --object-path "$2" --method "${@:3}" 2>/dev/null
}
owner_of() { bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner "$1" | sed -n "s/^('\(.*\)',)\$/\1/p"; }
has_owner() { [ -n "$(owner_of "$1")" ]; }
no_owner() { ! has_owner "$1"; }
focused_context() {
    bus_call org.freedesktop.IBus /org/freedesktop/IBus org.freedesktop.DBus.Properties.Get \
        org.freedesktop.IBus CurrentInputContext | sed -n "s/.*'\(\/[^']*\)'.*/\1/p"
}
# The daemon's own context (the first it makes) is focused while no field of any program is.
field_context() { local c; c=$(focused_context); [ -n "$c" ] && [ "${c##*/}" != InputContext_1 ]; }
no_field_context() { [ "$(focused_context)" = /org/freedesktop/IBus/InputContext_1 ]; }
xim_ready() { xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=ibus'; }
ibus_ready() { [ -n "$(ibus_address)" ] && as_ime ibus engine >/dev/null 2>&1 && has_owner "$PANEL"; }
# The route's commits as the daemon's bus carried them.
commits_seen() {
    grep -c "path=/org/freedesktop/IBus/Panel/Extension/Emoji; interface=org.freedesktop.IBus.Panel; member=CommitText" "$MONITOR_LOG"
}

# The monitor shows a call of the case's own once it watches.
monitor_sees() {
    bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null
    grep -q 'member=GetId' "$MONITOR_LOG"
}
# ibus_start [ibus-daemon options]: the daemon on a session bus of its own, a monitor of its bus.
ibus_start() {
    local home; home=$(as_ime sh -c 'echo "$HOME"')
    setsid "${RUN[@]}" dbus-run-session -- ibus-daemon --replace --xim "$@" >>"$E2E_TMP/ibus.log" 2>&1 &
    IBUS_GROUP=$!
    poll_for 20 ibus_ready || { echo "ibus-daemon did not start"; cat "$E2E_TMP/ibus.log"; return 1; }
    IBUS_PID=$(sed -n 's/^IBUS_DAEMON_PID=//p' "$home/.config/ibus/bus/"*"-unix-${DISPLAY#:}")
    MONITOR_LOG="$E2E_TMP/monitor-$IBUS_GROUP.log"
    "${RUN[@]}" dbus-monitor --address "$(ibus_address)" >"$MONITOR_LOG" 2>&1 &
    MONITOR_PID=$!
    poll_for 20 monitor_sees || { echo "the bus monitor did not start"; return 1; }
}
# ibus-daemon leads a process group of its own (its panel, engines, XIM server); the session bus
# and what it activated are in the one started here. The monitor ends with the bus it watches.
ibus_stop() {
    [ -n "$IBUS_GROUP" ] || return 0
    local g i
    [ -n "$IBUS_PID" ] && kill -- "-$IBUS_PID" 2>/dev/null
    kill -- "-$IBUS_GROUP" 2>/dev/null
    wait "$IBUS_GROUP" 2>/dev/null
    for g in $IBUS_PID $IBUS_GROUP; do
        for i in $(seq 100); do desk_group_alive "$g" || break; sleep 0.05; done
        desk_group_alive "$g" && kill -KILL -- "-$g" 2>/dev/null
    done
    poll_for 20 bash -c "! kill -0 $MONITOR_PID 2>/dev/null" || kill "$MONITOR_PID" 2>/dev/null
    wait "$MONITOR_PID" 2>/dev/null
    IBUS_GROUP="" IBUS_PID="" MONITOR_PID=""
}
trap 'ibus_stop; e2e_cleanup; [ -n "$USER_DIR" ] && rm -rf "$USER_DIR"' EXIT

# open_field zenity|qt TITLE [VAR=value...]: a text field of another program, active, as lib.sh's
# start_field leaves it (FIELD_PID, FIELD_ID, FIELD_OUT), so that field_text reads it.
open_field() {
    local kind="$1" title="$2"; shift 2
    FIELD_OUT="$E2E_TMP/field-$title.out"
    if [ "$kind" = zenity ]; then
        "${RUN[@]}" env "$@" zenity --entry --title "$title" --text "type here" >"$FIELD_OUT" 2>"$FIELD_OUT.log" &
    else
        "${RUN[@]}" env "$@" "$QT_FIELD" "$title" >"$FIELD_OUT" 2>"$FIELD_OUT.log" &
    fi
    FIELD_PID=$!
    E2E_PIDS+=("$FIELD_PID")
    window_of "the text field $title ($kind)" "$FIELD_PID" "$FIELD_OUT.log" --pid "$FIELD_PID" --name "^$title\$"
    FIELD_ID=$E2E_FOUND
    focus_to "$FIELD_ID"
}

pastes() { # count what
    local i
    for i in $(seq "$1"); do paste_once || fail "$2: round $i"; done
    sleep 0.3
}
repeat() { local s="" i; for i in $(seq "$1"); do s+="$2"; done; printf '%s' "$s"; }
check_text() { # what expected got
    check "$1" test "$3" = "$2" || { echo "expected: $2"; echo "got:      $3"; }
}

# A program folder under DIR, its dictionary all this entry.
program_in() {
    mkdir -p "$1"
    cp "$MOKORIE_BIN" "$1/mokorie"
    local lines=() i
    for i in $(seq 30); do lines+=("$entry"); done # any row of the list is this entry
    dictionary "$1" a.dic "${lines[@]}"
}
run_program() {
    PALETTE_ID=""
    "${RUN[@]}" "$1/mokorie" >"$MOKORIE_LOG" 2>&1 &
    MOKORIE_PID=$!
    E2E_PIDS+=("$MOKORIE_PID")
    wait_for "the program's icon in the tray" 30 program_docked
    sleep 0.3
}

# --- The emoji extension not running: the daemon commits the entry. ---
ibus_start --emoji-extension=disable || exit 1
wait_for "ibus's XIM server" 20 xim_ready
panel_owner=$(owner_of "$PANEL")
prog="$E2E_TMP/prog"
program_in "$prog"
MOKORIE_LOG="$E2E_TMP/mokorie.log"

open_field zenity gtk-field
check "a GTK 3 field has an input context of the daemon's" poll_for 20 field_context
run_program "$prog"
pastes "$ROUNDS" "GTK 3"
check_text "the GTK 3 field holds each entry once" "$(repeat "$ROUNDS" "$entry")" "$(field_text)"
check "each paste into GTK 3 was committed by the daemon" test "$(commits_seen)" -eq "$ROUNDS"

open_field qt qt-field
check "a Qt 6 field has an input context of the daemon's" poll_for 20 field_context
pastes "$ROUNDS" "Qt 6"
check_text "the Qt 6 field holds each entry once" "$(repeat "$ROUNDS" "$entry")" "$(field_text)"
check "each paste into Qt 6 was committed by the daemon" test "$(commits_seen)" -eq $((2 * ROUNDS))

# A program without an input method: the daemon's own context has the focus, keys paste.
open_field qt plain-field QT_IM_MODULE=
check "a Qt field without an input method leaves the daemon without a field" poll_for 20 no_field_context
check "the route reports no field there" test "$("$IME_COMMIT" ibus x)" = nofield
# How the route finds the daemon: IBUS_ADDRESS before the address file, and a daemon that does
# not answer costs a bounded wait.
check "IBUS_ADDRESS is used before the address file" test "$(env HOME=/nonexistent \
    XDG_CONFIG_HOME=/nonexistent IBUS_ADDRESS="$(ibus_address)" "$IME_COMMIT" ibus x)" = nofield
check "without IBUS_ADDRESS and its file, the route is unavailable" \
    test "$(env HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent "$IME_COMMIT" ibus x)" = unavailable
kill -STOP "$IBUS_PID"
stopped=$(timeout 5 "$IME_COMMIT" ibus x)
kill -CONT "$IBUS_PID"
check "a daemon that does not answer leaves the route unavailable, at once" test "$stopped" = unavailable
pastes "$ROUNDS" "no input context"
check_text "keys pasted each entry once where no input context is" "$(repeat "$ROUNDS" "$entry")" "$(field_text)"
check "nothing was committed through the daemon there" test "$(commits_seen)" -eq $((2 * ROUNDS))

# xterm takes the input method's text only by XIM, looked for when it starts. Its terminal is
# raw: a commit reaches xterm through ibus-x11, keys do not, so a Return could overtake the last
# entry; raw, every byte reaches cat as it comes, and no line end is needed.
term_file="$E2E_TMP/xterm.out"
xterm -title ime-xterm -e sh -c "stty raw -echo; cat > '$term_file'" 2>"$E2E_TMP/xterm.log" &
term_pid=$!
E2E_PIDS+=("$term_pid")
window_of "xterm" "$term_pid" "$E2E_TMP/xterm.log" --pid "$term_pid" --name '^ime-xterm$'
term_id=$E2E_FOUND
focus_to "$term_id"
check "xterm has an input context of the daemon's" poll_for 20 field_context
check "cat runs in xterm" poll_for 20 test -e "$term_file"
pastes "$ROUNDS" "xterm"
expected=$(repeat "$ROUNDS" "$entry")
poll_for 20 bash -c '[ "$(wc -c <"$1")" -ge "$2" ]' _ "$term_file" "$(printf '%s' "$expected" | wc -c)"
check_text "the terminal received each entry once" "$expected" "$(cat "$term_file")"
check "the terminal received no control byte" bash -c "! LC_ALL=C grep -q '[[:cntrl:]]' '$term_file'"
check "each paste into xterm was committed by the daemon" test "$(commits_seen)" -eq $((3 * ROUNDS))
kill "$term_pid" 2>/dev/null; wait "$term_pid" 2>/dev/null

check "the panel's name stayed with the panel" test "$(owner_of "$PANEL")" = "$panel_owner"
check "the extension's name was given back after each commit" no_owner "$EXTENSION"

# --- The extension running: its name is not taken, keys paste. ---
ibus_stop
check "with the daemon gone (its address file left), the route is unavailable" \
    test "$("$IME_COMMIT" ibus x)" = unavailable
ibus_start || exit 1
check "the emoji extension holds its name" poll_for 20 has_owner "$EXTENSION"
extension_owner=$(owner_of "$EXTENSION")
open_field zenity gtk-extension
check "the GTK field has an input context of the new daemon's" poll_for 20 field_context
check "the route is unavailable while the extension holds the name" \
    test "$("$IME_COMMIT" ibus x)" = unavailable
pastes 5 "extension running"
check_text "keys pasted each entry once beside the extension" "$(repeat 5 "$entry")" "$(field_text)"
check "nothing was committed through the daemon beside the extension" test "$(commits_seen)" -eq 0
check "the extension kept its name" test "$(owner_of "$EXTENSION")" = "$extension_owner"

# --- A restarted daemon, the extension off again: the running program finds it. ---
ibus_stop
ibus_start --emoji-extension=disable || exit 1
open_field zenity gtk-restart
check "the GTK field has an input context of the restarted daemon's" poll_for 20 field_context
pastes 5 "restarted daemon"
check_text "the GTK field holds each entry once after the restart" "$(repeat 5 "$entry")" "$(field_text)"
check "the restarted daemon committed each paste" test "$(commits_seen)" -eq 5
check "the program printed nothing (no unanswered commit, no sanitizer report)" test -z "$(log_noise)"
ibus_stop
kill "$MOKORIE_PID" 2>/dev/null; wait "$MOKORIE_PID" 2>/dev/null

# --- mozc, as a normal user (its server refuses root): text not yet converted stays. ---
user=mokorie-ibus
id "$user" >/dev/null 2>&1 || useradd -m -s /bin/sh "$user" || { fail "useradd $user"; finish; }
USER_DIR=$(mktemp -d /tmp/mokorie-ibus-user-XXXXXX)
chmod 755 "$USER_DIR"
mkdir -p "$USER_DIR/home/.config/mozc"
# Hiragana from the start, not direct input.
printf '%s\n' 'engines {' '  name : "mozc-jp"' '  longname : "Mozc"' '  layout : "default"' \
    '  layout_variant : ""' '  layout_option : ""' '  rank : 80' '}' 'active_on_launch: True' \
    >"$USER_DIR/home/.config/mozc/ibus_config.textproto"
program_in "$USER_DIR/prog"
chown -R "$user:" "$USER_DIR"
RUN=(setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="$USER_DIR/home"
    PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 NO_AT_BRIDGE=1 ASAN_OPTIONS="$ASAN_OPTIONS"
    GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus)
MOKORIE_LOG="$E2E_TMP/mokorie-user.log"
ibus_start --emoji-extension=disable || exit 1
as_ime ibus engine mozc-jp
check "mozc is the engine" test "$(as_ime ibus engine)" = mozc-jp
open_field zenity mozc-field
check "the field has an input context of the user's daemon" poll_for 20 field_context
run_program "$USER_DIR/prog"
focus_to "$FIELD_ID"
xdotool type --delay 50 kao
sleep 0.5
pastes 5 "mozc, かお pending"
# Return converts nothing: it takes the pending text as typed, and a second one ends the field.
focus_to "$FIELD_ID"
xdotool key Return
sleep 0.3
check_text "the entries landed before the pending かお, which stayed" "$(repeat 5 "$entry")かお" "$(field_text)"
check "the user's daemon committed each paste" test "$(commits_seen)" -eq 5
check "the user's program printed nothing" test -z "$(log_noise)"
finish
