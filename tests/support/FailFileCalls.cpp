// Fails one kind of call on a file or a folder, and no other: the N-th (or every one from the N-th
// on) of the process's calls of that kind made on a file or a folder once the process has armed
// it (veq_fail_arm), counted from there, optionally only on the files and folders whose path
// matches a pattern. A test preloads it (LD_PRELOAD) into a process of its own, or links it into
// its own program (tests/CMakeLists.txt) to fail the calls of what it drives itself, between
// veq_fail_arm() and veq_fail_disarm(). The wake-ups of the process's event loop (an eventfd), its
// pipes and sockets go through the same calls and are never failed nor counted, so that the calls
// counted are those of the files the process uses, in whatever build, however many wake-ups come
// between them.
//
//   VEQ_FAIL_CALL   write (write, pwrite, writev), fsync (fsync, fdatasync), rename (rename,
//                   renameat, renameat2), read (read, pread), open (open, openat), openw (an open
//                   for writing: open, openat without O_RDONLY), mkdir (mkdir, mkdirat), access
//                   (access, faccessat, eaccess, euidaccess: a permission asked for, not whether
//                   the file is there, F_OK, which the libraries ask of every file), stat (stat,
//                   lstat), unlink (unlink, unlinkat), truncate (truncate, ftruncate); the 64-bit
//                   names of each too. "change" counts every call that changes a file or a folder
//                   (write, fsync, rename, openw, unlink, truncate, mkdir) as one count, in the
//                   order the process makes them: a kill at each of them walks through an act
//   VEQ_FAIL_ERROR  the error the failed call gives, as its number (28 for ENOSPC)
//   VEQ_FAIL_AT     N, from 1; "N+": the N-th and every later one (a disk that keeps failing)
//   VEQ_FAIL_PATH   when set, a pattern (fnmatch, `*` matching `/` too) of the paths counted
//   VEQ_FAIL_SKIP   when set, a pattern of paths among them not counted (a folder's files)
//   VEQ_FAIL_LOG    a file to which each failed call is told as one line "INJECTED <call> <N>"
//   VEQ_FAIL_KILL   when set, the process is killed (SIGKILL) at that call instead, before it is
//                   made: what a power cut leaves
//
// Plain C calls only: it runs inside any call of the process, the sanitizers' too.

// The C library's checked forms of open() stand in the way of the one defined here.
#undef _FORTIFY_SOURCE

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<int> counted{0};
std::atomic<int> failed{0};

// The real function the one here stands before.
template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool isFileOrFolder(int fd) {
    struct stat about {};
    return ::fstat(fd, &about) == 0 && (S_ISREG(about.st_mode) || S_ISDIR(about.st_mode));
}

void tell(const char* kind, int n) {
    const char* const log = std::getenv("VEQ_FAIL_LOG");
    if (log == nullptr)
        return;
    // The real one: this may run inside the open() defined here.
    using Open = int (*)(const char*, int, ...);
    static const Open open = real<Open>("open");
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "INJECTED %s %d\n", kind, n);
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write write = real<Write>("write");
    if (length > 0)
        write(fd, line, size_t(length));
    ::close(fd);
}

// Whether `path` is among the paths counted (all, without a pattern).
bool counts(const char* path) {
    const char* const pattern = std::getenv("VEQ_FAIL_PATH");
    const char* const skipped = std::getenv("VEQ_FAIL_SKIP");
    if (skipped != nullptr && *skipped != '\0' && path && ::fnmatch(skipped, path, 0) == 0)
        return false;
    return pattern == nullptr || *pattern == '\0' || (path && ::fnmatch(pattern, path, 0) == 0);
}

// Whether `kind` changes a file or a folder (the calls "change" counts).
bool changes(const char* kind) {
    for (const char* changing :
         {"write", "fsync", "rename", "openw", "unlink", "truncate", "mkdir"})
        if (std::strcmp(kind, changing) == 0)
            return true;
    return false;
}

