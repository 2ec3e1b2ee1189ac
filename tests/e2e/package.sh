#!/usr/bin/env bash
# Installed as a user installs it: apt-get installs the package; two users made for the test each
# start mokorie from PATH on a desk of their own. Each gets the shipped dictionaries in a folder
# of their own; a drop by one lands in that user's file alone and is still there after a restart;
# a second start on the same display ends as a second copy; a file where the user's folder goes
# takes the start-up failure path. Purging the package leaves the users' folders.
# package.sh MOKORIE [FOLDER]: FOLDER holds the package this run has built; without it,
# scripts/package builds one into dist/ first.
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package and making users needs root"
    exit 77
fi
# The package is the machine's, whatever test run or tree installs it: one run at a time.
exec 9>/tmp/mokorie-e2e-package.lock
flock 9
if dpkg-query -W -f='${Status}' mokorie 2>/dev/null | grep -q 'ok installed'; then
    echo "skipped: mokorie is installed on this machine already, and the test would purge it"
    exit 77
fi
source "$(dirname "$0")/lib.sh"
SHIPPED="$E2E_ROOT/resources/顔文字辞書"

TEST_USERS=()
RUNNERS=() # runuser's pids; each waits for its program and ends with its status
PROGRAMS=() # "runner program" pairs
INSTALLED=0
package_cleanup() {
    local pair u uid
    for pair in "${PROGRAMS[@]}"; do stop_program $pair; done
    for u in "${RUNNERS[@]}"; do wait "$u" 2>/dev/null; done
    [ "$INSTALLED" -eq 1 ] && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y -q mokorie >/dev/null 2>&1
    for u in "${TEST_USERS[@]}"; do
        uid=$(id -u "$u") && rm -f /tmp/mokorie-"$uid"-*.lock
        userdel -r "$u" 2>/dev/null
    done
}
trap 'package_cleanup; e2e_cleanup' EXIT

# The program, only while runuser still waits for it: its pid is not someone else's by then.
stop_program() { # runner program
    [ "$(ps -o ppid= -p "$2" 2>/dev/null | tr -d ' ')" = "$1" ] && kill "$2" 2>/dev/null
    wait "$1" 2>/dev/null
}

make_user() { # letter -> TEST_USER, TEST_HOME
    TEST_USER="mokorie-e2e-$1-$$"
    useradd -m -s /bin/sh "$TEST_USER" || return 1
    TEST_USERS+=("$TEST_USER")
    TEST_HOME=$(getent passwd "$TEST_USER" | cut -d: -f6)
}

program_pid_in() { MOKORIE_PID=$(head -n 1 "$1" 2>/dev/null); [ -n "$MOKORIE_PID" ]; }
# A command as the user, in the environment a login gives (no XDG variables, no session bus);
# sets RUNNER (runuser, which ends with the command's status) and MOKORIE_PID.
start_as() { # user log command...
    local user="$1" log="$2" home
    shift 2
    home=${START_HOME:-$(getent passwd "$user" | cut -d: -f6)}
    runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/sh \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
        sh -c 'echo $$; exec "$@"' sh "$@" >"$log" 2>&1 &
    RUNNER=$!
    RUNNERS+=("$RUNNER")
    PALETTE_ID=""
    wait_for "the pid of $* (as $user)" 20 program_pid_in "$log"
    PROGRAMS+=("$RUNNER $MOKORIE_PID")
}

