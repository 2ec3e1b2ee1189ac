# scripts/bench's rows on headless sway, sourced by it: the Wayland palette of $build on the
# Wayland cases' harness (tests/e2e/wayland/lib.sh), each figure beside its reference in the same
# run. Uses scripts/bench's row, median_worst, cpu_ticks, wakeups, ms_of_ticks, TMP and NOTES.
# Run alone as `bash bench/sway_rows.sh [BUILD]` (a tree of scripts/bench's, build-bench by
# default), it prints its rows by itself.

# The rounds run as the harness's user, in one process, so that no runuser stands between the
# moment taken and the pointer's move or the keys: that process writes the pointer tool's
# commands itself, and looks at one pixel of the palette's list with grim.
sway_rounds_script() {
    cat <<'EOF'
set -u
mode="$1" count="$2" fifo="$3" out="${4:-}" entry="${5:-}"
bound_us=2000000
exec 3>"$fifo"
now_us() { echo "${EPOCHREALTIME/./}"; }
# Below the rows, the list's white face; nothing beneath is pure white there.
shown() { [ "$(grim -g "1200,600 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tu1 | tr -s ' ')" = " 255 255 255" ]; }
until_us() { # deadline-us command...: 0 once the command holds
    local end=$1; shift
    while ! "$@"; do [ "$(now_us)" -lt "$end" ] || return 1; done
}
hidden() { ! shown; }
size_of() { stat -c %s "$out"; }
grown() { [ "$(size_of)" -ge "$1" ]; }
# When the field saw the text reach the size, by its own clock (a file's time is the kernel's
# coarse one).
arrived_us() { awk -v n="$1" '$2 >= n {print $1; exit}' "$out.times"; }
ms() { echo "$(( $1 / 1000 )).$(( $1 % 1000 / 100 ))"; } # us -> ms with one decimal
away() { echo "move 600 400" >&3; until_us $(( $(now_us) + bound_us )) hidden; }
to_palette() { echo "move 1279 300" >&3; until_us $(( $(now_us) + bound_us )) shown; }
bytes=$(printf '%s' "$entry" | wc -c)
if [ "$mode" = look ]; then # what one look costs: the resolution of the edge's figure
    t0=$(now_us)
    for i in $(seq "$count"); do shown; done
    echo "look $(ms $(( ($(now_us) - t0) / count )))"
    exit 0
fi
for i in $(seq "$count"); do
    case "$mode" in
    edge)
        away || { echo "edge lost: not hidden"; continue; }
        sleep "0.$(printf '%03d' $((RANDOM % 200)))"
        t0=$(now_us)
        echo "move 1279 300" >&3
        if until_us $((t0 + bound_us)) shown; then echo "edge $(ms $(( $(now_us) - t0 )))"; else echo "edge lost"; fi
        ;;
    paste)
        away && to_palette || { echo "paste lost: no palette"; continue; }
        echo "move 1220 300" >&3
        s0=$(size_of)
        t0=$(now_us)
        printf 'press left\nrelease left\n' >&3
        if until_us $((t0 + bound_us)) grown $((s0 + bytes)); then echo "paste $(ms $(( $(arrived_us $((s0 + bytes))) - t0 )))"; else echo "paste lost"; fi
        away
        s0=$(size_of)
        t0=$(now_us)
        wtype "$entry"
        if until_us $((t0 + bound_us)) grown $((s0 + bytes)); then echo "typed $(ms $(( $(arrived_us $((s0 + bytes))) - t0 )))"; else echo "typed lost"; fi
        ;;
    esac
done
EOF
}

