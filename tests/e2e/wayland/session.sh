# What the Wayland cases share, whatever the compositor: the user everything runs as, processes
# started as that user and stopped by pid, bounded waits, the pointer tool's commands and the
# pixels of a screenshot. Sourced by a compositor's harness after the common one, which has
# checked that the pointer tool (WL_POINTER_BIN) and the fields exist.
WL_WIDTH=1280 WL_HEIGHT=800
WL_BOUND_MS=20000 # any one thing awaited, however loaded the machine

# The user everything runs as: as root, one made for the case, as ime_fcitx5 makes its own;
# otherwise the user running the case. Processes are noted as "runner pid": the runner is
# runuser, or this shell's child that became the process itself, and is not waited for until
# the process is stopped, so the pid names no one else while its runner waits for it.
USER_PAIRS=()
TEST_USER=""
stop_pair() { # runner pid [signal]
    if [ "$2" = "$1" ] || [ "$(ps -o ppid= -p "$2" 2>/dev/null | tr -d ' ')" = "$1" ]; then
        kill -"${3:-TERM}" "$2" 2>/dev/null
    fi
}
wl_cleanup() {
    local pair pid uid i
    for pair in "${USER_PAIRS[@]}"; do stop_pair $pair; done
    if [ -n "$TEST_USER" ]; then
        # With what those left behind (the shell and cat under a terminal): every process of
        # the case's own user is the case's.
        uid=$(id -u "$TEST_USER")
        for i in $(seq 100); do [ -z "$(ps -o pid= -u "$uid")" ] && break; sleep 0.05; done
        for pid in $(ps -o pid= -u "$uid"); do kill "$pid" 2>/dev/null; done
        for i in $(seq 100); do [ -z "$(ps -o pid= -u "$uid")" ] && break; sleep 0.05; done
        for pid in $(ps -o pid= -u "$uid"); do kill -KILL "$pid" 2>/dev/null; done
    else
        for pair in "${USER_PAIRS[@]}"; do wait_ms 5000 gone "${pair#* }" || stop_pair $pair KILL; done
    fi
    # Every runner's process has ended by now, so none of these waits blocks.
    for pair in "${USER_PAIRS[@]}"; do wait "${pair%% *}" 2>/dev/null; done
    USER_PAIRS=()
    [ -n "$TEST_USER" ] || return
    rm -f /tmp/mokorie-"$uid"-*.lock
    for i in $(seq 20); do userdel -r "$TEST_USER" 2>/dev/null; id -u "$TEST_USER" >/dev/null 2>&1 || break; sleep 0.5; done
    TEST_USER=""
}
trap 'wl_cleanup; e2e_cleanup' EXIT

if [ "$(id -u)" -eq 0 ]; then
    TEST_USER="mokorie-e2e-wl-$$"
    # Another case may hold the password file's lock for a moment.
    for i in $(seq 20); do useradd -m -s /bin/sh "$TEST_USER" 2>"$E2E_TMP/useradd.log" && break; sleep 0.5; done
    id -u "$TEST_USER" >/dev/null 2>&1 || { cat "$E2E_TMP/useradd.log"; TEST_USER=""; echo "FAIL: useradd"; exit 1; }
    UHOME=$(getent passwd "$TEST_USER" | cut -d: -f6)
else
    UHOME="$E2E_TMP/home"
    mkdir -p "$UHOME"
fi
WL_RUN="$UHOME/run"
WL_LOGS="$UHOME/logs"
WL_FILES="$UHOME/files" # what the fields and terminals record
mkdir -p "$WL_RUN" "$WL_LOGS" "$WL_FILES" "$UHOME/bin"
chmod 0700 "$WL_RUN"
# The build tree may lie in a folder only root can enter: the user gets copies.
cp "$WL_POINTER_BIN" "$E2E_ROOT/tests/e2e/wayland/field.py" "$UHOME/bin/"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$UHOME"
WL_USER=${TEST_USER:-$(id -un)}
WAYLAND_SOCKET=""
WL_ENV=() # what else the compositor's clients are told, NAME=VALUE each