# Each of the shipped dictionaries, byte for byte, and nothing else; the user owns them.
holds_shipped() { # folder user
    local f
    [ "$(ls "$1" | LC_ALL=C sort)" = "$(ls "$SHIPPED" | LC_ALL=C sort)" ] || return 1
    for f in "$SHIPPED"/*; do
        cmp -s "$f" "$1/$(basename "$f")" || return 1
        [ "$(stat -c %U "$1/$(basename "$f")")" = "$2" ] || return 1
    done
}
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

end_desk() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    E2E_PIDS=()
    desk_stop
}

# The package.
dist="${2:-}"
if [ -z "$dist" ]; then
    dist="$E2E_ROOT/dist"
    "$E2E_ROOT/scripts/package" >"$E2E_TMP/package.log" 2>&1 ||
        { cat "$E2E_TMP/package.log"; echo "FAIL: scripts/package"; exit 1; }
fi
version=$(dpkg-parsechangelog -l "$E2E_ROOT/packaging/debian/changelog" -S Version)
deb="$dist/mokorie_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
INSTALLED=1
# Another apt on the machine may hold dpkg's lock for a while: wait for it.
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q "$deb" >"$E2E_TMP/apt.log" 2>&1 ||
    { cat "$E2E_TMP/apt.log"; echo "FAIL: apt-get install"; exit 1; }
pass "apt-get installs the package"
check "the program is linked from /usr/bin" test "$(readlink -f /usr/bin/mokorie)" = /usr/lib/mokorie/mokorie
check "the shipped dictionaries are beside it" holds_shipped /usr/lib/mokorie/顔文字辞書 root
autostart=/etc/xdg/autostart/mokorie.desktop
check "the autostart entry is in /etc/xdg/autostart and validates" desktop-file-validate "$autostart"
check "the menu entry validates" desktop-file-validate /usr/share/applications/mokorie.desktop
login_command=$(sed -n 's/^Exec=//p' "$autostart")

make_user a || exit 1
user_a=$TEST_USER home_a=$TEST_HOME
make_user b || exit 1
user_b=$TEST_USER home_b=$TEST_HOME
folder_a="$home_a/.local/share/mokorie/顔文字辞書"
folder_b="$home_b/.local/share/mokorie/顔文字辞書"
check "a user finds the package's program on PATH" \
    test "$(runuser -u "$user_a" -- sh -c 'PATH=/usr/local/bin:/usr/bin:/bin; command -v mokorie')" = /usr/bin/mokorie

# User a: the first start fills a folder of their own; a drop lands in it.
desk_start 96 || exit 1
start_field source
start_as "$user_a" "$E2E_TMP/a1.log" mokorie
check "a's program starts from PATH and docks" wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
check "a's folder holds the shipped dictionaries, a's own" holds_shipped "$folder_a" "$user_a"
first=$(ls "$folder_a" | LC_ALL=C sort | head -n 1)
file_a="$folder_a/$first"
before=$(hex "$file_a")
text='(ﾉ≧∀≦)ﾉ～'
added=$(printf '%s\r\n' "$(printf '%s' "$text" | iconv -f UTF-8 -t CP932)" | od -An -tx1 -v | tr -d ' \n')
read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"
field_set "$text"
drag $((fx + 25)) $((fy + 54)) 1200 400
check "a's drop asks first" wait_for "the program's box" 30 has_box
answer_box
check "a's drop is in a's first dictionary" poll_for 20 bash -c "[ \"\$(od -An -tx1 -v '$file_a' | tr -d ' \n')\" = '$before$added' ]"
check "the shipped dictionary is as it was" cmp -s "$SHIPPED/$first" "/usr/lib/mokorie/顔文字辞書/$first"

first_runner=$RUNNER first_pid=$MOKORIE_PID
start_as "$user_a" "$E2E_TMP/a2.log" mokorie
check "a's second start on the same display ends at once" poll_for 20 bash -c "! kill -0 $RUNNER 2>/dev/null"
wait "$RUNNER"; status=$?
check "it ends as a second copy, without error" test "$status" -eq 0
check "the tray still holds one icon" icons_docked 24
check "a's first copy runs on" alive "$first_pid"

stop_program "$first_runner" "$first_pid"
check "a's icon goes when it ends" wait_for "the tray without the program's icon" 30 icons_docked 2
start_as "$user_a" "$E2E_TMP/a3.log" mokorie
check "a's program starts again" wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
check "after the restart a's file still holds the drop" test "$(hex "$file_a")" = "$before$added"
check "and a's folder was not filled again" test "$(ls "$folder_a" | wc -l)" -eq "$(ls "$SHIPPED" | wc -l)"
stop_program "$RUNNER" "$MOKORIE_PID"
end_desk

# User b, on a desk of their own, started by the autostart entry's command: first with a file
# where the folder goes, then with the way clear.
desk_start 96 || exit 1
runuser -u "$user_b" -- sh -c 'mkdir -p "$1" && printf x >"$1/顔文字辞書"' sh "$home_b/.local/share/mokorie"
# shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
start_as "$user_b" "$E2E_TMP/b1.log" $login_command
check "a file in place of b's folder gives the failure message" wait_for "the program's failure message" 30 has_box 顔文字
answer_box 顔文字
check "the program ends after OK" poll_for 20 bash -c "! kill -0 $RUNNER 2>/dev/null"
wait "$RUNNER"; status=$?
check "it ends with a failure status" test "$status" -ne 0
check "stderr names the cause" grep -qF "mokorie: 辞書フォルダ「$folder_b/」はフォルダではありません" "$E2E_TMP/b1.log"
check "the file is left as it was" test "$(cat "$folder_b")" = x
check "no icon is left" wait_for "the tray without the program's icon" 30 icons_docked 2
rm -f "$folder_b"
# shellcheck disable=SC2086
start_as "$user_b" "$E2E_TMP/b2.log" $login_command
check "b's program starts from the autostart entry's command and docks" wait_for "the program's icon in the tray" 30 icons_docked 24
# The icon docks before the folder is made, so the folder may come a moment after it.
check "b's folder holds the shipped dictionaries, b's own, without a's drop" poll_for 20 holds_shipped "$folder_b" "$user_b"
stop_program "$RUNNER" "$MOKORIE_PID"
end_desk

# Root runs the installed program (with a home of the test's own): its dictionaries go to
# root's own folder too, and every file of the package stays as dpkg knows it.
desk_start 96 || exit 1
root_home="$E2E_TMP/root-home"
folder_root="$root_home/.local/share/mokorie/顔文字辞書"
mkdir -p "$root_home"
start_field source
START_HOME="$root_home" start_as root "$E2E_TMP/root.log" mokorie
check "root's program starts and docks" wait_for "the program's icon in the tray" 30 icons_docked 24
sleep 0.3
check "root's folder holds the shipped dictionaries" poll_for 20 holds_shipped "$folder_root" root
file_root="$folder_root/$first"
before_root=$(hex "$file_root")
read -r fx fy _ _ <<<"$(geometry_of "$FIELD_ID")"
field_set "$text"
drag $((fx + 25)) $((fy + 54)) 1200 400
check "root's drop asks first" wait_for "the program's box" 30 has_box
answer_box
check "root's drop is in root's own first dictionary" poll_for 20 bash -c "[ \"\$(od -An -tx1 -v '$file_root' | tr -d ' \n')\" = '$before_root$added' ]"
verify=$(dpkg --verify mokorie 2>&1)
check "dpkg finds every file of the package as it installed it" test -z "$verify"
[ -z "$verify" ] || echo "$verify"
stop_program "$RUNNER" "$MOKORIE_PID"
end_desk

# Purging takes the package's files and leaves the users' own.
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y -q mokorie >"$E2E_TMP/purge.log" 2>&1 ||
    { cat "$E2E_TMP/purge.log"; fail "apt-get purge"; }
INSTALLED=0
check "the purge takes the program, its dictionaries and the link" \
    bash -c '! [ -e /usr/lib/mokorie ] && ! [ -e /usr/bin/mokorie ] && ! [ -L /usr/bin/mokorie ]'
check "the purge takes the autostart entry" test ! -e "$autostart"
check "a's folder stays, with the drop" test "$(hex "$file_a")" = "$before$added"
check "b's folder stays" holds_shipped "$folder_b" "$user_b"
finish