// Whether calls of `kind` are the ones counted, while armed.
bool wants(const char* kind) {
    if (!armed.load())
        return false;
    const char* const call = std::getenv("VEQ_FAIL_CALL");
    return call != nullptr &&
           (std::strcmp(call, kind) == 0 || (std::strcmp(call, "change") == 0 && changes(kind)));
}

// Whether this call of `kind`, on `path`, is one to fail; errno is then set.
bool failsNow(const char* kind, const char* path = nullptr) {
    if (!wants(kind) || !counts(path))
        return false;
    const int n = ++counted;
    const char* const at = std::getenv("VEQ_FAIL_AT");
    if (at == nullptr)
        return false;
    const int from = std::atoi(at);
    const bool onwards = std::strchr(at, '+') != nullptr;
    if (onwards ? n < from : n != from)
        return false;
    ++failed;
    tell(kind, n);
    if (std::getenv("VEQ_FAIL_KILL") != nullptr)
        ::raise(SIGKILL);
    const char* const error = std::getenv("VEQ_FAIL_ERROR");
    errno = error != nullptr ? std::atoi(error) : EIO;
    return true;
}

// The path of the open file or folder `fd`, into `path` (empty when unknown).
void pathOf(int fd, char (&path)[PATH_MAX]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
}

bool failsOnFile(const char* kind, int fd) {
    if (!wants(kind) || !isFileOrFolder(fd))
        return false;
    char path[PATH_MAX];
    pathOf(fd, path);
    return failsNow(kind, path);
}

// `path` as the system finds it from the folder `at` (a file descriptor, or AT_FDCWD).
bool failsOnPath(const char* kind, int at, const char* path) {
    if (!wants(kind))
        return false;
    if (path == nullptr || path[0] == '/')
        return failsNow(kind, path);
    char whole[2 * PATH_MAX + 2];
    char folder[PATH_MAX];
    if (at == AT_FDCWD) {
        if (::getcwd(folder, sizeof folder) == nullptr)
            folder[0] = '\0';
    } else {
        pathOf(at, folder);
    }
    std::snprintf(whole, sizeof whole, "%s/%s", folder, path);
    return failsNow(kind, whole);
}

// Whether an open of `path` with `flags` is one to fail: any open, or one for writing.
bool failsOpen(int at, const char* path, int flags) {
    if (wants("openw"))
        return (flags & O_ACCMODE) != O_RDONLY && failsOnPath("openw", at, path);
    return failsOnPath("open", at, path);
}

// The mode an open's caller passed, when it makes a file.
mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" {

// Called by the process where the calls are to be counted from.
__attribute__((visibility("default"))) void veq_fail_arm() {
    counted = 0;
    failed = 0;
    armed = true;
}

// Called where no call is to be failed any more.
__attribute__((visibility("default"))) void veq_fail_disarm() {
    armed = false;
}

// How many calls were failed since the last arming.
__attribute__((visibility("default"))) int veq_fail_failed() {
    return failed.load();
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t size) {
    using Call = ssize_t (*)(int, const void*, size_t);
    static const Call call = real<Call>("write");
    return failsOnFile("write", fd) ? -1 : call(fd, bytes, size);
}

__attribute__((visibility("default"))) ssize_t pwrite64(int fd, const void* bytes, size_t size,
                                                        off_t offset) {
    using Call = ssize_t (*)(int, const void*, size_t, off_t);
    static const Call call = real<Call>("pwrite64");
    return failsOnFile("write", fd) ? -1 : call(fd, bytes, size, offset);
}

__attribute__((visibility("default"))) ssize_t pwrite(int fd, const void* bytes, size_t size,
                                                      off_t offset) {
    using Call = ssize_t (*)(int, const void*, size_t, off_t);
    static const Call call = real<Call>("pwrite");
    return failsOnFile("write", fd) ? -1 : call(fd, bytes, size, offset);
}

