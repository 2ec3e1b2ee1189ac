/* Gives a headless compositor's seat a pointer (a wlr virtual pointer, or KWin's fake input
 * where that is all there is) and keeps it until killed: without an input device the seat has
 * none, and `swaymsg seat seat0 cursor ...` then reaches no client. KWin offers its fake input
 * only to a program whose desktop file names it; there, where no wtype can, it types too. Prints
 * "ready" once the seat reports the pointer. Lines on stdin move and click it, each answered "ok"
 * once the compositor has handled it: move X Y (layout coordinates within WIDTH x HEIGHT) press
 * left|right|middle, release left|right|middle Exits when the compositor goes; 1 when it cannot
 * connect, 2 when the pointer never comes. usage: wl_pointer [WIDTH HEIGHT] */
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#ifdef WL_POINTER_KWIN
#include "fake-input-client.h"
#endif

enum { READY_BOUND_MS = 10000, BTN_LEFT = 0x110, BTN_RIGHT = 0x111, BTN_MIDDLE = 0x112 };

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;
#ifdef WL_POINTER_KWIN
static struct org_kde_kwin_fake_input* fake;
#endif
static uint32_t capabilities;

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static void seat_capabilities(void* data, struct wl_seat* s, uint32_t caps) {
    (void)data, (void)s;
    capabilities = caps;
}
static void seat_name(void* data, struct wl_seat* s, const char* name) {
    (void)data, (void)s, (void)name;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

static void global(void* data, struct wl_registry* r, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    if (!seat && strcmp(interface, wl_seat_interface.name) == 0) {
        seat = wl_registry_bind(r, name, &wl_seat_interface, version < 5 ? version : 5);
        wl_seat_add_listener(seat, &seat_listener, NULL);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
#ifdef WL_POINTER_KWIN
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3) {
        fake = wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, version < 4 ? 3 : 4);
    }
#endif
}
static void global_remove(void* data, struct wl_registry* r, uint32_t name) {
    (void)data, (void)r, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static int button_code(const char* name) {
    if (strcmp(name, "left") == 0)
        return BTN_LEFT;
    if (strcmp(name, "right") == 0)
        return BTN_RIGHT;
    if (strcmp(name, "middle") == 0)
        return BTN_MIDDLE;
    return -1;
}

static void move_to(struct zwlr_virtual_pointer_v1* p, uint32_t x, uint32_t y, uint32_t width,
                    uint32_t height) {
#ifdef WL_POINTER_KWIN
    if (fake) {
        org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int((int)x),
                                                        wl_fixed_from_int((int)y));
        return;
    }
#endif
    zwlr_virtual_pointer_v1_motion_absolute(p, (uint32_t)now_ms(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(p);
}
static void button(struct zwlr_virtual_pointer_v1* p, uint32_t code, uint32_t state) {
#ifdef WL_POINTER_KWIN
    if (fake) {
        org_kde_kwin_fake_input_button(fake, code, state);
        return;
    }
#endif
    zwlr_virtual_pointer_v1_button(p, (uint32_t)now_ms(), code, state);
    zwlr_virtual_pointer_v1_frame(p);
}

#ifdef WL_POINTER_KWIN
/* The evdev code of a key the cases type; -1 for any other name. */
static int key_code(const char* name) {
    static const char letters[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == '\0') {
        for (size_t i = 0; i < sizeof letters - 1; ++i)
            if (letters[i] == name[0])
                return 16 + (int)i;
    }
    if (strcmp(name, "Return") == 0)
        return 28;
    if (strcmp(name, "Down") == 0)
        return 108;
    if (strcmp(name, "Escape") == 0)
        return 1;
    return -1;
}
#endif

/* One command line; 0 when it was understood and sent. */
static int command(struct zwlr_virtual_pointer_v1* p, const char* line, uint32_t width,
                   uint32_t height) {
    char word[16], which[16];
    unsigned x, y;
    if (sscanf(line, "move %u %u", &x, &y) == 2 && x < width && y < height) {
        move_to(p, x, y, width, height);
    } else if (sscanf(line, "%15s %15s", word, which) == 2 && button_code(which) >= 0 &&
               (strcmp(word, "press") == 0 || strcmp(word, "release") == 0)) {
        button(p, (uint32_t)button_code(which),
               strcmp(word, "press") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                          : WL_POINTER_BUTTON_STATE_RELEASED);
    }
#ifdef WL_POINTER_KWIN
    else if (fake && org_kde_kwin_fake_input_get_version(fake) >= 4 &&
             sscanf(line, "key %15s", which) == 1 && key_code(which) >= 0) {
        org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)key_code(which), 1);
        org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)key_code(which), 0);
    }
