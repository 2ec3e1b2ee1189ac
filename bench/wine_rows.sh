# scripts/bench's rows under wine, sourced by it: mokorie.exe from build-windows (or
# MOKORIE_WINDOWS_BUILD), each figure beside its reference in the same run. Uses scripts/bench's
# row, now_ms, cpu_ticks, ms_of_ticks, TMP, PIDS and forget.

wratio() { [[ "$1" =~ ^[0-9]+$ ]] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] && echo "scale=2; $1 / $2" | bc || echo "-"; }
wcount() { od -An -tu8 -N8 "$1" 2>/dev/null | tr -d ' '; }

# A wine prefix of the run's own with its wineserver, started here and stopped by its pid.
wine_prefix() { # dir -> WSERVER_PID[dir]
    local dir="$1" reg
    mkdir -p "$dir"
    WINEPREFIX="$dir" wineserver -f -p >/dev/null 2>&1 &
    WSERVER_PID[$dir]=$!
    PIDS+=("$!")
    WINEPREFIX="$dir" timeout 180 wineboot -i >>"$TMP/wine.log" 2>&1 || return 1
    # Japanese text drawn in a Japanese font, as the tests' prefixes do.
    reg="$dir/fonts.reg"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n' >"$reg"
    for font in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS UI Gothic" "Segoe UI"; do
        printf '"%s"="IPAPGothic"\r\n' "$font" >>"$reg"
    done
    WINEPREFIX="$dir" timeout 60 wine regedit /S "$(WINEPREFIX="$dir" winepath -w "$reg" 2>/dev/null)" >>"$TMP/wine.log" 2>&1
}
wine_prefix_stop() { # dir
    local pid="${WSERVER_PID[$1]}"
    WINEPREFIX="$1" wineserver -k >/dev/null 2>&1
    timeout 20 tail --pid="$pid" -f /dev/null
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; forget "$pid"
}
# A program folder: the exe given, and 顔文字辞書 with the given dictionaries.
wine_folder() { # dir exe dictionaries...
    local dir="$1" exe="$2"; shift 2
    mkdir -p "$dir/顔文字辞書"
    cp "$exe" "$dir/"
    [ "$#" -eq 0 ] || cp "$@" "$dir/顔文字辞書/"
}
cp932_lines() { # count file: kana and kanji and ASCII, as the shipped files hold them
    awk -v n="$1" 'BEGIN {for (i = 0; i < n; i++) printf "(\x81\x45\x83\xd6\x81\x45) %d \x8a\xe7\x95\xb6\x8e\x9a\r\n", i}' >"$2"
}

# Process start until the palette is viewable, the pointer in the strip from the start.
wine_startup_ms() { # prefix folder
    local t0 id j pid
    xdotool mousemove 1278 300
    t0=$(now_ms)
    WINEPREFIX="$1" wine "$2/mokorie.exe" >/dev/null 2>>"$TMP/wine.log" &
    pid=$!
    PIDS+=("$pid")
    id=""
    for j in $(seq 6000); do
        id=$(xdotool search --all --pid "$pid" --onlyvisible --name '^顔文字もこりえ$' 2>/dev/null | head -1)
        [ -n "$id" ] && break
        sleep 0.005
    done
    [ -n "$id" ] && echo $(( $(now_ms) - t0 )) || echo "-"
    xdotool mousemove 400 300
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; forget "$pid"
    sleep 0.5
}

