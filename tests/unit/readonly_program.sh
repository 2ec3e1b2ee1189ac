#!/usr/bin/env bash
# A program folder that wine cannot write, with two shipped dictionaries, for the Windows
# folder cases: immutable as root (mode bits do not bind root), read-only by mode otherwise.
#   readonly_program.sh setup|cleanup FOLDER
set -euo pipefail
folder="$2"
case "$1" in
    setup)
        [ -d "$folder" ] && { chattr -i "$folder" 2>/dev/null || true; chmod u+w "$folder"; rm -rf "$folder"; }
        mkdir -p "$folder/顔文字辞書"
        printf '(^_^)\r\n' >"$folder/顔文字辞書/a.dic"
        printf '\x81\x60\r\n' >"$folder/顔文字辞書/b.dic"
        if [ "$(id -u)" -eq 0 ]; then
            chattr +i "$folder"
        else
            chmod a-w "$folder"
        fi
        # Fail here, not in the cases, when the folder still takes files.
        if touch "$folder/.probe" 2>/dev/null; then
            rm -f "$folder/.probe"
            echo "readonly_program: $folder stays writable" >&2
            exit 1
        fi ;;
    cleanup)
        [ -d "$folder" ] || exit 0
        chattr -i "$folder" 2>/dev/null || true
        chmod u+w "$folder"
        rm -rf "$folder" ;;
esac