#endif
    else {
        return -1;
    }
    return 0;
}

int main(int argc, char** argv) {
    uint32_t width = 1280, height = 800;
    if (argc == 3) {
        width = (uint32_t)strtoul(argv[1], NULL, 10);
        height = (uint32_t)strtoul(argv[2], NULL, 10);
    }
    if (argc != 1 && (argc != 3 || width == 0 || height == 0)) {
        fprintf(stderr, "usage: wl_pointer [WIDTH HEIGHT]\n");
        return 64;
    }
    struct wl_display* d = wl_display_connect(NULL);
    if (!d) {
        fprintf(stderr, "wl_pointer: no compositor at WAYLAND_DISPLAY\n");
        return 1;
    }
    struct wl_registry* r = wl_display_get_registry(d);
    wl_registry_add_listener(r, &registry_listener, NULL);
    wl_display_roundtrip(d);
    struct zwlr_virtual_pointer_v1* p = NULL;
    if (seat && manager) {
        p = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
#ifdef WL_POINTER_KWIN
    } else if (seat && fake) {
        org_kde_kwin_fake_input_authenticate(fake, "mokorie's tests", "the test pointer");
#endif
    } else {
        fprintf(stderr, "wl_pointer: the compositor offers %s\n",
                seat ? "no wlr virtual pointer, nor fake input to this program" : "no seat");
        return 1;
    }

    /* The seat's pointer comes with a capabilities event, after the compositor has made the
     * device; a roundtrip alone may come back first. */
    int fd = wl_display_get_fd(d);
    long long deadline = now_ms() + READY_BOUND_MS;
    while (!(capabilities & WL_SEAT_CAPABILITY_POINTER)) {
        long long left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "wl_pointer: the seat reported no pointer within %d ms\n",
                    READY_BOUND_MS);
            return 2;
        }
        wl_display_flush(d);
        struct pollfd w = {fd, POLLIN, 0};
        if (poll(&w, 1, (int)left) > 0 && wl_display_dispatch(d) < 0)
            return 1;
    }
    printf("ready\n");
    fflush(stdout);

    char line[128];
    size_t have = 0;
    int input = 1;
    for (;;) {
        struct pollfd w[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, input ? POLLIN : 0, 0}};
        wl_display_flush(d);
        if (poll(w, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (w[0].revents & (POLLERR | POLLHUP))
            return 0;
        if ((w[0].revents & POLLIN) && wl_display_dispatch(d) < 0)
            return 0;
        if (!(w[1].revents & (POLLIN | POLLHUP)))
            continue;
        ssize_t n = read(STDIN_FILENO, line + have, sizeof line - 1 - have);
        if (n <= 0) {
            input = 0; /* no more commands: the pointer stays until killed */
            continue;
        }
        have += (size_t)n;
        line[have] = '\0';
        char* end;
        while ((end = strchr(line, '\n'))) {
            *end = '\0';
            int bad = command(p, line, width, height);
            /* "ok" once the compositor has handled it, so that what the caller checks next
             * already follows from it. */
            if (!bad && wl_display_roundtrip(d) < 0)
                return 0;
            printf("%s\n", bad ? "bad" : "ok");
            fflush(stdout);
            have -= (size_t)(end + 1 - line);
            memmove(line, end + 1, have + 1);
        }
        if (have == sizeof line - 1)
            have = 0; /* a line longer than any command */
    }
}
