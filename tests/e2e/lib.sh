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
check() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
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

# wait_ms LIMIT command...: polls every 10 ms until the command succeeds or the limit passes.
wait_ms() {
    local end=$(( $(now_ms) + $1 )); shift
    while [ "$(now_ms)" -lt "$end" ]; do "$@" && return 0; sleep 0.01; done
    "$@"
}

tray_width() { xwininfo -name panel 2>/dev/null | awk '/Width:/ {print $2}'; }
icons_docked() { [ "$(tray_width)" = "$1" ]; } # 2 px empty, 24 with one icon

# The palette's window, found once: before any message box, it is the one with its title.
PALETTE_ID=""
palette_id() {
    [ -n "$PALETTE_ID" ] || PALETTE_ID=$(xdotool search --all --pid "$MOKORIE_PID" --name '^顔文字もこりえ$' 2>/dev/null | head -1)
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
# Return on the box until it has gone: on a slow machine the first may arrive before its focus.
answer_box() {
    local b i; b=$(box_id "$@")
    for i in 1 2 3 4 5; do
        xdotool windowactivate --sync "$b" 2>/dev/null
        xdotool key Return
        wait_ms 1000 bash -c "! xwininfo -id $b 2>/dev/null | grep -q IsViewable" && return 0
    done
    return 1
}
# Puts text into the field through the clipboard, and selects it.
field_set() {
    printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    sleep 0.2
    xdotool windowactivate --sync "$FIELD_ID"
    xdotool key ctrl+a ctrl+v ctrl+a
    sleep 0.2
}

active_window() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
as_decimal() { printf '%d' "$1"; }

# A GTK text field of another program; sets FIELD_PID and FIELD_ID, the field active.
start_field() {
    zenity --entry --title "${1:-field}" --text "type here" >"$E2E_TMP/field.out" 2>/dev/null &
    FIELD_PID=$!
    E2E_PIDS+=("$FIELD_PID")
    FIELD_ID=""
    local i
    for i in $(seq 100); do
        FIELD_ID=$(xdotool search --all --pid "$FIELD_PID" --onlyvisible --name "${1:-field}" 2>/dev/null | head -1)
        [ -n "$FIELD_ID" ] && break
        sleep 0.05
    done
    xdotool windowactivate --sync "$FIELD_ID" 2>/dev/null
}

# Return in the field makes zenity print its text and end.
field_text() {
    xdotool windowactivate --sync "$FIELD_ID" 2>/dev/null
    xdotool key Return
    # Called in $(...), where the field is no child to wait for.
    wait_ms 5000 bash -c "! kill -0 $FIELD_PID 2>/dev/null"
    cat "$E2E_TMP/field.out"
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
