# The KWin cases' harness: kwin_wayland --virtual as a normal user, on a session bus of its own,
# from a copy of the binary (the installed one carries a file capability that this machine
# refuses, and the copy must keep its name). KWin offers its fake input only to programs whose
# desktop files name them, so the case writes one for the pointer tool and one for its copy of
# the program, as the package's own does for the installed one. The palette is looked at through
# KWin's screenshots, its windows through a KWin script. Sourced by each case after the common
# harness; everything started here is stopped on exit, by pid.
#
# case.sh MOKORIE WL_POINTER: the tool that gives the seat its pointer.
if [ ! -x /usr/bin/kwin_wayland ]; then
    echo "skipped: no kwin_wayland"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
WL_POINTER_BIN="${2:?usage: case.sh MOKORIE WL_POINTER}"
for f in "$WL_POINTER_BIN" "$E2E_ROOT/tests/e2e/wayland/field.py" "$E2E_ROOT/tests/e2e/kwin/kwin_shot.py" \
    "$E2E_ROOT/resources/mokorie-kwin.desktop.in"; do
    [ -e "$f" ] || { echo "FAIL: missing $f"; exit 1; }
done
for p in dbus-daemon wl-paste wl-copy convert /usr/bin/python3; do
    command -v "$p" >/dev/null 2>&1 || { echo "FAIL: missing $p"; exit 1; }
done
source "$E2E_ROOT/tests/e2e/wayland/session.sh"
cp /usr/bin/kwin_wayland "$E2E_ROOT/tests/e2e/kwin/kwin_shot.py" "$UHOME/bin/"
KWIN_PROG="$UHOME/prog" # where the case's copy of the program lies, named by its desktop file
mkdir -p "$UHOME/share/applications" "$KWIN_PROG"
# Each desktop file names the canonical path KWin finds for the running program.
printf '%s\n' '[Desktop Entry]' Type=Application 'Name=mokorie test pointer' "Exec=$UHOME/bin/wl_pointer" \
    NoDisplay=true X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input \
    >"$UHOME/share/applications/mokorie-test-pointer.desktop"
sed "s|@MOKORIE_KWIN_EXEC@|$KWIN_PROG/mokorie|" "$E2E_ROOT/resources/mokorie-kwin.desktop.in" \
    >"$UHOME/share/applications/mokorie-kwin.desktop"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$UHOME"
KWIN_PID="" BUS_PID="" WL_POINTER_PID=""

bus_address() { KWIN_BUS=$(log_of "$WL_LOGS/bus.log" | head -n 1); [ -n "$KWIN_BUS" ]; }
kwin_socket() { [ -S "$WL_RUN/wayland-mokorie" ]; }

# kwin_start: KWin runs with one 1280 x 800 output (or KWIN_OUTPUTS side by side that wide in
# all, at KWIN_SCALE) and the seat has the test's pointer, when it returns 0. The screenshots'
# permission is waived for the case; the fake input's is not.
kwin_start() {
    start_as "$WL_LOGS/bus.log" dbus-daemon --session --nofork --print-address=1 ||
        { echo "FAIL: no session bus"; return 1; }
    BUS_PID=$USER_PID
    wl_wait "the session bus's address" bus_address || return 1
    WL_ENV=(DBUS_SESSION_BUS_ADDRESS="$KWIN_BUS" XDG_DATA_DIRS="$UHOME/share:/usr/share")
    # Each output's size is given in logical pixels, whatever the scale.
    start_as "$WL_LOGS/kwin.log" env KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$UHOME/bin/kwin_wayland" \
        --virtual --no-lockscreen --no-global-shortcuts --output-count "${KWIN_OUTPUTS:-1}" \
        --scale "${KWIN_SCALE:-1}" --width $((WL_WIDTH / ${KWIN_OUTPUTS:-1})) --height "$WL_HEIGHT" \
        --socket wayland-mokorie || { echo "FAIL: kwin_wayland did not start"; return 1; }
    KWIN_PID=$USER_PID
    wl_wait "KWin's Wayland socket" kwin_socket || { log_of "$WL_LOGS/kwin.log" | tail -5; return 1; }
    WAYLAND_SOCKET=wayland-mokorie
    START_IN=$WL_POINTER_IN start_as "$WL_LOGS/pointer.log" "$UHOME/bin/wl_pointer" "$WL_WIDTH" "$WL_HEIGHT"
    WL_POINTER_PID=$USER_PID
    wl_wait "the test pointer's fake input" grep -qx ready "$WL_LOGS/pointer.log" ||
        { log_of "$WL_LOGS/pointer.log"; return 1; }
}

