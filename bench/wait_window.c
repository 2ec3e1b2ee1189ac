/* Waits until a window is viewable, hidden, or holds the keyboard focus, asking the X server
 * every millisecond: one process per wait, where a shell loop would start one per question
 * and, under load, measure its own start-up more than the window.
 *   wait_window viewable|hidden|focus WINDOW TIMEOUT_MS
 * Exits 0 once the state holds, 1 when the time is up first, 2 on bad arguments. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static int viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
    int v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return v;
}

/* GTK may give the focus to a child of its toplevel; the window manager to the toplevel. */
static int focused(xcb_connection_t* c, xcb_window_t w, xcb_window_t root) {
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL);
    xcb_window_t at = f ? f->focus : XCB_NONE;
    free(f);
    while (at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != root) {
        if (at == w)
            return 1;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, at), NULL);
        at = t ? t->parent : XCB_NONE;
        free(t);
    }
    return 0;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    int mode = !strcmp(argv[1], "viewable") ? 0
               : !strcmp(argv[1], "hidden") ? 1
               : !strcmp(argv[1], "focus")  ? 2
                                            : -1;
    xcb_window_t w = (xcb_window_t)strtoul(argv[2], NULL, 0);
    double limit = atof(argv[3]);
    if (mode < 0 || w == 0)
        return 2;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    double end = now_ms() + limit;
    int met;
    for (;;) {
        met = mode == 0 ? viewable(c, w) : mode == 1 ? !viewable(c, w) : focused(c, w, root);
        if (met || now_ms() >= end)
            break;
        struct timespec tick = {0, 1000000};
        nanosleep(&tick, NULL);
    }
    xcb_disconnect(c);
    return met ? 0 : 1;
}
