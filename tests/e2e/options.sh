#!/usr/bin/env bash
# The command line, answered before any display is opened: with DISPLAY naming no server (and
# unset) --help and --version answer on stdout with status 0, anything else is refused on
# stderr with status 2, and nothing reaches a display.
#
# options.sh MOKORIE VERSION
set -uo pipefail
bin="${1:?usage: options.sh PATH_TO_MOKORIE VERSION}"
version="${2:?usage: options.sh PATH_TO_MOKORIE VERSION}"
tmp=$(mktemp -d /tmp/mokorie-options-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
fails=0
check() { local what="$1"; shift; if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fails=$((fails + 1)); fi; }

# name | arguments | status | what stdout holds (a grep pattern, or "-" for nothing) | stderr
cases=(
    "help|--help|0|^usage: mokorie|-"
    "short help|-h|0|^usage: mokorie|-"
    "version|--version|0|^mokorie $version\$|-"
    "short version|-V|0|^mokorie $version\$|-"
    "unknown long|--frobnicate|2|-|unknown option '--frobnicate'"
    "unknown short|-x|2|-|unknown option '-x'"
    "a stray word|hello|2|-|unknown option 'hello'"
    "Qt's own option|-platform|2|-|unknown option '-platform'"
    "two options|--help --version|2|-|one option at a time"
    "help and junk|--help junk|2|-|unknown option 'junk'"
)
run_case() { # display-setting name args status out err
    local how="$1" name="$2" args="$3" status="$4" out="$5" err="$6" got
    # shellcheck disable=SC2086 # the arguments split on spaces by design
    if [ "$how" = unset ]; then
        env -u DISPLAY "$bin" $args >"$tmp/out" 2>"$tmp/err"
    else
        DISPLAY=:65000 "$bin" $args >"$tmp/out" 2>"$tmp/err"
    fi
    got=$?
    check "$name ($how DISPLAY): status $status" test "$got" -eq "$status"
    if [ "$out" = - ]; then
        check "$name ($how DISPLAY): nothing on stdout" test ! -s "$tmp/out"
    else
        check "$name ($how DISPLAY): stdout says so" grep -q -- "$out" "$tmp/out"
    fi
    if [ "$err" = - ]; then
        check "$name ($how DISPLAY): nothing on stderr" test ! -s "$tmp/err"
    else
        check "$name ($how DISPLAY): stderr says so" grep -qF -- "$err" "$tmp/err"
    fi
    # A display that was opened, or tried, would have left its own complaint.
    check "$name ($how DISPLAY): no display was opened" bash -c "! grep -qiE 'display|xcb|qt\\.' '$tmp/err'"
    if [ "$got" -ne 0 ] && [ "$out" = - ]; then
        check "$name ($how DISPLAY): the usage follows the complaint" grep -q '^usage: mokorie' "$tmp/err"
    fi
}
for how in unset nowhere; do
    for c in "${cases[@]}"; do
        IFS='|' read -r name args status out err <<<"$c"
        run_case "$how" "$name" "$args" "$status" "$out" "$err"
    done
done
# Without an option the program goes on to open the display, which is not there.
DISPLAY=:65000 "$bin" >"$tmp/out" 2>"$tmp/err"
check "no option: it tries the display and says it cannot" grep -q 'cannot open the X display :65000' "$tmp/err"
[ "$fails" -eq 0 ] && { echo "all checks passed"; exit 0; } || { echo "$fails checks failed"; exit 1; }
