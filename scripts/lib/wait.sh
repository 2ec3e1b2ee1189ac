# Waits for what other programs do, each with a bound; sourced (through desk.sh) by the desks,
# the end-to-end cases and the bench. A bound only costs time when the thing never comes, so
# bounds are tens of seconds: a loaded machine is slow, not stuck.

WAIT_MAIN=$BASHPID # the run that wait_for stops, from a command substitution as well
WAIT_PREFIX="${WAIT_PREFIX:-FAIL: }"
# The run's own output (WAIT_TO: 1, stdout, or 2), held here: a command substitution's stdout
# is captured.
exec {WAIT_OUT}>&"${WAIT_TO:-1}"
# A stop asked for from a subshell ends the run here, with its cleanup.
trap 'exit 1' TERM

# poll_for SECONDS COMMAND...: runs the command every WAIT_EVERY seconds (20 ms) until it
# succeeds; fails once the bound has passed. The shell's own clock: no process to start per round.
poll_for() {
    local end=$(( ${EPOCHREALTIME//[.,]/} + $1 * 1000000 ))
    shift
    while :; do
        "$@" && return 0
        [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ] || return 1
        sleep "${WAIT_EVERY:-0.02}"
    done
}

# stop_run LINE...: the line on the run's output, and the run ends.
stop_run() {
    echo "$WAIT_PREFIX$*" >&"$WAIT_OUT"
    [ "$BASHPID" = "$WAIT_MAIN" ] || kill -TERM "$WAIT_MAIN"
    exit 1
}

# wait_for WHAT SECONDS COMMAND...: as poll_for; past the bound one line names what never came,
# and the run stops, so that nothing goes on with a window, a file or a process that is not
# there.
wait_for() {
    local what="$1" seconds="$2"
    shift 2
    poll_for "$seconds" "$@" || stop_run "$what never came (waited $seconds s)"
}
