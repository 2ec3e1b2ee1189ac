/* A plain X client that pastes as a text field does: on Ctrl+V it asks for the CLIPBOARD as
 * UTF8_STRING and, when the text arrives, prints the wall-clock time in ms and the text. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <xcb/xcb.h>

/* Passing 0 for only-if-exists makes the server create a name it doesn't know yet. Each call waits
   for one round trip, and a failed one gives XCB_ATOM_NONE. */
static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

int main(void) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_t* s = xcb_setup_roots_iterator(setup).data;
    xcb_window_t w = xcb_generate_id(c);
    /* The server reads the values in ascending order of their mask bits, so the background pixel
       has to stand before the event mask. */
    uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 100, 100, 300, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char* title = "paste-target";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        (uint32_t)strlen(title), title);
    xcb_map_window(c, w);
    xcb_atom_t clipboard = atom(c, "CLIPBOARD"), utf8 = atom(c, "UTF8_STRING"),
               prop = atom(c, "PASTE");

    /* The key that types "v" without Shift. */
    uint8_t count = (uint8_t)(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* km = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), NULL);
    /* X keycodes start at 8, so 0 can mean "not found" and matches no key press. */
    xcb_keycode_t v = 0;
    if (km) {
        xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(km);
        /* The mapping is a table with keysyms_per_keycode columns for each key; column 0 holds the
           unshifted symbol. With a minimum of 8 and 7 columns, entry 14 belongs to keycode 10. */
        for (int k = 0; k < count && !v; ++k)
            if (syms[k * km->keysyms_per_keycode] == 'v')
                v = (xcb_keycode_t)(setup->min_keycode + k);
        free(km);
    }
    xcb_flush(c);
    /* Line buffering hands each result over at once even when the output is a pipe, which would
       otherwise be buffered in blocks. */
    setvbuf(stdout, NULL, _IOLBF, 0);

    xcb_generic_event_t* e;
    while ((e = xcb_wait_for_event(c))) {
        /* The top bit marks events sent by another client. A selection's owner sends
           SelectionNotify that way, so without the mask the type would not match. */
        uint8_t type = e->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            xcb_key_press_event_t* k = (xcb_key_press_event_t*)e;
            if (k->detail == v && (k->state & XCB_MOD_MASK_CONTROL)) {
                xcb_convert_selection(c, w, clipboard, utf8, prop, k->time);
                /* Waiting for events does not flush the output buffer, so without this the request
                   could stay there unsent. */
                xcb_flush(c);
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            /* The 1 deletes the property once it is read to its end. The length counts 32-bit
               units: 1 << 16 of them allow 262144 bytes. */
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                c, xcb_get_property(c, 1, w, prop, XCB_ATOM_ANY, 0, 1 << 16), NULL);
            struct timeval tv;
            gettimeofday(&tv, NULL);
            /* The value has no terminating zero, so its length bounds the print. 5 s and 250000 µs
               print as 5250; without a property the text is empty. */
            printf("%lld %.*s\n", (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000,
                   r ? xcb_get_property_value_length(r) : 0,
                   r ? (const char*)xcb_get_property_value(r) : "");
            free(r);
        }
        free(e);
    }
    return 0;
}
