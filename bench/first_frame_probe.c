// first_frame_probe: preloaded into the player (LD_PRELOAD), it ends the run
// at the buffer swap that shows the presentation's first frame and prints the
// wall-clock time of that swap, in ns since the epoch, and the processor time
// the main thread took to get there (what a machine to itself would wait, as
// long as the other threads have a core of their own), on standard error:
//
//   H7_PROBE_SWAP=N LD_PRELOAD=.../first_frame_probe.so helix7 --window
//
// N is the swap to stop at: the loading screens (one per world) come first,
// so the first frame of a script with W worlds is swap W + 1.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window) {
    static void (*swap)(void*);
    static long swaps;
    if (!swap) swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    swap(window);
    const char* wanted = getenv("H7_PROBE_SWAP");
    if (++swaps < (wanted ? atol(wanted) : 1)) return;
    struct timespec now, used;
    clock_gettime(CLOCK_REALTIME, &now);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    fprintf(stderr, "first frame swapped at %lld\nmain thread cpu %.3f\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
            (double)used.tv_sec + (double)used.tv_nsec * 1e-9);
    _exit(0);
}