bench_wine_rows() {
    local win="${MOKORIE_WINDOWS_BUILD:-$MOKORIE_ROOT/build-windows}" a="$TMP/wine-a" b="$TMP/wine-b"
    local shipped=("$win"/顔文字辞書/*.dic) i out big small pid bpid
    declare -gA WSERVER_PID=()
    MOKORIE_WINDOWS_BUILD="$win" "$MOKORIE_ROOT/scripts/build-windows" >"$TMP/build-windows.log" 2>&1 ||
        { echo "bench: scripts/build-windows failed" >&2; return 1; }
    export LANG=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    DESK_TRAYER_WIDTH=64 desk_start 96 || return 1
    wine_prefix "$a" && wine_prefix "$b" || { echo "bench: no wine prefix" >&2; return 1; }

    # Choosing a dictionary on the shown palette, painted again, 100,000 entries against each
    # shipped one.
    cp932_lines 100000 "$TMP/100000.dic"
    wine_folder "$TMP/wchoose" "$win/bench/choose_bench.exe" "${shipped[@]}" "$TMP/100000.dic"
    local reading parts=() shipped_parts=() refs=() part
    {
        read -r big small reading
        read -r -a parts
        read -r -a shipped_parts
        read -r -a refs
    } < <(WINEPREFIX="$a" timeout 300 wine "$TMP/wchoose/choose_bench.exe" 2>>"$TMP/wine.log" | tr -d '\r')
    row "wine: choose 100,000 entries, median of 7 (µs)" "${big:-?}" "${small:-?} (shipped)" \
        "$(wratio "$big" "$small")"
    row "wine: choose 100,000 entries, median of 7 (µs)" "${big:-?}" "${reading:-?} (reading alone)" \
        "$(wratio "$big" "$reading")"
    # The same choice piece by piece, in the same rounds, against the same piece for a shipped one.
    local names=("read the file" "entries from its bytes" "clear the list shown" "give the list the entries" "paint")
    for part in 0 1 2 3 4; do
        row "wine: choosing, ${names[$part]}, median of 7 (µs)" "${parts[$part]:-?}" \
            "${shipped_parts[$part]:-?} (shipped)" "$(wratio "${parts[$part]:-}" "${shipped_parts[$part]:-}")"
    done
    row "wine: choosing, entries from its bytes (µs)" "${parts[1]:-?}" "${refs[0]:-?} (one call of the converter)" \
        "$(wratio "${parts[1]:-}" "${refs[0]:-}")"
    NOTES+=("wine choosing 100,000 entries: its list's scroll bar drawn once ${refs[1]:-?} µs; fresh memory of its decoded text's size written once ${refs[2]:-?} µs")

    # Start-up with 1,000,000 entries against the shipped dictionaries, rounds alternating.
    cp932_lines 1000000 "$TMP/0million.dic"
    wine_folder "$TMP/wmillion" "$win/mokorie.exe" "$TMP/0million.dic"
    wine_folder "$TMP/wshipped" "$win/mokorie.exe" "${shipped[@]}"
    : >"$TMP/wmillion.ms"; : >"$TMP/wshipped.ms"
    for i in 1 2 3; do
        wine_startup_ms "$a" "$TMP/wshipped" >>"$TMP/wshipped.ms"
        wine_startup_ms "$a" "$TMP/wmillion" >>"$TMP/wmillion.ms"
    done
    big=$(sort -n "$TMP/wmillion.ms" | sed -n 2p); small=$(sort -n "$TMP/wshipped.ms" | sed -n 2p)
    row "wine: start to palette shown, median of 3 (ms)" "$big (1,000,000 entries)" "$small (shipped)" "$(wratio "$big" "$small")"

    # Idle: Timer2's ticks with the pointer away, against the bare SetTimer tick with the same
    # two queries, both at once, each in a prefix of its own so that each wineserver serves one.
    # Windows' shortest period is 10 ms: 30 s make some 3,000 ticks each.
    local idle="${BENCH_WINE_IDLE_SECONDS:-30}"
    xdotool mousemove 400 300
    wine_folder "$TMP/wcounted" "$win/bench/counted_program.exe" "${shipped[@]}"
    WINEPREFIX="$a" wine "$TMP/wcounted/counted_program.exe" "$(WINEPREFIX="$a" winepath -w "$TMP/prog.ticks")" \
        >/dev/null 2>>"$TMP/wine.log" &
    pid=$!; PIDS+=("$pid")
    WINEPREFIX="$b" wine "$win/bench/bare_tick.exe" "$(WINEPREFIX="$b" winepath -w "$TMP/bare.ticks")" \
        >/dev/null 2>>"$TMP/wine.log" &
    bpid=$!; PIDS+=("$bpid")
    sleep 3
    local sa="${WSERVER_PID[$a]}" sb="${WSERVER_PID[$b]}" c0 s0 q0 r0 t0 p0 c1 s1 q1 r1 t1 p1
    c0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$sa"); q0=$(wcount "$TMP/prog.ticks")
    r0=$(cpu_ticks "$bpid"); t0=$(cpu_ticks "$sb"); p0=$(wcount "$TMP/bare.ticks")
    sleep "$idle"
    c1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$sa"); q1=$(wcount "$TMP/prog.ticks")
    r1=$(cpu_ticks "$bpid"); t1=$(cpu_ticks "$sb"); p1=$(wcount "$TMP/bare.ticks")
    local prog_ms bare_ms prog_ticks=$((q1 - q0)) bare_ticks=$((p1 - p0))
    prog_ms=$(ms_of_ticks $(( (c1 - c0) + (s1 - s0) ))); bare_ms=$(ms_of_ticks $(( (r1 - r0) + (t1 - t0) )))
    local per_prog=$(( prog_ticks > 0 ? prog_ms * 1000 * 100 / prog_ticks : 0 ))
    local per_bare=$(( bare_ticks > 0 ? bare_ms * 1000 * 100 / bare_ticks : 0 ))
    row "wine: idle CPU per 1,000 ticks, program + wineserver (ms)" \
        "$((per_prog / 100)).$(printf %02d $((per_prog % 100)))" \
        "$((per_bare / 100)).$(printf %02d $((per_bare % 100))) (bare SetTimer tick)" "$(wratio "$per_prog" "$per_bare")"
    NOTES+=("wine idle over $idle s: program $(ms_of_ticks $((c1 - c0))) ms + wineserver $(ms_of_ticks $((s1 - s0))) ms for $prog_ticks ticks; bare $(ms_of_ticks $((r1 - r0))) ms + $(ms_of_ticks $((t1 - t0))) ms for $bare_ticks ticks")
    kill "$pid" "$bpid" 2>/dev/null; wait "$pid" "$bpid" 2>/dev/null; forget "$pid"; forget "$bpid"
    sleep 0.5

    # What mokorie.exe itself opens while it waits: the X resources are read at start, not per tick.
    WINEPREFIX="$a" wine "$TMP/wshipped/mokorie.exe" >/dev/null 2>>"$TMP/wine.log" &
    pid=$!; PIDS+=("$pid")
    sleep 3
    if timeout -s INT 5 strace -f -qq -o "$TMP/idle.strace" -p "$(ls "/proc/$pid/task" | paste -sd,)" 2>/dev/null ||
        [ -s "$TMP/idle.strace" ]; then
        NOTES+=("wine idle, 5 s of mokorie.exe's system calls: $(wc -l <"$TMP/idle.strace") calls, $(grep -c Xdefaults "$TMP/idle.strace") opens of ~/.Xdefaults, $(grep -c 'uname(' "$TMP/idle.strace") unames")
    else
        NOTES+=("wine idle: strace could not follow mokorie.exe")
    fi
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; forget "$pid"

    wine_prefix_stop "$a"; wine_prefix_stop "$b"
    desk_stop
}