# The command line that runs a command in the environment of a login on this compositor.
wl_command() { # command... -> WL_COMMAND
    WL_COMMAND=()
    [ -n "$TEST_USER" ] && WL_COMMAND=(runuser -u "$TEST_USER" --)
    # In the user's home: the case's own folder may lie where only root can enter.
    WL_COMMAND+=(env -i -C "$UHOME" HOME="$UHOME" USER="$WL_USER" LOGNAME="$WL_USER" SHELL=/bin/sh
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 ASAN_OPTIONS="$ASAN_OPTIONS"
        XDG_RUNTIME_DIR="$WL_RUN" ${WAYLAND_SOCKET:+WAYLAND_DISPLAY="$WAYLAND_SOCKET"}
        "${WL_ENV[@]}"
        GDK_BACKEND=wayland NO_AT_BRIDGE=1 GSK_RENDERER=cairo "$@")
}
as_user() { wl_command "$@"; "${WL_COMMAND[@]}"; } # in the foreground
# A command as the user in the background, reading START_IN if set; sets USER_PID. Its first
# output line is its pid.
start_as() { # log command...
    local log="$1" i
    shift
    wl_command sh -c 'echo $$; exec "$@"' sh "$@"
    # A job in the background reads /dev/null unless told otherwise.
    "${WL_COMMAND[@]}" <"${START_IN:-/dev/null}" >"$log" 2>&1 &
    local runner=$!
    USER_PID=""
    for i in $(seq 2000); do
        USER_PID=$(head -n 1 "$log" 2>/dev/null)
        [ -n "$USER_PID" ] && break
        sleep 0.01
    done
    USER_PAIRS+=("$runner ${USER_PID:-$runner}")
    [ -n "$USER_PID" ]
}
gone() { [ -z "$(ps -o stat= -p "$1" 2>/dev/null | grep -v '^Z')" ]; } # ended, or a zombie
# Stops one process started with start_as, and waits for it: TERM, and KILL if it outlasts
# a bound.
stop_as() { # pid
    local pair keep=()
    for pair in "${USER_PAIRS[@]}"; do
        if [ "${pair#* }" = "$1" ]; then
            stop_pair $pair
            wait_ms 5000 gone "$1" || stop_pair $pair KILL
            wait "${pair%% *}" 2>/dev/null
        else
            keep+=("$pair")
        fi
    done
    USER_PAIRS=("${keep[@]}")
}
# The log's lines past the pid that start_as wrote first.
log_of() { tail -n +2 "$1"; }

# Waits, bounded, and names what never came.
wl_wait() { # what command...
    local what="$1"; shift
    wait_ms "$WL_BOUND_MS" "$@" && return 0
    echo "FAIL: never came within $((WL_BOUND_MS / 1000)) s: $what"
    return 1
}
wayland_socket() { # the compositor's one socket in the private runtime folder
    local s
    for s in "$WL_RUN"/wayland-*; do
        [ -S "$s" ] && { WAYLAND_SOCKET=${s##*/}; return 0; }
    done
    return 1
}

# The pointer tool's commands come through a FIFO that this shell holds open.
WL_POINTER_IN="$UHOME/pointer.in"
mkfifo "$WL_POINTER_IN"
[ -n "$TEST_USER" ] && chown "$TEST_USER:" "$WL_POINTER_IN"
exec {WL_POINTER_FD}<>"$WL_POINTER_IN"
pointer_answers() { grep -c '^\(ok\|bad\)$' "$WL_LOGS/pointer.log"; }
answered() { [ "$(pointer_answers)" -ge "$1" ]; }
# The pointer through our own tool: commands one a line, written at once and handled one after
# another with nothing between them; true once the compositor has handled all, each understood.
wl_pointer_do() { # "move X Y" | "press left" | ...
    local before
    before=$(pointer_answers)
    printf '%s\n' "$@" >&"$WL_POINTER_FD"
    wait_ms 5000 answered $((before + $#)) &&
        [ "$(tail -n "$#" "$WL_LOGS/pointer.log" | grep -cx ok)" -eq "$#" ]
}

# The field's recorded text, once it is the given text (or after the bound, whatever it is).
field_holds() { [ "$(cat "$FIELD_OUT" 2>/dev/null)" = "$1" ]; }
shot_size() { identify -format '%wx%h' "$1" 2>/dev/null; } # file
shot_rgb() { # file x y w h -> one number per line, r g b for each pixel from the top left
    convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 rgb:- | od -An -tu1 -v | tr -s ' ' '\n' | grep -v '^$'
}
# Of a rectangle's pixels, the share in per cent that is light (each channel over 200), and
# the count that is dark (each under 100).
shot_light_percent() { shot_rgb "$@" | awk '{v[n++] = $1} END {for (i = 0; i + 2 < n; i += 3) if (v[i] > 200 && v[i+1] > 200 && v[i+2] > 200) l++; print n ? int(300 * l / n) : 0}'; }
shot_dark_count() { shot_rgb "$@" | awk '{v[n++] = $1} END {for (i = 0; i + 2 < n; i += 3) if (v[i] < 100 && v[i+1] < 100 && v[i+2] < 100) d++; print d + 0}'; }
# Of a PPM on stdin, the share in per cent of its pixels that are pure white.
ppm_white_percent() {
    convert ppm:- -depth 8 rgb:- | od -An -tu1 -v |
        awk '{for (i = 1; i <= NF; i++) v[n++] = $i}
            END {for (i = 0; i + 2 < n; i += 3) if (v[i] == 255 && v[i+1] == 255 && v[i+2] == 255) w++; print n ? int(300 * w / n) : 0}'
}
