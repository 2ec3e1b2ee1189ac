# The end-to-end harness: a virtual desk, a copy of the program in a folder of its own, and
# helpers to look at what is on the screen. Sourced by each case; everything it started is
# stopped on exit, by pid.
set -uo pipefail
E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$E2E_ROOT/scripts/lib/desk.sh"

MOKORIE_BIN="${1:?usage: case.sh PATH_TO_MOKORIE}"
E2E_TMP=$(mktemp -d /tmp/mokorie-e2e-XXXXXX)
E2E_PIDS=()
E2E_FAILS=0
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export LANG=C.UTF-8

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    desk_stop
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; E2E_FAILS=$((E2E_FAILS + 1)); }
check() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; return 1; fi; }
finish() { [ "$E2E_FAILS" -eq 0 ] && { echo "all checks passed"; exit 0; } || { echo "$E2E_FAILS checks failed"; exit 1; }; }

# A program folder: the binary and, unless told otherwise, a dictionary folder with the given
# files (name=UTF-8 text, one entry per line, written as code page 932 with CR LF).
program_folder() {
    local dir="$E2E_TMP/prog$RANDOM"
    mkdir -p "$dir"
    cp "$MOKORIE_BIN" "$dir/mokorie"
    echo "$dir"
}
dictionary() { # dir name lines...
    local dir="$1/顔文字辞書" name="$2"; shift 2
    mkdir -p "$dir"
    : > "$dir/$name"
    local line
    for line in "$@"; do printf '%s\r\n' "$(printf '%s' "$line" | iconv -f UTF-8 -t CP932)" >> "$dir/$name"; done
}

start_program() { # dir -> sets MOKORIE_PID
    PALETTE_ID=""
    "$1/mokorie" >"${MOKORIE_LOG:-$E2E_TMP/mokorie.log}" 2>&1 &
    MOKORIE_PID=$!
    E2E_PIDS+=("$MOKORIE_PID")
}

