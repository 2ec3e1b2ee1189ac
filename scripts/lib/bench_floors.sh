# Sourced by scripts/bench: the rows that stand beside a floor, each measured in the same run.
# Uses the bench's helpers (startup_ms, stop_program, docked, wait_docked, rss_kb, now_ms, row,
# ratio, forget).

# Idle by tick counts: CPU per 1000 Timer2 ticks against the loop's per 1000 rounds, from the
# idle figures measured side by side above.
per_kilotick() { # cpu-ms ticks
    [ "${2:-0}" -gt 0 ] && echo "scale=1; $1 * 1000 / $2" | bc || echo "-"
}
floors_idle_rows() {
    local p r
    p=$(per_kilotick "$prog_cpu" $((q1 - q0))); r=$(per_kilotick "$ref_cpu" $((s1 - s0)))
    row "idle CPU per 1000 ticks (ms)" "$p" "$r (plain xcb loop)" \
        "$( [ "$r" != "-" ] && [ "$p" != "-" ] && echo "scale=2; $p / $r" | bc || echo -)"
}

# The same tick in a bare Qt program (bench/qt_tick.cpp: a hidden window, a 100 ms timer, a 1 ms
# kernel timer under a socket notifier and the two questions), beside the waiting program over
# the same seconds: what Qt's event loop itself costs a tick, apart from the program's own work.
floors_qt_tick_row() {
    local qpid c0 c1 k0 k1 b0 b1 n0 n1 p r
    xdotool mousemove 400 300
    BENCH_COUNT_FILE="$TMP/prog2.count" LD_PRELOAD="$build/bench/libcount_queries.so" start_program
    wait_docked; sleep 1
    BENCH_COUNT_FILE="$TMP/qt.count" LD_PRELOAD="$build/bench/libcount_queries.so" \
        "$build/bench/qt_tick" $((SECONDS_IDLE + 2)) >/dev/null 2>&1 &
    qpid=$!
    PIDS+=("$qpid")
    sleep 1
    c0=$(cpu_ticks "$MPID"); k0=$(count "$TMP/prog2.count"); b0=$(cpu_ticks "$qpid"); n0=$(count "$TMP/qt.count")
    sleep "$SECONDS_IDLE"
    c1=$(cpu_ticks "$MPID"); k1=$(count "$TMP/prog2.count"); b1=$(cpu_ticks "$qpid"); n1=$(count "$TMP/qt.count")
    wait "$qpid"; forget "$qpid"
    stop_program
    p=$(per_kilotick "$(ms_of_ticks $((c1 - c0)))" $((k1 - k0)))
    r=$(per_kilotick "$(ms_of_ticks $((b1 - b0)))" $((n1 - n0)))
    row "idle CPU per 1000 ticks, beside Qt (ms)" "$p" "$r (bare Qt program, same tick)" \
        "$( [ "$r" != "-" ] && [ "$p" != "-" ] && echo "scale=2; $p / $r" | bc || echo -)"
    row "ticks per second, beside Qt" "$(( (k1 - k0) / SECONDS_IDLE ))" "$(( (n1 - n0) / SECONDS_IDLE )) (bare Qt program)" \
        "$(ratio $(( (k1 - k0) / SECONDS_IDLE )) $(( (n1 - n0) / SECONDS_IDLE )))"
}

# Start-up to the icon docked, against a bare Qt program with one hidden window and one tray
# icon; the two alternate, round by round. The resident set is read once the icon is docked.
# Run in $(...): what it starts is stopped here, as the bench's cleanup does not know it.
docked_round() { # program -> "ms rss-kB"
    local t0 ms pid
    wait_undocked
    t0=$(now_ms)
    "$1" >/dev/null 2>&1 &
    pid=$!
    WAIT_EVERY=0.005 poll_for 30 docked ||
        { kill "$pid"; wait "$pid" 2>/dev/null; stop_run "the tray icon of $1 never came (waited 30 s)"; }
    ms=$(( $(now_ms) - t0 ))
    sleep 0.5
    echo "$ms $(rss_kb "$pid")"
    kill "$pid"; wait "$pid" 2>/dev/null
}
floors_median() { sort -n "$1" | awk '{a[NR] = $1} END {print NR ? a[int((NR + 1) / 2)] : "-"}'; }
floors_docked_rows() {
    local i got
    : >"$TMP/dock.prog"; : >"$TMP/dock.bare"; : >"$TMP/rss.prog"; : >"$TMP/rss.bare"
    xdotool mousemove 400 300
    for i in 1 2 3 4 5; do
        got=$(docked_round "$prog/mokorie"); echo "${got% *}" >>"$TMP/dock.prog"; echo "${got#* }" >>"$TMP/rss.prog"
        got=$(docked_round "$build/bench/bare_tray"); echo "${got% *}" >>"$TMP/dock.bare"; echo "${got#* }" >>"$TMP/rss.bare"
    done
    local dp db rp rb
    dp=$(floors_median "$TMP/dock.prog"); db=$(floors_median "$TMP/dock.bare")
    rp=$(floors_median "$TMP/rss.prog"); rb=$(floors_median "$TMP/rss.bare")
    row "start to icon docked, median of 5 (ms)" "$dp" "$db (bare Qt tray program)" "$(ratio "$dp" "$db")"
    row "resident set with the icon docked (MB)" "$((rp / 1024))" "$((rb / 1024)) (bare Qt tray program)" "$(ratio "$rp" "$rb")"
}

# A dictionary of 1,000,000 lines against the shipped ones, start to palette shown, and its
# resident set against the shipped one's plus three times the file's size.
floors_million_rows() {
    mkdir -p "$TMP/million/顔文字辞書"
    cp "$build/mokorie" "$TMP/million/"
    awk 'BEGIN {for (i = 0; i < 1000000; i++) printf "(\x81\x45\x83\xd6\x81\x45) %d \x8a\xe7\x95\xb6\x8e\x9a\r\n", i}' \
        >"$TMP/million/顔文字辞書/0million.dic"
    local saved="$prog" i ms file_kb bound
    prog="$TMP/million"
    : >"$TMP/million.ms"
    for i in 1 2 3; do startup_ms >>"$TMP/million.ms"; RSS_MILLION=$(rss_kb "$MPID"); stop_program; done
    prog="$saved"
    ms=$(sort -n "$TMP/million.ms" | sed -n 2p)
    file_kb=$(du -k "$TMP/million/顔文字辞書/0million.dic" | cut -f1)
    bound=$(( RSS_SHIPPED + 3 * file_kb ))
    row "start to palette shown, median of 3 (ms)" "$ms (1,000,000 entries)" "$shipped (shipped)" "$(ratio "$ms" "$shipped")"
    row "resident set after start (MB)" "$((RSS_MILLION / 1024)) (1,000,000 entries)" \
        "$((bound / 1024)) (shipped + 3 x file)" "$(ratio "$RSS_MILLION" "$bound")"
    NOTES+=("dictionary of 1,000,000 entries: $file_kb kB")
    rm -rf "$TMP/million"
}
