# The harness for the cases under wine: the desk and the checks of ../lib.sh, a fresh wine
# prefix of the run's own, and the tests' Win32 tools. A case is run as
#   case.sh TOOLS_DIR [MOKORIE_EXE]
# Everything started is stopped on exit: the prefix's wine processes by its wineserver, the
# rest by pid.
WINE_TOOLS="${1:?usage: case.sh TOOLS_DIR [MOKORIE_EXE]}"
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh" "${2:-none}"
# Japanese, so that the system's ANSI code page is 932.
export LANG=ja_JP.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$E2E_TMP/prefix"
WINE_LOG="$E2E_TMP/wine.log"

wine_cleanup() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null
        timeout 20 wineserver -w 2>/dev/null
    fi
    e2e_cleanup
}
trap wine_cleanup EXIT

# The prefix, made on the desk (wineboot shows windows on the way).
wine_start() {
    DESK_TRAYER_WIDTH=64 desk_start 96 || return 1
    timeout 120 wineboot -i >>"$WINE_LOG" 2>&1 || { echo "wineboot -i failed" >&2; cat "$WINE_LOG" >&2; return 1; }
    wine_japanese_fonts
}

# The prefix's dialog and UI fonts replaced by IPA Gothic, so that Japanese shows as text, not
# boxes, in the palette, its message boxes and notepad.
wine_japanese_fonts() {
    local reg="$E2E_TMP/fonts.reg" font
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n' >"$reg"
    for font in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS UI Gothic" "Segoe UI" "Lucida Console"; do
        printf '"%s"="IPAPGothic"\r\n' "$font" >>"$reg"
    done
    timeout 60 wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >>"$WINE_LOG" 2>&1 ||
        { echo "regedit failed" >&2; return 1; }
}

# wine_bg OUT EXE ARGS...: a Win32 program in the background, its stdout into OUT; WINE_PID.
wine_bg() {
    local out="$1"; shift
    wine "$@" >"$out" 2>>"$WINE_LOG" &
    WINE_PID=$!
    E2E_PIDS+=("$WINE_PID")
}
tool() { local t="$1"; shift; wine "$WINE_TOOLS/$t.exe" "$@" 2>>"$WINE_LOG"; }

# The shown X window of a wine process with the title, the first; empty when none.
shown_window() { # pid title
    xdotool search --all --pid "$1" --onlyvisible --name "^$2\$" 2>/dev/null | head -1
}
wait_window() { # pid title -> id
    local end=$(( $(now_ms) + 10000 )) id=""
    while [ -z "$id" ] && [ "$(now_ms)" -lt "$end" ]; do id=$(shown_window "$@"); [ -n "$id" ] || sleep 0.05; done
    echo "$id"
}
centre_of() { local x y w h; read -r x y w h <<<"$(geometry_of "$1")"; echo $((x + w / 2)) $((y + h / 2)); }
# The file's bytes in hex, for comparing byte for byte.
hex_of() { od -An -tx1 -v "$@" | tr -d ' \n'; }
cp932_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | hex_of; }
