/*
 * swapcount: an LD_PRELOAD library that counts the frames a GL program presents and
 * times them with the process's own clocks, so that unrelated programs can be compared
 * with one whole-program measurement.
 *
 * A frame is one outermost call of a buffer-swap entry point. The library wraps every
 * entry point a program may reach, because some of them call glXSwapBuffers through a
 * pointer that dlsym found inside libGL, which an interposed symbol never sees:
 *   glXSwapBuffers      plain GLX programs (and glut, SDL when they reach it by name)
 *   SDL_GL_SwapWindow   SDL2
 *   SDL_GL_SwapBuffers  SDL 1.2
 *   glutSwapBuffers     freeglut
 * A per-thread nesting depth makes a wrapper that is called from inside another one (glut
 * calling glXSwapBuffers, say) add nothing, so each frame is counted exactly once.
 *
 * Environment:
 *   SWAPCOUNT_OUT     file to which one line of key=value pairs is appended (stderr if unset)
 *   SWAPCOUNT_FRAMES  if > 0, write the line after that many frames and _exit(0)
 *   SWAPCOUNT_SKIP    frames before the timed interval starts (default 10)
 *   SWAPCOUNT_TAG     free text copied into the line (the driver puts the run's name there)
 *
 * Keys written:
 *   first_frame_s     process start (fork, from /proc/self/stat) to the end of the first swap
 *   ctor_to_first_s   the same from this library's constructor (after the dynamic loader)
 *   first_frame_cpu_s process CPU time at the end of the first swap
 *   frames            frames presented
 *   timed_frames      frames in the timed interval (frames - skip)
 *   wall_s, cpu_s     monotonic and process CPU time from the end of frame `skip` to the end
 *                     of the last frame (cpu_s sums all of the process's threads)
 *   main_cpu_s        the CPU time of the thread that presents the frames (a game's own
 *                     thread) over the same interval: the rest of cpu_s is the driver's
 *                     worker threads (a software rasteriser's)
 *   maxrss_kib        peak resident set size
 *   hook              the outermost entry point that counted the last frame
 *   calls             for each entry point, outermost calls/all calls (nested ones included),
 *                     to show which paths a program takes and that none was counted twice
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static double startMono;      /* process start on the monotonic clock */
static double ctorMono;       /* when this library was initialised */
static double firstMono = -1; /* end of the first frame */
static double firstCpu = -1;
static double skipMono = -1;  /* end of frame `skip`: the timed interval starts here */
static double skipCpu = -1;
static double lastMono = -1;
static double lastCpu = -1;
static double skipThr = -1; /* the presenting thread at frame `skip` and at the last */
static double lastThr = -1;
static long frames;
static long frameLimit;
static long skipFrames = 10;
static const char *hookName = "none";

enum { kGlx, kSdl2, kSdl1, kGlut, kHooks };
static const char *const kHookNames[kHooks] = {"glx", "sdl2", "sdl1", "glut"};
static long outerCalls[kHooks];
static long allCalls[kHooks];
static int written;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static __thread int depth;

