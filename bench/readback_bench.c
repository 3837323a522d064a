// The capture's read-back on this machine's OpenGL (llvmpipe without a GPU):
// what the drawing thread spends per frame to draw, and to draw and read the
// frame back in RGB straight into memory or into a pixel-buffer object that
// is mapped one frame later (the read-back a GPU would do asynchronously).
// The drawing thread's processor time is the figure: it is what a frame holds
// up the next one, whatever else the machine runs.
//
//   build/bench/readback_bench      (offscreen, as h7 capture draws)
#define _POSIX_C_SOURCE 200809L
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum ReadBack { none, direct, bufferOneFrameBehind };
static const char* const names[] = {"draw only", "glReadPixels", "PBO, mapped a frame later"};
enum { frames = 120 };

static double threadSeconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// Some blended triangles over the whole frame, different in every frame.
static void drawFrame(int frame) {
    glClearColor((float)(frame % 10) / 10.0f, 0.5f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 20; ++k) {
        glColor4f((float)(k % 7) / 7.0f, (float)(k % 5) / 5.0f, (float)(k % 3) / 3.0f, 0.3f);
        glVertex2f(-1.0f + (float)((k * 13 + frame) % 20) / 10.0f, -1.0f);
        glVertex2f(1.0f, -1.0f + (float)((k * 7) % 20) / 10.0f);
        glVertex2f(-1.0f + (float)(k % 20) / 10.0f, 1.0f);
    }
    glEnd();
}

// Milliseconds of the drawing thread per frame.
static double measure(int width, int height, enum ReadBack readBack, unsigned char* pixels) {
    const size_t bytes = (size_t)width * (size_t)height * 3;
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    for (int i = 0; i < 2; ++i) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[i]);
        glBufferData(GL_PIXEL_PACK_BUFFER, (GLsizeiptr)bytes, NULL, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glFinish();
    const double start = threadSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(frame);
        if (readBack == direct) {
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        } else if (readBack == bufferOneFrameBehind) {
            glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[frame % 2]);
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, NULL);
            if (frame > 0) {
                glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers[(frame + 1) % 2]);
                const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, (GLsizeiptr)bytes, GL_MAP_READ_BIT);
                if (mapped) memcpy(pixels, mapped, bytes);
                glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            }
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        } else {
            glFlush();
        }
    }
    glFinish();
    const double perFrame = (threadSeconds() - start) * 1000.0 / frames;
    glDeleteBuffers(2, buffers);
    return perFrame;
}

int main(void) {
    static const int sizes[][2] = {{640, 480}, {1280, 960}, {1920, 1080}};
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "readback_bench: %s\n", SDL_GetError());
        return 1;
    }
    printf("drawing thread's processor time per frame (%d frames each)\n", frames);
    for (size_t s = 0; s < sizeof sizes / sizeof sizes[0]; ++s) {
        const int width = sizes[s][0], height = sizes[s][1];
        SDL_Window* window =
            SDL_CreateWindow("readback_bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
        unsigned char* pixels = malloc((size_t)width * (size_t)height * 3);
        if (!context || !pixels) {
            fprintf(stderr, "readback_bench: no OpenGL context at %dx%d: %s\n", width, height, SDL_GetError());
            return 1;
        }
        if (s == 0) printf("on %s\n", (const char*)glGetString(GL_RENDERER));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int readBack = none; readBack <= bufferOneFrameBehind; ++readBack)
            printf("%4dx%-4d %-28s %6.2f ms\n", width, height, names[readBack],
                   measure(width, height, (enum ReadBack)readBack, pixels));
        free(pixels);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return 0;
}
