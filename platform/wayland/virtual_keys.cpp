#include "platform/wayland/virtual_keys.h"

#include "platform/wayland/client.h"
#include "platform/wayland/keys.h"

#include <chrono>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client.h"
#ifdef MOKORIE_KWIN
#include "fake-input-client.h"
#endif

namespace platform::wayland {
namespace {

constexpr std::uint32_t kKeymapXkbV1 = 1; // wl_keyboard's keymap format
constexpr std::uint32_t kPressed = 1, kReleased = 0;

std::uint32_t NowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

VirtualKeys::~VirtualKeys() {
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
}

bool VirtualKeys::Upload(const std::string& keymap) {
    if (keyboard_ && keymap == uploaded_)
        return true;
    if (!keyboard_) {
        if (!c_.keyboardManager() || !c_.seat())
            return false;
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(c_.keyboardManager(),
                                                                            c_.seat());
    }
    int fd = memfd_create("mokorie-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    // The size counts the string's closing NUL.
    std::size_t size = keymap.size() + 1;
    bool written = write(fd, keymap.c_str(), size) == static_cast<ssize_t>(size);
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapXkbV1, fd,
                                       static_cast<std::uint32_t>(size));
    close(fd);
    if (written)
        uploaded_ = keymap;
    return written;
}

void VirtualKeys::Send(Chord chord) {
    std::string keymap = c_.seatKeymap();
    // The seat's map ends in the NUL the compositor counted.
    if (auto nul = keymap.find('\0'); nul != std::string::npos)
        keymap.resize(nul);
    // Compiling a map takes milliseconds: each is looked at once, until the seat's changes.
    if (keymap != seatMap_) {
        seatMap_ = keymap;
        seatKeys_ = FindPasteKeys(keymap);
    }
    PasteKeys keys = seatKeys_;
    // A seat whose keyboard has no such keys (a keyboard of another program's, or none yet):
    // this keyboard's keys are read in a map of its own, which the compositor hands the target
    // with them.
    if (!keys.found || !keys.control || !keys.v) {
        if (defaultMap_.empty()) {
            defaultMap_ = DefaultKeymapText();
            defaultKeys_ = FindPasteKeys(defaultMap_);
        }
        if (defaultKeys_.found && defaultKeys_.control && defaultKeys_.v) {
            keymap = defaultMap_;
            keys = defaultKeys_;
        }
    }
    std::vector<std::uint32_t> press;
    std::uint32_t mods = 0;
    const char* missing = keys.found ? nullptr : "any key (the keymap does not compile)";
    auto need = [&](std::uint32_t code, std::uint32_t mask, const char* name) {
        if (code == 0 && !missing)
            missing = name;
        press.push_back(code);
        mods |= mask;
    };
    switch (chord) {
    case Chord::CtrlV:
        need(keys.control, keys.controlMask, "Control"), need(keys.v, 0, "V");
        break;
    case Chord::CtrlShiftV:
        need(keys.control, keys.controlMask, "Control");
        need(keys.shift, keys.shiftMask, "Shift"), need(keys.v, 0, "V");
        break;
    case Chord::ShiftInsert:
        need(keys.shift, keys.shiftMask, "Shift"), need(keys.insert, 0, "Insert");
        break;
    }
#ifdef MOKORIE_KWIN
    // KWin reads fake keys with its own keymap, the seat's: no map of ours, no group.
    if (!c_.keyboardManager() && c_.fakeInput() && !missing) {
        reported_ = false;
        for (std::uint32_t code : press)
            org_kde_kwin_fake_input_keyboard_key(c_.fakeInput(), code, kPressed);
        for (auto code = press.rbegin(); code != press.rend(); ++code)
            org_kde_kwin_fake_input_keyboard_key(c_.fakeInput(), *code, kReleased);
        c_.Flush();
        return;
    }
#endif
    // Half a chord would type a plain letter into the user's text: without every key, none.
    if (missing || !Upload(keymap)) {
        if (!reported_)
            std::fprintf(stderr, "mokorie: %s%s; %s is not sent\n",
                         missing ? "the keyboard map has no key for " : "no virtual keyboard",
                         missing ? missing : "", ChordName(chord));
        reported_ = true;
        return;
    }
    reported_ = false;
    // The group that holds V is the one the keys are read in, so that a map whose first
    // layout is not Latin still gives V.
    std::uint32_t t = NowMs();
    zwp_virtual_keyboard_v1_modifiers(keyboard_, mods, 0, 0, keys.vGroup);
    for (std::uint32_t code : press)
        zwp_virtual_keyboard_v1_key(keyboard_, t, code, kPressed);
    for (auto code = press.rbegin(); code != press.rend(); ++code)
        zwp_virtual_keyboard_v1_key(keyboard_, t, *code, kReleased);
    zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    c_.Flush();
}

} // namespace platform::wayland