bench_sway_rows() {
    local root="${MOKORIE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}" tools="$TMP/wl-tools"
    local xml
    xml=$(ls /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable/wlr-virtual-pointer-unstable-v1.xml 2>/dev/null | head -1)
    # The bench's tree is built without the tests: the pointer tool is built here.
    mkdir -p "$tools"
    if [ -z "$xml" ] || ! { wayland-scanner client-header "$xml" "$tools/wlr-virtual-pointer-unstable-v1-client-protocol.h" &&
        wayland-scanner private-code "$xml" "$tools/protocol.c" &&
        cc -O2 -I"$tools" -o "$tools/wl_pointer" "$root/tests/e2e/tools/wl_pointer.c" "$tools/protocol.c" \
            $(pkg-config --cflags --libs wayland-client); } >"$TMP/wl-tools.log" 2>&1; then
        echo "bench: the pointer tool for the sway rows did not build" >&2
        return 1
    fi
    local rows="$TMP/sway.rows" status
    # The harness traps its exit to stop what it started: its own subshell.
    (
        set -- "$build/mokorie" "$tools/wl_pointer"
        source "$root/tests/e2e/wayland/lib.sh" >"$TMP/sway-harness.log" || exit 1
        sway_rows_measure "$rows"
    ) 2>>"$TMP/sway.log"
    status=$?
    [ "$status" -eq 77 ] && { NOTES+=("sway rows: no sway on this machine"); return 0; }
    [ -s "$rows" ] || { echo "bench: the sway rows measured nothing (status $status)" >&2; cat "$TMP/sway-harness.log" >&2; return 1; }
    local line
    while IFS=$'\t' read -r kind a b c d; do
        case "$kind" in
        row) row "$a" "$b" "$c" "$d" ;;
        note) NOTES+=("$a") ;;
        esac
    done <"$rows"
}