__attribute__((visibility("default"))) ssize_t writev(int fd, const struct iovec* parts,
                                                      int count) {
    using Call = ssize_t (*)(int, const struct iovec*, int);
    static const Call call = real<Call>("writev");
    return failsOnFile("write", fd) ? -1 : call(fd, parts, count);
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* bytes, size_t size) {
    using Call = ssize_t (*)(int, void*, size_t);
    static const Call call = real<Call>("read");
    return failsOnFile("read", fd) ? -1 : call(fd, bytes, size);
}

__attribute__((visibility("default"))) ssize_t pread64(int fd, void* bytes, size_t size,
                                                       off_t offset) {
    using Call = ssize_t (*)(int, void*, size_t, off_t);
    static const Call call = real<Call>("pread64");
    return failsOnFile("read", fd) ? -1 : call(fd, bytes, size, offset);
}

__attribute__((visibility("default"))) ssize_t pread(int fd, void* bytes, size_t size,
                                                     off_t offset) {
    using Call = ssize_t (*)(int, void*, size_t, off_t);
    static const Call call = real<Call>("pread");
    return failsOnFile("read", fd) ? -1 : call(fd, bytes, size, offset);
}

__attribute__((visibility("default"))) int fsync(int fd) {
    using Call = int (*)(int);
    static const Call call = real<Call>("fsync");
    return failsOnFile("fsync", fd) ? -1 : call(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    using Call = int (*)(int);
    static const Call call = real<Call>("fdatasync");
    return failsOnFile("fsync", fd) ? -1 : call(fd);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    using Call = int (*)(const char*, const char*);
    static const Call call = real<Call>("rename");
    return failsOnPath("rename", AT_FDCWD, to) ? -1 : call(from, to);
}

__attribute__((visibility("default"))) int renameat(int fromFolder, const char* from, int toFolder,
                                                    const char* to) {
    using Call = int (*)(int, const char*, int, const char*);
    static const Call call = real<Call>("renameat");
    return failsOnPath("rename", toFolder, to) ? -1 : call(fromFolder, from, toFolder, to);
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder,
                                                     const char* to, unsigned int flags) {
    using Call = int (*)(int, const char*, int, const char*, unsigned int);
    static const Call call = real<Call>("renameat2");
    return failsOnPath("rename", toFolder, to) ? -1 : call(fromFolder, from, toFolder, to, flags);
}

__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    using Call = int (*)(const char*, int, ...);
    static const Call call = real<Call>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return failsOpen(AT_FDCWD, path, flags) ? -1 : call(path, flags, mode);
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    using Call = int (*)(const char*, int, ...);
    static const Call call = real<Call>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return failsOpen(AT_FDCWD, path, flags) ? -1 : call(path, flags, mode);
}

__attribute__((visibility("default"))) int openat(int folder, const char* path, int flags, ...) {
    using Call = int (*)(int, const char*, int, ...);
    static const Call call = real<Call>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return failsOpen(folder, path, flags) ? -1 : call(folder, path, flags, mode);
}

__attribute__((visibility("default"))) int openat64(int folder, const char* path, int flags, ...) {
    using Call = int (*)(int, const char*, int, ...);
    static const Call call = real<Call>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return failsOpen(folder, path, flags) ? -1 : call(folder, path, flags, mode);
}

__attribute__((visibility("default"))) int access(const char* path, int mode) {
    using Call = int (*)(const char*, int);
    static const Call call = real<Call>("access");
    return mode != F_OK && failsOnPath("access", AT_FDCWD, path) ? -1 : call(path, mode);
}

__attribute__((visibility("default"))) int eaccess(const char* path, int mode) {
    using Call = int (*)(const char*, int);
    static const Call call = real<Call>("eaccess");
    return mode != F_OK && failsOnPath("access", AT_FDCWD, path) ? -1 : call(path, mode);
}

