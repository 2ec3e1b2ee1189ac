/* Asks the owner of a selection for a target, with the timestamp given (0 is CurrentTime; a
 * small number is a request older than any ownership), as a toolkit that hands on a stale time
 * does. Prints what it got, following INCR; exits 1 when the owner refuses, 2 when no answer
 * comes within two seconds.
 * usage: ask_selection SELECTION TARGET TIME */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static xcb_connection_t* c;

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

/* The next event of a type, or NULL after the deadline. */
static xcb_generic_event_t* wait_for(uint8_t type, long long deadline) {
    struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* e;
        while ((e = xcb_poll_for_event(c))) {
            if ((e->response_type & 0x7f) == type)
                return e;
            free(e);
        }
        long long left = deadline - now_ms();
        if (left <= 0 || xcb_connection_has_error(c))
            return NULL;
        poll(&p, 1, (int)left);
    }
}

static xcb_get_property_reply_t* take(xcb_window_t w, xcb_atom_t property) {
    return xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 26), NULL);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: ask_selection SELECTION TARGET TIME\n");
        return 64;
    }
    c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 3;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t w = xcb_generate_id(c);
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_atom_t selection = atom(argv[1]), target = atom(argv[2]), property = atom("ASKED");
    xcb_atom_t incr = atom("INCR");
    xcb_convert_selection(c, w, selection, target, property,
                          (xcb_timestamp_t)strtoul(argv[3], NULL, 10));
    xcb_flush(c);
    xcb_selection_notify_event_t* n =
        (xcb_selection_notify_event_t*)wait_for(XCB_SELECTION_NOTIFY, now_ms() + 2000);
    if (!n)
        return 2;
    if (n->property == XCB_ATOM_NONE)
        return 1;
    free(n);
    xcb_get_property_reply_t* r = take(w, property);
    if (!r)
        return 2;
    if (r->type != incr) {
        fwrite(xcb_get_property_value(r), 1, (size_t)xcb_get_property_value_length(r), stdout);
        free(r);
        return 0;
    }
    free(r);
    /* Each piece comes as a new value of the property, which taking deletes; an empty one ends. */
    for (;;) {
        xcb_generic_event_t* e = wait_for(XCB_PROPERTY_NOTIFY, now_ms() + 2000);
        if (!e)
            return 2;
        xcb_property_notify_event_t* p = (xcb_property_notify_event_t*)e;
        int fresh = p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
        free(e);
        if (!fresh)
            continue;
        r = take(w, property);
        if (!r)
            return 2;
        int len = xcb_get_property_value_length(r);
        fwrite(xcb_get_property_value(r), 1, (size_t)len, stdout);
        free(r);
        if (len == 0)
            return 0;
    }
}
