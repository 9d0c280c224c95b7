/* Preloaded into the window player by bench/suite.py: the moment of its first swap of the
 * window (the first frame shown), on the monotonic clock, written to $WINERY_FIRST_SWAP_OUT.
 * Works on any build of the game, so a baseline build is timed by the same means. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFn)(void*);

void SDL_GL_SwapWindow(void* window) {
    static SwapFn real = NULL;
    static int done = 0;
    if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (!done) {
        done = 1;
        const char* path = getenv("WINERY_FIRST_SWAP_OUT");
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        FILE* out = path ? fopen(path, "w") : NULL;
        if (out) {
            fprintf(out, "%.6f\n", (double)now.tv_sec + (double)now.tv_nsec * 1e-9);
            fclose(out);
        }
    }
}