# kwin_stop: KWin and what kwin_start started are gone, so that it can start again.
kwin_stop() {
    local pid
    for pid in "$WL_POINTER_PID" "$KWIN_PID" "$BUS_PID"; do [ -n "$pid" ] && stop_as "$pid"; done
    WL_POINTER_PID="" KWIN_PID="" BUS_PID="" WAYLAND_SOCKET="" WL_ENV=()
    rm -f "$WL_RUN"/wayland-mokorie*
}
# The keyboard layouts KWin reads at start, as a Plasma user's settings hold them.
kwin_layouts() { # layouts
    mkdir -p "$UHOME/.config"
    printf '%s\n' '[Layout]' "LayoutList=$1" Use=true >"$UHOME/.config/kxkbrc"
    [ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$UHOME/.config"
}
# The layouts KWin has, by their short names, comma-separated.
kwin_layouts_in_use() {
    as_user gdbus call --session --dest org.kde.keyboard --object-path /Layouts \
        --method org.kde.KeyboardLayouts.getLayoutsList 2>/dev/null | grep -o "('[a-z]*'" | tr -d "('" | paste -sd,
}

# KWin's windows, as a KWin script sees them, one line each: "pid active x y w h caption"
# (active 1 for the one with the keyboard). Layer surfaces are among a script's windows, but
# only toplevels have a title: those alone are listed, as sway's tree lists them. The script
# prints to KWin's log, between marks of its own, and is unloaded again.
kwin_windows() {
    # Named anew each time: callers ask from subshells, where no counter would carry over.
    local n js
    n=$(date +%s%N)
    js="$UHOME/windows-$n.js"
    cat >"$js" <<JS
const all = workspace.clientList();
for (let i = 0; i < all.length; ++i) {
    const c = all[i], g = c.frameGeometry;
    if (c.caption.length > 0)
        print("mokorie-window $n " + c.pid + " " + (c === workspace.activeClient ? 1 : 0) + " " + g.x + " " + g.y + " " + g.width + " " + g.height + " " + c.caption);
}
print("mokorie-windows-end $n");
JS
    [ -n "$TEST_USER" ] && chown "$TEST_USER:" "$js"
    as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$js" "mokorie-windows-$n" >/dev/null &&
        as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
            --method org.kde.kwin.Scripting.start >/dev/null || return 1
    wait_ms 5000 grep -aq "mokorie-windows-end $n\$" "$WL_LOGS/kwin.log" || return 1
    as_user gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "mokorie-windows-$n" >/dev/null
    rm -f "$js"
    grep -a "mokorie-window $n " "$WL_LOGS/kwin.log" | sed "s/.*mokorie-window $n //"
}
# The names the sway harness gives its tree's answers.
wl_view() { kwin_windows | awk -v p="$1" '$1 == p' | head -n 1; } # pid: its window's line
wl_has_view() { [ -n "$(wl_view "$1")" ]; }
wl_rect() { wl_view "$1" | awk '{print $3, $4, $5, $6}'; } # pid -> x y w h
wl_is_focused() { kwin_windows | awk -v p="$1" '$1 == p && $2 == 1 {f = 1} END {exit !f}'; }
wl_focused() { # pid [active-file]
    wl_wait "the keyboard on pid $1" wl_is_focused "$1" || return 1
    [ -z "${2:-}" ] || wl_wait "the field's word that it is active" test -e "$2"
}

wl_pointer_to() { wl_pointer_do "move $1 $2"; }
wl_click() { wl_pointer_do "press left" "release left"; }
wl_right_click() { wl_pointer_do "press right" "release right"; }

# A GTK field that asks for the whole output itself; sets FIELD_PID, FIELD_OUT and FIELD_ACTIVE,
# and returns once its window fills the output and is the active one.
kwin_field() { # 3|4 name
    FIELD_OUT="$WL_FILES/$2.out" FIELD_ACTIVE="$WL_FILES/$2.out.active"
    rm -f "$FIELD_OUT" "$FIELD_ACTIVE"
    start_as "$WL_LOGS/$2.log" /usr/bin/python3 "$UHOME/bin/field.py" "$1" "$FIELD_OUT" "$2" fullscreen
    FIELD_PID=$USER_PID
    wl_wait "GTK $1's field $2 active" test -e "$FIELD_ACTIVE" || { log_of "$WL_LOGS/$2.log"; return 1; }
    wl_wait "GTK $1's field $2 over the whole output" fills_output "$FIELD_PID" && wl_focused "$FIELD_PID"
}
fills_output() { # pid: its window covers one output, whole
    local x y w h
    read -r x y w h <<<"$(wl_rect "$1")"
    [ "${y:-}" = 0 ] && [ "$w" -eq $((WL_WIDTH / ${KWIN_OUTPUTS:-1})) ] && [ "$h" -eq "$WL_HEIGHT" ]
}

# The palette is drawn on the overlay layer at the right edge, over whatever is there: below the
# chooser, its list's white face; the fields' face is Adwaita's grey.
palette_band_white() {
    wl_region_ppm $((WL_WIDTH - 130)) 400 130 380 | ppm_white_percent
}
wl_palette_shown() { [ "$(palette_band_white)" -ge 90 ]; }
wl_palette_hidden() { [ "$(palette_band_white)" -eq 0 ]; }

# What the cases that run on either compositor call (see ../wayland/lib.sh for sway's).
wl_begin() { kwin_start; }
wl_target_field() { kwin_field "$@"; }
wl_has_keyboard() { wl_focused "$FIELD_PID" "$FIELD_ACTIVE"; }
wl_region_ppm() { as_user /usr/bin/python3 "$UHOME/bin/kwin_shot.py" "$@"; } # x y w h
wl_keys() { # letters
    local i keys=()
    for ((i = 0; i < ${#1}; i++)); do keys+=("key ${1:i:1}"); done
    wl_pointer_do "${keys[@]}"
}
wl_key() { wl_pointer_do "key $1"; }
