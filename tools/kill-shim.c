/* LD_PRELOAD shim for tools/kill-test: the process kills itself with SIGKILL at the Nth call that
 * touches a saved-data file (prefs.db and its companions): write, pwrite, fsync, fdatasync,
 * ftruncate, rename or unlink. A write is cut in half first, so the kill lands inside it.
 *   ES_KILL_AT=N   which call (1-based); unset: the shim does nothing.
 * Build: cc -shared -fPIC -O2 -o kill-shim.so kill-shim.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long calls = 0;

static int is_store_path(const char* path) {
    if (!path) return 0;
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    return strncmp(base, "prefs.db", 8) == 0 && strstr(base, ".old") == NULL;
}

static int is_store_fd(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    return is_store_path(target);
}

/* True when this call is the one to die in. */
static int due(int touches) {
    static long at = -1;
    if (at < 0) {
        const char* e = getenv("ES_KILL_AT");
        at = e ? atol(e) : 0;
    }
    return touches && at > 0 && ++calls == at;
}

static void die(void) {
    raise(SIGKILL);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) {
    if (due(is_store_fd(fd))) {
        NEXT(write)(fd, buf, n / 2);
        die();
    }
    return NEXT(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    if (due(is_store_fd(fd))) {
        NEXT(pwrite)(fd, buf, n / 2, off);
        die();
    }
    return NEXT(pwrite)(fd, buf, n, off);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    if (due(is_store_fd(fd))) {
        NEXT(pwrite64)(fd, buf, n / 2, off);
        die();
    }
    return NEXT(pwrite64)(fd, buf, n, off);
}
int fsync(int fd) {
    if (due(is_store_fd(fd))) die();
    return NEXT(fsync)(fd);
}
int fdatasync(int fd) {
    if (due(is_store_fd(fd))) die();
    return NEXT(fdatasync)(fd);
}
int ftruncate(int fd, off_t len) {
    if (due(is_store_fd(fd))) die();
    return NEXT(ftruncate)(fd, len);
}
int ftruncate64(int fd, off_t len) {
    if (due(is_store_fd(fd))) die();
    return NEXT(ftruncate64)(fd, len);
}
int rename(const char* from, const char* to) {
    if (due(is_store_path(from) || is_store_path(to))) die();
    return NEXT(rename)(from, to);
}
int unlink(const char* path) {
    if (due(is_store_path(path))) die();
    return NEXT(unlink)(path);
}