# Inside the harness's subshell: writes "row<TAB>figure<TAB>mokorie<TAB>reference<TAB>ratio"
# and "note<TAB>text" lines.
sway_rows_measure() {
    local rows="$1" idle="${SECONDS_IDLE:-10}" n="${BENCH_SWAY_ROUNDS:-50}"
    local entry="(・ω・)" prog="$UHOME/prog" script="$UHOME/bin/rounds.sh"
    wl_start >&2 || return 1
    mkdir -p "$prog/顔文字辞書"
    cp "$MOKORIE_BIN" "$prog/mokorie"
    # Every row the same entry, so that whichever row is under the pointer is the one expected.
    for i in $(seq 40); do printf '%s\r\n' "$(printf '%s' "$entry" | iconv -f UTF-8 -t CP932)"; done >"$prog/顔文字辞書/bench.dic"
    sway_rounds_script >"$script"
    [ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$prog" "$script"
    wl_field 4 bench >&2 && wl_fullscreen "$FIELD_PID" >&2 && wl_focused "$FIELD_PID" "$FIELD_ACTIVE" >&2 || return 1
    start_as "$WL_LOGS/mokorie.log" "$prog/mokorie"
    local mpid=$USER_PID
    wl_wait "mokorie on the Wayland road" grep -q '^mokorie: Wayland at ' "$WL_LOGS/mokorie.log" >&2 || return 1
    sleep 1

    # Idle: the palette waiting, the pointer away, against our pointer tool, a bare client
    # that waits in poll on its display, over the same seconds; sway's share beside.
    wl_pointer_do "move 600 400"
    sleep 1
    local c0 r0 s0 w0 v0 c1 r1 s1 w1 v1
    c0=$(cpu_ticks "$mpid"); r0=$(cpu_ticks "$WL_POINTER_PID"); s0=$(cpu_ticks "$SWAY_PID")
    w0=$(wakeups "$mpid"); v0=$(wakeups "$WL_POINTER_PID")
    sleep "$idle"
    c1=$(cpu_ticks "$mpid"); r1=$(cpu_ticks "$WL_POINTER_PID"); s1=$(cpu_ticks "$SWAY_PID")
    w1=$(wakeups "$mpid"); v1=$(wakeups "$WL_POINTER_PID")
    printf 'row\t%s\t%s\t%s\t%s\n' "sway: idle CPU over $idle s (ms)" "$(ms_of_ticks $((c1 - c0)))" \
        "$(ms_of_ticks $((r1 - r0))) (a client waiting in poll)" "-" >>"$rows"
    printf 'row\t%s\t%s\t%s\t%s\n' "sway: idle wake-ups of the main thread over $idle s" "$((w1 - w0))" \
        "$((v1 - v0)) (a client waiting in poll)" "-" >>"$rows"
    printf 'note\t%s\n' "sway idle: the compositor used $(ms_of_ticks $((s1 - s0))) ms over the same $idle s" >>"$rows"

    # Edge to shown: the pointer's move to the last column until grim sees the list there.
    as_user bash "$script" edge "$n" "$WL_POINTER_IN" >"$TMP/edge.out" 2>&1
    local cells lost
    cells=$(awk '$1 == "edge" && $2 != "lost" {print $2}' "$TMP/edge.out" | sort -n |
        awk '{a[NR] = $1} END {if (NR) printf "%s / %s", a[int((NR + 1) / 2)], a[NR]; else printf "- / -"}')
    lost=$(grep -c 'lost' "$TMP/edge.out")
    local look
    look=$(as_user bash "$script" look 20 "$WL_POINTER_IN" | awk '$1 == "look" {print $2}')
    printf 'note\t%s\n' "sway edge: each look with grim at one pixel of the list takes ${look:-?} ms, which bounds the figure's resolution" >>"$rows"
    printf 'row\t%s\t%s\t%s\t%s\n' "sway: edge to palette shown, median / worst of $n (ms)" "$cells, $lost lost" \
        "16.7 (the output's frame at 60 Hz)" "-" >>"$rows"

    # Click to text: a click on an entry until the field's text has it, against wtype typing the
    # same entry into the same field, round by round.
    as_user bash "$script" paste "$n" "$WL_POINTER_IN" "$FIELD_OUT" "$entry" >"$TMP/paste.out" 2>&1
    local p t
    p=$(awk '$1 == "paste" && $2 != "lost" {print $2}' "$TMP/paste.out" | sort -n |
        awk '{a[NR] = $1} END {if (NR) printf "%s / %s", a[int((NR + 1) / 2)], a[NR]; else printf "- / -"}')
    t=$(awk '$1 == "typed" && $2 != "lost" {print $2}' "$TMP/paste.out" | sort -n |
        awk '{a[NR] = $1} END {if (NR) printf "%s / %s", a[int((NR + 1) / 2)], a[NR]; else printf "- / -"}')
    local pm tm
    pm=$(awk '$1 == "paste" && $2 != "lost" {print $2}' "$TMP/paste.out" | sort -n | awk '{a[NR] = $1} END {print NR ? a[int((NR + 1) / 2)] : ""}')
    tm=$(awk '$1 == "typed" && $2 != "lost" {print $2}' "$TMP/paste.out" | sort -n | awk '{a[NR] = $1} END {print NR ? a[int((NR + 1) / 2)] : ""}')
    printf 'row\t%s\t%s\t%s\t%s\n' "sway: click to text in GTK 4, median / worst of $n (ms)" \
        "$p, $(grep -c '^paste lost' "$TMP/paste.out") lost" "$t, $(grep -c '^typed lost' "$TMP/paste.out") lost (wtype typing it)" \
        "$( [ -n "$pm" ] && [ -n "$tm" ] && echo "scale=2; $pm / $tm" | bc || echo -)" >>"$rows"
    local held
    held=$(grep -o -F "$entry" "$FIELD_OUT" | wc -l)
    printf 'note\t%s\n' "sway pastes: the field holds $held entries of $((2 * n)) sent, and $(( $(wc -c <"$FIELD_OUT") - held * $(printf '%s' "$entry" | wc -c) )) other bytes" >>"$rows"
    stop_as "$mpid"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    MOKORIE_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
    build="$(cd "${1:-$MOKORIE_ROOT/build-bench}" && pwd)"
    TMP=$(mktemp -d /tmp/mokorie-bench-XXXXXX)
    trap 'rm -rf "$TMP"' EXIT
    NOTES=()
    export LANG=C.UTF-8
    cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }
    hz=$(getconf CLK_TCK)
    ms_of_ticks() { echo $(($1 * 1000 / hz)); }
    row() { printf '| %-44s | %-22s | %-22s | %-10s |\n' "$@"; }
    row "figure" "mokorie" "reference" "ratio"
    row "---" "---" "---" "---"
    bench_sway_rows
    status=$?
    echo
    for note in "${NOTES[@]}"; do echo "$note"; done
    exit $status
fi
