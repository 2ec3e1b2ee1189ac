# Installs the Debian packages that are missing, and only those; sourced by run, test and bench.

MOKORIE_BUILD_PACKAGES="cmake g++ make pkg-config qt6-base-dev libxcb1-dev libxcb-xtest0-dev libxcb-randr0-dev libxkbcommon-x11-dev libdbus-1-dev libgtest-dev libfcitx5core-dev fcitx5-modules-dev"
# The Wayland palette: the client library, the protocols (the wlr ones ship only inside the Rust
# crate's sources; KWin's fake input in plasma-wayland-protocols) and xkbcommon for the keymap.
MOKORIE_BUILD_PACKAGES+=" libwayland-dev wayland-protocols librust-wayland-protocols-dev libxkbcommon-dev plasma-wayland-protocols"
# openbox is the desks' window manager; xfwm4, i3 and mutter are for the cases that name one.
MOKORIE_DESK_PACKAGES="xvfb openbox xfwm4 i3-wm mutter dbus-daemon trayer xdotool zenity xclip x11-utils x11-xserver-utils x11-xkb-utils xkb-data imagemagick fonts-ipafont-gothic xfce4-panel libglib2.0-bin python3-gi gir1.2-gtk-3.0 stress-ng dpkg-dev lintian desktop-file-utils"
# Input methods and terminals, for the cases that paste through them: fcitx5 with its GTK and Qt
# modules and mozc, IBus with its GTK module and mozc, xterm and a VTE terminal.
MOKORIE_DESK_PACKAGES+=" fcitx5 fcitx5-frontend-gtk3 fcitx5-frontend-qt6 fcitx5-mozc mozc-server ibus ibus-gtk3 ibus-mozc xterm xfce4-terminal xinput"
# GTK 4's introspection, as GNOME desktops carry it: the GTK 3 helpers must load beside it.
MOKORIE_DESK_PACKAGES+=" gir1.2-gtk-4.0"
# Headless sway, its clients and Qt's Wayland plugin for the Wayland cases, and libwayland and the wlr protocol files (in the Rust crate's package) for their tools.
MOKORIE_DESK_PACKAGES+=" sway foot grim wayland-utils wl-clipboard wtype jq gir1.2-gtk-4.0 qt6-wayland libwayland-dev wayland-protocols librust-wayland-protocols-dev"
# KWin's Wayland session, on its virtual output; gdbus (libglib2.0-bin) asks it for its layouts.
MOKORIE_DESK_PACKAGES+=" kwin-wayland"
# GNOME's Wayland session, headless: the shell with XWayland, pipewire for its pointer, native GTK 4 and foot, wl-paste.
MOKORIE_DESK_PACKAGES+=" gnome-shell xwayland pipewire gir1.2-gtk-4.0 foot wl-clipboard"
# The Windows program: cross compilers, wine for its tests (with the X libraries and fonts it
# loads when present, which it only recommends), python3 to write the zip; flock (util-linux)
# keeps parallel tests to one wine prefix set-up, chattr (e2fsprogs) makes a folder root cannot
# write.
MOKORIE_WINDOWS_PACKAGES="cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 fonts-wine fonts-liberation libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1 libgl1 libdbus-1-3 libgnutls30 locales libgtest-dev util-linux e2fsprogs python3"
# scripts/lint: the format and the static checks.
MOKORIE_LINT_PACKAGES="clang-format clang-tidy git"

mokorie_install() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=300 update -q >&2 || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Generates the locale $1 (such as ja_JP.UTF-8) when the system has not got it yet.
mokorie_locale() {
    local want="$1" short
    short=$(echo "$want" | sed 's/UTF-8$/utf8/')
    locale -a 2>/dev/null | grep -qx -e "$want" -e "$short" && return 0
    echo "generating locale: $want" >&2
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! grep -q "^$want UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "$want UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null || return 1
    fi
    $sudo locale-gen >&2
}

# Builds into $1 (default build/) with warnings as errors; extra cmake arguments follow. A
# failed configure or build fails here, whatever an earlier build left in the folder.
mokorie_build() {
    local dir="$1"; shift
    cmake -S "$MOKORIE_ROOT" -B "$dir" -DMOKORIE_WERROR=ON "$@" >/dev/null || return 1
    local log status=0
    log=$(mktemp)
    cmake --build "$dir" -j "$(nproc)" >"$log" 2>&1 || status=1
    grep -v '^\[' "$log" | grep -v 'Automatic MOC' || true
    rm -f "$log"
    [ "$status" -eq 0 ] && [ -x "$dir/mokorie" ]
}
