#!/usr/bin/env bash
# One copy per user and X server, whatever the environment says: with the first copy running,
# starts with the runtime folder unset or another one, another cache home, and the server named
# by TCP (localhost:N, 127.0.0.1:N.0) each end at once, silently, with status 0; after the
# first is killed, its claim has gone with its connection and the next start runs.
#
# The server listens on TCP as well, in a network namespace of the case's own where only the
# loopback exists, so that nothing outside the machine could reach it.
if [ -z "${MOKORIE_IN_NETNS:-}" ]; then
    unshare --net true 2>/dev/null || { echo "skipped: no network namespace to be had (needs root)"; exit 77; }
    MOKORIE_IN_NETNS=1 exec unshare --net -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
ip link set lo up || { echo "the loopback does not come up"; exit 1; }
check "only the loopback is there" test "$(ip -o link | wc -l)" -eq 1
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_CACHE_HOME

# Xvfb on a free display, on its socket and on TCP; stopped by desk_stop as a desk's server.
tcp_ready() { # pid display: the server is ours and answers on TCP, or has ended
    ! kill -0 "$1" 2>/dev/null ||
        { [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$2-lock")" = "$1" ] && DISPLAY="localhost:$2" xdpyinfo >/dev/null 2>&1; }
}
xvfb_tcp() {
    local n pid attempt
    for attempt in 1 2 3 4 5; do
        n=$(desk_free_display) || break
        Xvfb ":$n" -screen 0 1280x800x24 -dpi 96 -listen tcp -ac -noreset >/dev/null 2>&1 &
        pid=$!
        if poll_for 30 tcp_ready "$pid" "$n" && kill -0 "$pid" 2>/dev/null; then
            DESK_PIDS=("$pid" "${DESK_PIDS[@]}")
            N=$n
            return 0
        fi
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    done
    return 1
}
xvfb_tcp || { echo "Xvfb with TCP did not start"; exit 1; }
export DISPLAY=":$N"

prog=$(program_folder)
dictionary "$prog" a.dic "(・ω・)"
home="$E2E_TMP/home"
mkdir -p "$home" "$E2E_TMP/run1" "$E2E_TMP/run2" "$E2E_TMP/run3"
chmod 700 "$E2E_TMP/run1" "$E2E_TMP/run2" "$E2E_TMP/run3"

COPY=0
start_copy() { # env arguments -> PID, LOG
    COPY=$((COPY + 1))
    LOG="$E2E_TMP/copy$COPY.log"
    env "$@" HOME="$home" "$prog/mokorie" >"$LOG" 2>&1 &
    PID=$!
    E2E_PIDS+=("$PID")
}
has_window() { [ -n "$(xdotool search --all --pid "$1" --name '^顔文字もこりえ$' 2>/dev/null)" ]; }
ended() { ! alive "$1"; }
quiet() { ! grep -v '^QStandardPaths: XDG_RUNTIME_DIR not set' "$1" | grep -q .; }

runs() { # what env...
    local what="$1"; shift
    start_copy "$@"
    check "$what: runs" poll_for 20 has_window "$PID"
    check "$what: prints nothing" quiet "$LOG"
}
ends_at_once() { # what env...
    local what="$1" status; shift
    start_copy "$@"
    check "$what: ends at once" poll_for 20 ended "$PID"
    status=running
    ended "$PID" && { wait "$PID"; status=$?; }
    check "$what: with status 0" test "$status" = 0
    check "$what: silently" quiet "$LOG" || cat "$LOG"
    check "$what: the first copy runs on" alive "$FIRST"
}

runs "first copy (runtime folder 1, :$N)" XDG_RUNTIME_DIR="$E2E_TMP/run1" DISPLAY=":$N"
FIRST=$PID
ends_at_once "runtime folder unset" -u XDG_RUNTIME_DIR DISPLAY=":$N"
ends_at_once "another runtime folder" XDG_RUNTIME_DIR="$E2E_TMP/run2" DISPLAY=":$N"
ends_at_once "another cache home" -u XDG_RUNTIME_DIR XDG_CACHE_HOME="$E2E_TMP/cache2" DISPLAY=":$N"
ends_at_once "localhost:$N" XDG_RUNTIME_DIR="$E2E_TMP/run3" DISPLAY="localhost:$N"
ends_at_once "127.0.0.1:$N.0, another cache home" -u XDG_RUNTIME_DIR XDG_CACHE_HOME="$E2E_TMP/cache3" DISPLAY="127.0.0.1:$N.0"
check "one copy has windows on the server" test "$(xdotool search --all --name '^顔文字もこりえ$' 2>/dev/null | xargs -r -n1 xdotool getwindowpid 2>/dev/null | sort -u | wc -l)" -eq 1

kill -KILL "$FIRST"; wait "$FIRST" 2>/dev/null
runs "after the first was killed (localhost:$N, runtime folder 2)" XDG_RUNTIME_DIR="$E2E_TMP/run2" DISPLAY="localhost:$N"
FIRST=$PID
ends_at_once "then the first's own settings" XDG_RUNTIME_DIR="$E2E_TMP/run1" DISPLAY=":$N"

# Three starts at the same moment, under three names and three lock folders: one runs.
kill -KILL "$FIRST"; wait "$FIRST" 2>/dev/null
together=()
start_copy XDG_RUNTIME_DIR="$E2E_TMP/run1" DISPLAY=":$N"; together+=("$PID")
start_copy XDG_RUNTIME_DIR="$E2E_TMP/run2" DISPLAY="localhost:$N"; together+=("$PID")
start_copy -u XDG_RUNTIME_DIR XDG_CACHE_HOME="$E2E_TMP/cache4" DISPLAY="127.0.0.1:$N"; together+=("$PID")
living() { local p n=0; for p in "${together[@]}"; do alive "$p" && n=$((n + 1)); done; echo "$n"; }
at_most_one() { [ "$(living)" -le 1 ]; }
check "three starts at once: two end" poll_for 20 at_most_one
sleep 0.5
check "three starts at once: one runs on" test "$(living)" -eq 1
for p in "${together[@]}"; do
    alive "$p" && check "three starts at once: the one left has its windows" poll_for 20 has_window "$p"
done
finish