alive() { kill -0 "$1" 2>/dev/null; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits for other programs (a window, a box, a file, a process, the clipboard's owner) go through
# wait_for WHAT SECONDS COMMAND... (scripts/lib/wait.sh): past its bound one line names what never
# came and the case stops, so that no id that was never found is handed on to xdotool or xprop.

# wait_ms LIMIT command...: polls every 10 ms until the command succeeds or the limit passes.
wait_ms() {
    local end=$(( $(now_ms) + $1 )); shift
    while [ "$(now_ms)" -lt "$end" ]; do "$@" && return 0; sleep 0.01; done
    "$@"
}

tray_width() { xwininfo -name panel 2>/dev/null | awk '/Width:/ {print $2}'; }
icons_docked() { [ "$(tray_width)" = "$1" ]; } # 2 px empty, 24 with one icon
# Under a window manager that stretches the panel (i3 makes it as wide as the screen), the
# icons are counted as the windows embedded in trayer's sockets (the sockets' own child lines;
# a window an icon holds, such as Qt's user-time window, is no icon).
tray_icons() { xwininfo -name panel -tree 2>/dev/null | grep -cE '^ {8}[0-9]+ child(ren)?:'; }
icons_in_tray() { [ "$(tray_icons)" = "$1" ]; }
# The program's own icon among those docked (an input method docks one too, when it comes).
program_docked() {
    local w
    for w in $(xwininfo -name panel -tree 2>/dev/null | grep -E '^ {8}0x[0-9a-f]+ ' | awk '{print $1}'); do
        [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$MOKORIE_PID" ] && return 0
    done
    return 1
}
program_undocked() { ! program_docked; }

# The palette's window: of the program's windows with its title (a question box has it too),
# the one no window manager handles. Found once where it is called in the test's own shell.
PALETTE_ID=""
palette_found() { palette_id >/dev/null; [ -n "$PALETTE_ID" ]; }
# Sets PALETTE_ID in the case's own shell, or stops the case.
find_palette() { wait_for "the palette's window (process $MOKORIE_PID)" 30 palette_found; }
palette_id() {
    local id
    if [ -z "$PALETTE_ID" ]; then
        for id in $(xdotool search --all --pid "$MOKORIE_PID" --name '^顔文字もこりえ$' 2>/dev/null); do
            xwininfo -id "$id" -all 2>/dev/null | grep -q 'Override Redirect State: yes' && { PALETTE_ID=$id; break; }
        done
    fi
    echo "$PALETTE_ID"
}
palette_visible() { local id; id=$(palette_id); [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; }
palette_hidden() { ! palette_visible; }
geometry_of() { # id -> "x y w h"
    [ -n "$1" ] || return 1 # without an id, xwininfo would wait for a click
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# A message box of the program: a shown window with its title that is not the palette.
box_id() { xdotool search --all --pid "$MOKORIE_PID" --onlyvisible --name "^${1:-顔文字もこりえ}\$" 2>/dev/null | grep -v "^$(palette_id)\$" | head -1; }
has_box() { [ -n "$(box_id "$@")" ]; }
E2E_BOX=""
box_found() { E2E_BOX=$(box_id "$@"); [ -n "$E2E_BOX" ]; }
unviewable() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# Return on the box once its focus has arrived, as a user who sees it does; true once it has gone.
answer_box() { # [title]
    wait_for "a box of the program's${1:+ titled $1}" 30 box_found "$@"
    local b=$E2E_BOX
    focus_to "$b"
    xdotool key Return
    poll_for 20 unviewable "$b"
}
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
# Puts text into the field through the clipboard, and selects it.
field_set() {
    printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    wait_for "the clipboard with the field's text (xclip its owner)" 20 clipboard_is "$1"
    focus_to "$FIELD_ID"
    xdotool key ctrl+a ctrl+v ctrl+a
    sleep 0.2
}

parent_of() { xwininfo -id "$1" -children 2>/dev/null | awk '/Parent window id:/ {print $4}'; }
# The keyboard focus is on the window or on one inside it.
focus_within() {
    local f; f=$(xdotool getwindowfocus -f 2>/dev/null)
    while [ -n "$f" ] && [ "$((f))" -gt 1 ]; do # 0 and 1: None and PointerRoot
        [ "$((f))" -eq "$(($1))" ] && return 0
        f=$(parent_of "$f")
    done
    return 1
}
# Activates a window and waits until the server has the keyboard focus there: keys sent before
# would go where the focus was, so the case stops when it never comes. (xdotool's own --sync
# waits without a bound.)
focus_to() {
    [ -n "$1" ] || stop_run "no window to give the keyboard focus to"
    timeout 20 xdotool windowactivate --sync "$1" 2>/dev/null
    wait_for "the keyboard focus in window $1" 20 focus_within "$1"
}

# The child of the root that holds a window: the frame a window manager put it in, or itself.
root_child() {
    local w=$(($1)) root parent
    while :; do
        read -r root parent <<<"$(xwininfo -id "$w" -children 2>/dev/null |
            awk '/Root window id:/ {r = $4} /Parent window id:/ {p = $4} END {print r, p}')"
        [ -n "$parent" ] || return 1
        [ "$((parent))" -eq "$((root))" ] && { echo "$w"; return 0; }
        w=$((parent))
    done
}
# a b: a's top-level is higher in the X stacking order than b's. xwininfo lists the root's
# children from the top down (the reverse of the server's reply); unmapped ones are listed too
# and count for nothing here.
stacked_above() {
    local ra rb i=0 ia="" ib="" id
    ra=$(root_child "$1") && rb=$(root_child "$2") || return 1
    while read -r id; do
        [ "$((id))" -eq "$ra" ] && ia=$i
        [ "$((id))" -eq "$rb" ] && ib=$i
        i=$((i + 1))
    done < <(xwininfo -root -children | awk '$1 ~ /^0x[0-9a-f]+$/ {print $1}')
    [ -n "$ia" ] && [ -n "$ib" ] && [ "$ia" -lt "$ib" ]
}

# Pixels of the screen: the share of a rectangle that is pure white, in per cent, and the
# right-most column (from its left) that holds dark ones, -1 for none.
screen_rgb() { import -window root -crop "${3}x${4}+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 -v; }
white_percent() { # x y w h
    screen_rgb "$@" | awk '{for (i = 1; i <= NF; i++) v[n++] = $i}
        END {for (i = 0; i + 2 < n; i += 3) if (v[i] == 255 && v[i+1] == 255 && v[i+2] == 255) w++
             print n ? int(300 * w / n) : 0}'
}
ink_right() { # x y w h
    screen_rgb "$@" | awk -v w="$3" '{for (i = 1; i <= NF; i++) v[n++] = $i}
        END {r = -1; for (i = 0; i + 2 < n; i += 3) if (v[i] < 100 && v[i+1] < 100 && v[i+2] < 100) {
                 c = (i / 3) % w; if (c > r) r = c }
             print r}'
}

# What the program printed besides Qt's note that the desk sets no XDG_RUNTIME_DIR.
log_noise() { grep -v "^QStandardPaths: XDG_RUNTIME_DIR not set" "${MOKORIE_LOG:-$E2E_TMP/mokorie.log}"; }

# The first value: xfwm4 sets two.
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
as_decimal() { printf '%d' "$1"; }

# A shown window that another program's process brings up: E2E_FOUND, the first that
# `xdotool search` finds.
E2E_FOUND=""
window_found() { # pid search-arguments...: true as well once the process has ended
    local pid="$1"; shift
    E2E_FOUND=$(xdotool search --all --onlyvisible "$@" 2>/dev/null | head -1)
    [ -n "$E2E_FOUND" ] || ! alive "$pid"
}
# window_of WHAT PID LOG SEARCH-ARGUMENTS...: E2E_FOUND; the case stops, naming it, when the
# process ends first (with the end of its LOG) or no window comes.
window_of() {
    local what="$1" pid="$2" log="$3"
    shift 3
    wait_for "$what's window" 30 window_found "$pid" "$@"
    [ -n "$E2E_FOUND" ] || stop_run "$what ended before its window came: $(tail -n 3 "$log" 2>/dev/null | tr '\n' ' ')"
}
process_ended() { ! alive "$1"; }

# A GTK text field of another program; sets FIELD_PID, FIELD_ID and FIELD_OUT, the field
# active.
start_field() {
    local title="${1:-field}"
    FIELD_OUT="$E2E_TMP/field-$title.out"
    zenity --entry --title "$title" --text "type here" >"$FIELD_OUT" 2>"$E2E_TMP/field-$title.log" &
    FIELD_PID=$!
    E2E_PIDS+=("$FIELD_PID")
    window_of "the text field $title (zenity)" "$FIELD_PID" "$E2E_TMP/field-$title.log" --pid "$FIELD_PID" --name "$title"
    FIELD_ID=$E2E_FOUND
    focus_to "$FIELD_ID"
}

# Return in the field makes zenity print its text and end.
field_text() {
    focus_to "$FIELD_ID"
    xdotool key Return
    # Called in $(...), where the field is no child to wait for.
    wait_for "the end of the text field (zenity $FIELD_PID) after Return" 20 process_ended "$FIELD_PID"
    cat "$FIELD_OUT"
}

# A GTK drag source of the case's own (drag_source.py ARGUMENTS...), shown at 300,300; sets
# SOURCE_PID, SOURCE_ID and SOURCE_OUT (what the source was told).
start_source() {
    SOURCE_OUT="$E2E_TMP/source.out"
    /usr/bin/python3 "$E2E_ROOT/tests/e2e/drag_source.py" "$@" >"$SOURCE_OUT" 2>"$E2E_TMP/source.log" &
    SOURCE_PID=$!
    E2E_PIDS+=("$SOURCE_PID")
    window_of "the drag source ($*)" "$SOURCE_PID" "$E2E_TMP/source.log" --pid "$SOURCE_PID" --name '^drag-source$'
    SOURCE_ID=$E2E_FOUND
    timeout 20 xdotool windowmove --sync "$SOURCE_ID" 300 300
}
stop_source() { kill "$SOURCE_PID" 2>/dev/null; wait "$SOURCE_PID" 2>/dev/null; }

# One paste as a hand makes it: to the edge, a click on the row under the pointer (at height
# $1, 300 by default), and away; the first tick of Timer1 after leaving hands the focus back.
paste_once() {
    xdotool mousemove 1200 "${1:-300}"
    poll_for 20 palette_visible || return 1
    xdotool click 1
    poll_for 20 palette_hidden || return 1
    xdotool mousemove 600 300
    sleep 0.15
}

# Presses at one point, moves in steps as a hand does, and releases at the other.
drag() { # from-x from-y to-x to-y
    xdotool mousemove "$1" "$2"; sleep 0.2
    xdotool mousedown 1
    local i
    # A few short moves start the drag where it was pressed, as a hand does.
    for i in 1 2 3 4; do xdotool mousemove_relative -- -4 0; sleep 0.05; done
    for i in $(seq 1 20); do
        xdotool mousemove $(( $1 + ($3 - $1) * i / 20 )) $(( $2 + ($4 - $2) * i / 20 ))
        sleep 0.03
    done
    # Moves once the palette is up, as a hand makes: the first answers may predate it.
    sleep 0.3
    for i in 1 2 3; do
        xdotool mousemove $(( $3 + 4 * i )) $(( $4 + 4 * i )); sleep 0.1
    done
    xdotool mousemove "$3" "$4"; sleep 0.3
    xdotool mouseup 1
}