__attribute__((visibility("default"))) int euidaccess(const char* path, int mode) {
    using Call = int (*)(const char*, int);
    static const Call call = real<Call>("euidaccess");
    return mode != F_OK && failsOnPath("access", AT_FDCWD, path) ? -1 : call(path, mode);
}

__attribute__((visibility("default"))) int faccessat(int folder, const char* path, int mode,
                                                     int flags) {
    using Call = int (*)(int, const char*, int, int);
    static const Call call = real<Call>("faccessat");
    return mode != F_OK && failsOnPath("access", folder, path) ? -1
                                                               : call(folder, path, mode, flags);
}

__attribute__((visibility("default"))) int stat(const char* path, struct stat* about) {
    using Call = int (*)(const char*, struct stat*);
    static const Call call = real<Call>("stat");
    return failsOnPath("stat", AT_FDCWD, path) ? -1 : call(path, about);
}

__attribute__((visibility("default"))) int stat64(const char* path, struct stat64* about) {
    using Call = int (*)(const char*, struct stat64*);
    static const Call call = real<Call>("stat64");
    return failsOnPath("stat", AT_FDCWD, path) ? -1 : call(path, about);
}

__attribute__((visibility("default"))) int lstat(const char* path, struct stat* about) {
    using Call = int (*)(const char*, struct stat*);
    static const Call call = real<Call>("lstat");
    return failsOnPath("stat", AT_FDCWD, path) ? -1 : call(path, about);
}

__attribute__((visibility("default"))) int lstat64(const char* path, struct stat64* about) {
    using Call = int (*)(const char*, struct stat64*);
    static const Call call = real<Call>("lstat64");
    return failsOnPath("stat", AT_FDCWD, path) ? -1 : call(path, about);
}

__attribute__((visibility("default"))) int mkdir(const char* path, mode_t mode) {
    using Call = int (*)(const char*, mode_t);
    static const Call call = real<Call>("mkdir");
    return failsOnPath("mkdir", AT_FDCWD, path) ? -1 : call(path, mode);
}

__attribute__((visibility("default"))) int mkdirat(int folder, const char* path, mode_t mode) {
    using Call = int (*)(int, const char*, mode_t);
    static const Call call = real<Call>("mkdirat");
    return failsOnPath("mkdir", folder, path) ? -1 : call(folder, path, mode);
}

__attribute__((visibility("default"))) int unlink(const char* path) {
    using Call = int (*)(const char*);
    static const Call call = real<Call>("unlink");
    return failsOnPath("unlink", AT_FDCWD, path) ? -1 : call(path);
}

__attribute__((visibility("default"))) int unlinkat(int folder, const char* path, int flags) {
    using Call = int (*)(int, const char*, int);
    static const Call call = real<Call>("unlinkat");
    return failsOnPath("unlink", folder, path) ? -1 : call(folder, path, flags);
}

__attribute__((visibility("default"))) int truncate(const char* path, off_t size) {
    using Call = int (*)(const char*, off_t);
    static const Call call = real<Call>("truncate");
    return failsOnPath("truncate", AT_FDCWD, path) ? -1 : call(path, size);
}

__attribute__((visibility("default"))) int truncate64(const char* path, off_t size) {
    using Call = int (*)(const char*, off_t);
    static const Call call = real<Call>("truncate64");
    return failsOnPath("truncate", AT_FDCWD, path) ? -1 : call(path, size);
}

__attribute__((visibility("default"))) int ftruncate(int fd, off_t size) {
    using Call = int (*)(int, off_t);
    static const Call call = real<Call>("ftruncate");
    return failsOnFile("truncate", fd) ? -1 : call(fd, size);
}

__attribute__((visibility("default"))) int ftruncate64(int fd, off_t size) {
    using Call = int (*)(int, off_t);
    static const Call call = real<Call>("ftruncate64");
    return failsOnFile("truncate", fd) ? -1 : call(fd, size);
}

} // extern "C"
