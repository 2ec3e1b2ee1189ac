/* Ends a drag held by button 1 and waits for the window it brings up:
 *   release_wait TITLE EXCLUDE TIMEOUT_MS
 * releases the button through XTEST, then asks the server every millisecond for a viewable
 * window whose _NET_WM_NAME is TITLE, other than EXCLUDE (the palette has the same title).
 * Prints the ms from the release to then and the window's id. The release is sent from here,
 * so that no process start falls between the clock's first reading and the drop.
 * Exits 0 once found, 1 when the time is up first, 2 on bad arguments or when such a window
 * was up already. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

typedef struct {
    xcb_window_t* w;
    int n, cap;
} list;

static void push(list* l, xcb_window_t w) {
    if (l->n == l->cap) {
        l->cap = l->cap ? 2 * l->cap : 64;
        l->w = realloc(l->w, l->cap * sizeof *l->w);
        if (!l->w)
            exit(2);
    }
    l->w[l->n++] = w;
}

/* One level of the tree at a time, each level's questions sent together; only viewable
 * windows are looked into, since the one sought and all its ancestors are. */
static xcb_window_t find(xcb_connection_t* c, xcb_window_t root, xcb_atom_t name, xcb_atom_t utf8,
                         const char* title, xcb_window_t exclude) {
    size_t len = strlen(title);
    list level = {0}, next = {0}, shown = {0};
    xcb_window_t found = XCB_NONE;
    push(&level, root);
    /* The root, a window manager's frame and what it holds, and one more for good measure. */
    for (int depth = 0; depth < 4 && level.n > 0 && found == XCB_NONE; ++depth) {
        xcb_query_tree_cookie_t* tc = malloc(level.n * sizeof *tc);
        for (int i = 0; i < level.n; ++i)
            tc[i] = xcb_query_tree(c, level.w[i]);
        next.n = 0;
        for (int i = 0; i < level.n; ++i) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, tc[i], NULL);
            if (!t)
                continue;
            xcb_window_t* ch = xcb_query_tree_children(t);
            for (int k = 0; k < xcb_query_tree_children_length(t); ++k)
                push(&next, ch[k]);
            free(t);
        }
        free(tc);
        xcb_get_window_attributes_cookie_t* ac = malloc((next.n + 1) * sizeof *ac);
        for (int i = 0; i < next.n; ++i)
            ac[i] = xcb_get_window_attributes(c, next.w[i]);
        shown.n = 0;
        for (int i = 0; i < next.n; ++i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, ac[i], NULL);
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                push(&shown, next.w[i]);
            free(a);
        }
        free(ac);
        xcb_get_property_cookie_t* pc = malloc((shown.n + 1) * sizeof *pc);
        for (int i = 0; i < shown.n; ++i)
            pc[i] = xcb_get_property(c, 0, shown.w[i], name, utf8, 0, (uint32_t)(len / 4 + 2));
        for (int i = 0; i < shown.n; ++i) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(c, pc[i], NULL);
            if (p && found == XCB_NONE && shown.w[i] != exclude &&
                xcb_get_property_value_length(p) == (int)len && p->bytes_after == 0 &&
                memcmp(xcb_get_property_value(p), title, len) == 0)
                found = shown.w[i];
            free(p);
        }
        free(pc);
        list swap = level;
        level = shown;
        shown = swap;
    }
    free(level.w);
    free(next.w);
    free(shown.w);
    return found;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t r = a ? a->atom : XCB_ATOM_NONE;
    free(a);
    return r;
}

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const char* title = argv[1];
    xcb_window_t exclude = (xcb_window_t)strtoul(argv[2], NULL, 0);
    double limit = atof(argv[3]);
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t name = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return 2;
    /* A window already up would be no answer to the release; the button is let go all the
     * same, so that no drag is left held. */
    int stale = find(c, root, name, utf8, title, exclude) != XCB_NONE;
    double t0 = now_ms();
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    if (stale) {
        xcb_disconnect(c);
        return 2;
    }
    double end = t0 + limit;
    xcb_window_t w;
    for (;;) {
        w = find(c, root, name, utf8, title, exclude);
        if (w != XCB_NONE || now_ms() >= end)
            break;
        struct timespec tick = {0, 1000000};
        nanosleep(&tick, NULL);
    }
    double t1 = now_ms();
    xcb_disconnect(c);
    if (w == XCB_NONE)
        return 1;
    printf("%.0f %u\n", t1 - t0, (unsigned)w);
    return 0;
}
