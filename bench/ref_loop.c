/* The reference for the idle cost: the two questions a waiting palette asks every
 * millisecond (where is the pointer, which window is active), sent together and answered in
 * one round trip, with plain xcb and nothing else. Runs for the given seconds and prints how
 * many rounds it made. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 10;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t active = a ? a->atom : XCB_ATOM_NONE;
    free(a);

    struct timespec start, now, next;
    clock_gettime(CLOCK_MONOTONIC, &start);
    next = start;
    long rounds = 0;
    for (;;) {
        xcb_query_pointer_cookie_t pc = xcb_query_pointer(c, root);
        xcb_get_property_cookie_t ac = xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1);
        free(xcb_query_pointer_reply(c, pc, NULL));
        free(xcb_get_property_reply(c, ac, NULL));
        ++rounds;
        next.tv_nsec += 1000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec + (now.tv_nsec - start.tv_nsec) / 1e9 >= seconds)
            break;
    }
    printf("%ld\n", rounds);
    xcb_disconnect(c);
    return 0;
}