static double clockSeconds(clockid_t id)
{
    struct timespec ts;
    clock_gettime(id, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

/* The kernel's start time of this process (field 22 of /proc/self/stat, clock ticks since
 * boot) mapped onto the monotonic clock, so that the time spent in exec and the dynamic
 * loader before any constructor ran is counted. Falls back to the constructor's time. */
static double processStartMono(double nowMono)
{
    char buf[4096];
    int fd = open("/proc/self/stat", O_RDONLY);
    if (fd < 0)
        return nowMono;
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return nowMono;
    buf[n] = '\0';
    /* The command name may hold spaces and parentheses: fields start after the last ')'. */
    char *p = strrchr(buf, ')');
    if (p == NULL)
        return nowMono;
    p += 2; /* field 3, the state */
    for (int field = 3; field < 22 && p != NULL; ++field) {
        p = strchr(p, ' ');
        if (p != NULL)
            ++p;
    }
    if (p == NULL)
        return nowMono;
    double ticks = (double)sysconf(_SC_CLK_TCK);
    double startSinceBoot = strtod(p, NULL) / ticks;
    /* The start time is measured on the boot-time clock, which also runs during suspend. */
    double ageNow = clockSeconds(CLOCK_BOOTTIME) - startSinceBoot;
    if (ageNow < 0)
        ageNow = 0;
    return nowMono - ageNow;
}

static void writeLine(void)
{
    pthread_mutex_lock(&lock);
    if (written) {
        pthread_mutex_unlock(&lock);
        return;
    }
    written = 1;
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    long timed = frames > skipFrames ? frames - skipFrames : 0;
    double wall = timed > 0 ? lastMono - skipMono : 0.0;
    double cpu = timed > 0 ? lastCpu - skipCpu : 0.0;
    double mainCpu = timed > 0 ? lastThr - skipThr : 0.0;
    double first = firstMono >= 0 ? firstMono - startMono : -1.0;
    double firstCtor = firstMono >= 0 ? firstMono - ctorMono : -1.0;
    const char *tag = getenv("SWAPCOUNT_TAG");
    char calls[256];
    int used = 0;
    for (int i = 0; i < kHooks && used < (int)sizeof calls; ++i)
        used += snprintf(calls + used, sizeof calls - (size_t)used, "%s%s:%ld/%ld",
                         i > 0 ? "," : "", kHookNames[i], outerCalls[i], allCalls[i]);
    char line[1024];
    int len = snprintf(line, sizeof line,
                       "tag=%s pid=%ld hook=%s first_frame_s=%.4f ctor_to_first_s=%.4f "
                       "first_frame_cpu_s=%.4f frames=%ld timed_frames=%ld wall_s=%.4f "
                       "cpu_s=%.4f main_cpu_s=%.4f maxrss_kib=%ld calls=%s\n",
                       tag != NULL && *tag != '\0' ? tag : "-", (long)getpid(), hookName,
                       first, firstCtor, firstCpu, frames, timed, wall, cpu, mainCpu, ru.ru_maxrss,
                       calls);
    const char *out = getenv("SWAPCOUNT_OUT");
    int fd = out != NULL && *out != '\0' ? open(out, O_WRONLY | O_CREAT | O_APPEND, 0644) : 2;
    if (fd >= 0 && len > 0) {
        /* One write of the whole line keeps lines from concurrent processes apart. */
        ssize_t ignored = write(fd, line, (size_t)len);
        (void)ignored;
        if (fd != 2)
            close(fd);
    }
    pthread_mutex_unlock(&lock);
}

__attribute__((constructor)) static void swapcountInit(void)
{
    ctorMono = clockSeconds(CLOCK_MONOTONIC);
    startMono = processStartMono(ctorMono);
    const char *limit = getenv("SWAPCOUNT_FRAMES");
    if (limit != NULL)
        frameLimit = strtol(limit, NULL, 10);
    const char *skip = getenv("SWAPCOUNT_SKIP");
    if (skip != NULL)
        skipFrames = strtol(skip, NULL, 10);
    if (skipFrames < 1)
        skipFrames = 1;
}

/* A process that ends before the frame limit still reports what it drew. Exec replaces the
 * image without running destructors, so a launcher such as taskset writes nothing. */
__attribute__((destructor)) static void swapcountFini(void)
{
    writeLine();
}

/* Called after the outermost swap returned: the frame has been handed to the display. */
static void frameDone(int hook)
{
    double mono = clockSeconds(CLOCK_MONOTONIC);
    double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double thr = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    int stop = 0;
    pthread_mutex_lock(&lock);
    ++frames;
    ++outerCalls[hook];
    hookName = kHookNames[hook];
    if (frames == 1) {
        firstMono = mono;
        firstCpu = cpu;
    }
    if (frames == skipFrames) {
        skipMono = mono;
        skipCpu = cpu;
        skipThr = thr;
    }
    lastThr = thr;
    lastMono = mono;
    lastCpu = cpu;
    stop = frameLimit > 0 && frames >= frameLimit;
    pthread_mutex_unlock(&lock);
    if (stop) {
        writeLine();
        _exit(0);
    }
}

static void *realSymbol(const char *name)
{
    void *sym = dlsym(RTLD_NEXT, name);
    if (sym == NULL) {
        fprintf(stderr, "swapcount: %s not found after this library\n", name);
        abort();
    }
    return sym;
}

/* Declares a wrapper: look up the next definition once, call it, count at depth one. */
#define SWAP_WRAPPER(hook, name, params, args)                                  \
    void name params                                                             \
    {                                                                            \
        static void (*real) params;                                              \
        if (real == NULL)                                                        \
            *(void **)&real = realSymbol(#name);                                 \
        ++depth;                                                                 \
        __atomic_add_fetch(&allCalls[hook], 1, __ATOMIC_RELAXED);                \
        real args;                                                               \
        if (--depth == 0)                                                        \
            frameDone(hook);                                                     \
    }

typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;
typedef struct SDL_Window SDL_Window;

SWAP_WRAPPER(kGlx, glXSwapBuffers, (Display *dpy, GLXDrawable drawable), (dpy, drawable))
SWAP_WRAPPER(kSdl2, SDL_GL_SwapWindow, (SDL_Window *window), (window))
SWAP_WRAPPER(kSdl1, SDL_GL_SwapBuffers, (void), ())
SWAP_WRAPPER(kGlut, glutSwapBuffers, (void), ())
