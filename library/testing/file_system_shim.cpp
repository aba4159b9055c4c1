// The file system calls of saves, interposed for tests.
#include "testing/file_system_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::atomic<bool> g_refuseUnnamed{false};
std::atomic<bool> g_refuseReadOnlyLocks{false};
std::function<void()> g_beforeLock;
std::function<void()> g_beforeLink;
std::function<void()> g_beforeRename;
std::function<void()> g_beforeUnlink;

bool IsTemporary(const char* path) {
  constexpr char kSuffix[] = ".saving";
  const size_t length = std::strlen(path);
  return length >= sizeof kSuffix - 1 &&
         std::strcmp(path + length - (sizeof kSuffix - 1), kSuffix) == 0;
}

void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  const std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when fd is open on a file whose name is a temporary's.
bool IsTemporaryDescriptor(int fd) {
  char link[64];
  char name[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, name, sizeof name - 1);
  if (n <= 0) return false;
  name[n] = '\0';
  return IsTemporary(name);
}

bool NeedsMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

namespace brinvel::testing {

void RefuseUnnamedFiles(bool refuse) { g_refuseUnnamed = refuse; }
void RefuseReadOnlyLocks(bool refuse) { g_refuseReadOnlyLocks = refuse; }
void BeforeTemporaryLocked(std::function<void()> hook) { g_beforeLock = std::move(hook); }
void BeforeTemporaryLinked(std::function<void()> hook) { g_beforeLink = std::move(hook); }
void BeforeTemporaryRenamed(std::function<void()> hook) { g_beforeRename = std::move(hook); }
void BeforeTemporaryRemoved(std::function<void()> hook) { g_beforeUnlink = std::move(hook); }

void ResetFileSystemShim() {
  g_refuseUnnamed = false;
  g_refuseReadOnlyLocks = false;
  g_beforeLock = nullptr;
  g_beforeLink = nullptr;
  g_beforeRename = nullptr;
  g_beforeUnlink = nullptr;
}

}  // namespace brinvel::testing

extern "C" int open(const char* path, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if (NeedsMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (g_refuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return next(path, flags, mode);
}

extern "C" int flock(int fd, int operation) noexcept {
  static const auto next = Next<int (*)(int, int)>("flock");
  if (g_beforeLock && IsTemporaryDescriptor(fd)) RunOnce(g_beforeLock);
  if (g_refuseReadOnlyLocks && (operation & LOCK_EX) != 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
      errno = EBADF;
      return -1;
    }
  }
  return next(fd, operation);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (IsTemporary(to)) RunOnce(g_beforeLink);
  return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  if (IsTemporary(from)) RunOnce(g_beforeRename);
  return next(from, to);
}

extern "C" int unlink(const char* path) noexcept {
  static const auto next = Next<int (*)(const char*)>("unlink");
  if (IsTemporary(path)) RunOnce(g_beforeUnlink);
  return next(path);
}
