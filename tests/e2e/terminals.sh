#!/usr/bin/env bash
# Pastes into terminals: each gets its own paste chord (Ctrl+V there would insert the next key
# literally), so the file that `cat` writes holds exactly the entries and no control byte.
source "$(dirname "$0")/lib.sh"
desk_start 96 || exit 1
entry='（＾ω＾）ﾉｼ～'
rounds=10
prog=$(program_folder)
lines=(); for i in $(seq 30); do lines+=("$entry"); done
dictionary "$prog" a.dic "${lines[@]}"
start_program "$prog"
wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3


# name command...: the terminal runs `cat > FILE`; pastes, then Return and Ctrl+D end cat.
in_terminal() {
    local name="$1" out="$E2E_TMP/$1.out" pid id i; shift
    : >"$out"
    "$@" sh -c "cat > '$out'" >"$E2E_TMP/$name.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    # By its class: xfce4-terminal runs below a bus of its own, not as this pid.
    window_of "$name" "$pid" "$E2E_TMP/$name.log" --classname "^$name\$"
    id=$E2E_FOUND
    check "$name shows a window" test -n "$id" || return
    check "$name has the focus" focus_to "$id"
    sleep 0.5 # the shell inside starts cat
    for i in $(seq "$rounds"); do paste_once || fail "$name: round $i"; done
    focus_to "$id"
    xdotool key Return
    sleep 0.2
    xdotool key ctrl+d
    check "$name ends when cat does" poll_for 20 bash -c "! kill -0 $pid 2>/dev/null"
    local expected; expected="$(for i in $(seq "$rounds"); do printf '%s' "$entry"; done)"
    check "$name: the file holds exactly the entries and a line end" \
        test "$(cat "$out")" = "$expected" -a "$(tail -c 1 "$out" | od -An -tx1 | tr -d ' ')" = 0a
    check "$name: no control byte but the line end" \
        test "$(tr -d '\n' <"$out" | LC_ALL=C tr -dc '\000-\037\177' | wc -c)" -eq 0
    [ "$(cat "$out")" = "$expected" ] || { echo "got:"; od -c "$out" | head -5; }
}

in_terminal xterm xterm -e
# VTE: xfce4-terminal, on its own (no server shared with other windows), with a bus of its own.
in_terminal xfce4-terminal dbus-run-session -- xfce4-terminal --disable-server -x
grep -q 'nothing is typed' "$E2E_TMP/mokorie.log" && fail "a paste was held back: $(grep 'nothing is typed' "$E2E_TMP/mokorie.log" | head -1)"
finish
