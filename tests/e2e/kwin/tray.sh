#!/usr/bin/env bash
# The tray icon on a Wayland desktop, over StatusNotifierItem to a watcher of the tests' own on
# kwin_wayland --virtual: the item registers; a left click (Activate) pauses, with another
# picture and no palette at the edge, and the next resumes; a right click (ContextMenu) gives
# notice and ends the program, which takes its item off the bus.
source "$(dirname "$0")/lib.sh"
[ -e "$E2E_ROOT/tests/e2e/tools/sni_watcher.py" ] || { echo "FAIL: missing sni_watcher.py"; exit 1; }

kwin_start || exit 1
cp "$E2E_ROOT/tests/e2e/tools/sni_watcher.py" "$UHOME/bin/"
cp "$MOKORIE_BIN" "$KWIN_PROG/mokorie"
dictionary "$KWIN_PROG" a.dic "(・ω・)"
[ -n "$TEST_USER" ] && chown -R "$TEST_USER:" "$KWIN_PROG" "$UHOME/bin"
start_as "$WL_LOGS/watcher.log" /usr/bin/python3 "$UHOME/bin/sni_watcher.py"
check "the watcher owns its name" wl_wait "the watcher's name" grep -qx ready "$WL_LOGS/watcher.log" || exit 1

start_as "$WL_LOGS/mokorie.log" "$KWIN_PROG/mokorie"
MOKORIE_PID=$USER_PID
# The program's items that the watcher holds now: a pause or a resume takes the icon away and
# adds it anew, which a host sees as one item going and another coming.
items() {
    log_of "$WL_LOGS/watcher.log" | awk -v p="org.kde.StatusNotifierItem-$MOKORIE_PID-" '
        index($2, p) == 1 && $1 == "registered" {held[$2] = 1}
        index($2, p) == 1 && $1 == "gone" {delete held[$2]}
        END {for (i in held) print i}'
}
one_item() { [ "$(items | wc -l)" -eq 1 ]; }
item_call() { as_user gdbus call --session --dest "$(items)" --object-path /StatusNotifierItem "$@"; }
prop() { item_call --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"; }
picture() { prop IconPixmap | md5sum; }
click() { item_call --method "org.kde.StatusNotifierItem.$1" 0 0 >/dev/null; }
# One item, with the picture given, or with another.
picture_is() { one_item && [ "$(picture)" = "$1" ]; }
picture_is_not() { one_item && [ "$(picture)" != "$1" ]; }
check "the program's item registers with the watcher" wl_wait "the item's registration" one_item || exit 1
shows_at_edge() { wl_pointer_to $((WL_WIDTH - 1)) 300 && wl_wait "the palette at the edge" wl_palette_shown; }
stays_away_at_edge() { wl_pointer_to $((WL_WIDTH - 1)) 300 && sleep 0.5 && wl_palette_hidden; }
leave_edge() { wl_pointer_to 600 300 && wl_wait "the palette hidden" wl_palette_hidden; }

running=$(picture)
tip() { prop ToolTip; }
running_tip=$(tip)
check "the item has a picture" test "$(prop IconPixmap | wc -c)" -gt 1000
check "running: the palette shows at the edge" shows_at_edge
leave_edge
click Activate
check "a left click shows another picture" wl_wait "the paused picture" picture_is_not "$running"
check "and another tip" test "$(tip)" != "$running_tip"
check "paused: the palette does not show at the edge" stays_away_at_edge
wl_pointer_to 600 300
click Activate
check "a second left click restores the running picture" wl_wait "the running picture" picture_is "$running"
check "resumed: the palette shows at the edge" shows_at_edge
leave_edge

box() { kwin_windows | awk -v p="$MOKORIE_PID" '$1 == p' | head -n 1; }
has_box() { [ -n "$(box)" ]; }
ended() { gone "$MOKORIE_PID"; }
click ContextMenu
check "a right click gives notice" wl_wait "the program's box" has_box
check "the notice has the keyboard" wl_focused "$MOKORIE_PID"
wl_key Return
check "the program ends after the notice" wl_wait "the program's end" ended
no_item() { [ -z "$(items)" ]; }
check "the watcher sees the item go" wl_wait "the item's going" no_item
check "the program printed nothing but its road" test "$(log_of "$WL_LOGS/mokorie.log" | grep -vc '^mokorie: Wayland at ')" -eq 0
log_of "$WL_LOGS/mokorie.log" | grep -v '^mokorie: Wayland at ' | head -20
finish
