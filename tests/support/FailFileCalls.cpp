// A library a test preloads (LD_PRELOAD) into a process of its own to fail one call that writes,
// flushes or renames a file or a folder, and no other: the N-th of the process's calls of one
// kind made on a file or a folder once the process has armed it (veq_fail_arm), counted from
// there. The wake-ups of the process's event loop (an eventfd), its pipes and sockets go through
// the same calls and are never failed nor counted, so that the calls counted are those of the
// files the process writes, in whatever build, however many wake-ups come between them.
//
//   VEQ_FAIL_CALL   write (write, pwrite64, writev), fsync (fsync, fdatasync) or rename
//                   (rename, renameat, renameat2)
//   VEQ_FAIL_ERROR  the error the failed call gives, as its number (28 for ENOSPC)
//   VEQ_FAIL_AT     N, from 1
//   VEQ_FAIL_LOG    a file to which the failed call is told as one line "INJECTED <call> <N>"
//
// Plain C calls only: it runs inside any call of the process, the sanitizers' too.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<int> counted{0};

// The real function the preloaded one stands before.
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
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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

// Whether this call of `kind` is the one to fail; errno is then set.
bool failsNow(const char* kind) {
    if (!armed.load())
        return false;
    const char* const call = std::getenv("VEQ_FAIL_CALL");
    if (call == nullptr || std::strcmp(call, kind) != 0)
        return false;
    const int n = ++counted;
    const char* const at = std::getenv("VEQ_FAIL_AT");
    if (at == nullptr || n != std::atoi(at))
        return false;
    tell(kind, n);
    const char* const error = std::getenv("VEQ_FAIL_ERROR");
    errno = error != nullptr ? std::atoi(error) : EIO;
    return true;
}

bool failsOnFile(const char* kind, int fd) {
    return isFileOrFolder(fd) && failsNow(kind);
}

} // namespace

extern "C" {

// Called by the process where the calls are to be counted from.
__attribute__((visibility("default"))) void veq_fail_arm() {
    counted = 0;
    armed = true;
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

__attribute__((visibility("default"))) ssize_t writev(int fd, const struct iovec* parts,
                                                      int count) {
    using Call = ssize_t (*)(int, const struct iovec*, int);
    static const Call call = real<Call>("writev");
    return failsOnFile("write", fd) ? -1 : call(fd, parts, count);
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
    return failsNow("rename") ? -1 : call(from, to);
}

__attribute__((visibility("default"))) int renameat(int fromFolder, const char* from, int toFolder,
                                                    const char* to) {
    using Call = int (*)(int, const char*, int, const char*);
    static const Call call = real<Call>("renameat");
    return failsNow("rename") ? -1 : call(fromFolder, from, toFolder, to);
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder,
                                                     const char* to, unsigned int flags) {
    using Call = int (*)(int, const char*, int, const char*, unsigned int);
    static const Call call = real<Call>("renameat2");
    return failsNow("rename") ? -1 : call(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
