/* Preloaded into the program under measurement: counts pointer queries (one per timer tick)
 * in a shared file mapping that the benchmark reads while the program runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

static volatile uint64_t* counter;

__attribute__((constructor)) static void open_counter(void) {
    const char* path = getenv("BENCH_COUNT_FILE");
    if (!path)
        return;
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0)
        return;
    void* p = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p != MAP_FAILED)
        counter = p;
}

xcb_query_pointer_cookie_t xcb_query_pointer(xcb_connection_t* c, xcb_window_t window) {
    static xcb_query_pointer_cookie_t (*real)(xcb_connection_t*, xcb_window_t);
    if (!real) {
        void* sym = dlsym(RTLD_NEXT, "xcb_query_pointer");
        memcpy(&real, &sym, sizeof real); /* ISO C has no cast from data to function pointers */
    }
    if (counter)
        __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    return real(c, window);
}
