// The file system calls of saves, interposed for tests.
#include "testing/file_system_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Settings the shim reads on every interposed call. ResetFileSystemShim puts all of them back to
// pass-through.
std::atomic<bool> g_refuseUnnamed{false};
std::atomic<brinvel::testing::Locks> g_locks{brinvel::testing::Locks::kLocal};
std::function<void()> g_afterCreate;
std::function<void()> g_beforeLink;
std::function<void()> g_beforeRename;

// sizeof kSuffix - 1 is 7, the suffix without its terminator, and shorter paths never match.
// "map.saving" (10 characters) is compared from offset 3.
bool IsTemporary(const char* path) {
  constexpr char kSuffix[] = ".saving";
  const size_t length = std::strlen(path);
  return length >= sizeof kSuffix - 1 &&
         std::strcmp(path + length - (sizeof kSuffix - 1), kSuffix) == 0;
}

// The hook is moved out and its slot cleared before it runs. It fires once, and a hook of the same
// kind that it installs stays for the next moment.
void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  const std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

// RTLD_NEXT finds the next definition of the name after this one, normally the C library's, so
// each interposed call can forward to it.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// open takes a third, mode, argument only with O_CREAT or O_TMPFILE. O_TMPFILE spans several bits,
// so the whole mask must be present.
bool NeedsMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

namespace brinvel::testing {

void RefuseUnnamedFiles(bool refuse) { g_refuseUnnamed = refuse; }
void SetLocks(Locks locks) { g_locks = locks; }
void AfterTemporaryCreated(std::function<void()> hook) { g_afterCreate = std::move(hook); }
void BeforeTemporaryLinked(std::function<void()> hook) { g_beforeLink = std::move(hook); }
void BeforeTemporaryRenamed(std::function<void()> hook) { g_beforeRename = std::move(hook); }

void ResetFileSystemShim() {
  g_refuseUnnamed = false;
  g_locks = Locks::kLocal;
  g_afterCreate = nullptr;
  g_beforeLink = nullptr;
  g_beforeRename = nullptr;
}

}  // namespace brinvel::testing

namespace {

// Both names of open: the C library's own calls and Qt's take the second.
int Open(int (*next)(const char*, int, ...), const char* path, int flags, mode_t mode) {
  // Refused before calling through, so no file is made.
  if (g_refuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = next(path, flags, mode);
  // Only a successful create of a ".saving" name fires the hook, so the temporary exists while the
  // hook runs.
  if (fd >= 0 && (flags & O_CREAT) != 0 && IsTemporary(path)) RunOnce(g_afterCreate);
  return fd;
}

// Reads the variadic mode only when the flags say the caller passed one. Otherwise 0 is given.
mode_t ModeArgument(int flags, va_list args) { return NeedsMode(flags) ? va_arg(args, mode_t) : 0; }

}  // namespace

// Seen by the shared libraries as well (Qt's file classes among them), which
// take these calls from the C library otherwise.
#define INTERPOSED extern "C" __attribute__((visibility("default")))

INTERPOSED int open(const char* path, int flags, ...) {
  // Static, so the lookup is done once, on the first call.
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  return Open(next, path, flags, mode);
}

INTERPOSED int open64(const char* path, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  return Open(next, path, flags, mode);
}

INTERPOSED int flock(int fd, int operation) noexcept {
  static const auto next = Next<int (*)(int, int)>("flock");
  // Each enumerator returns from the switch. The call after it is reached only for a value outside
  // the enum.
  switch (g_locks.load()) {
    case brinvel::testing::Locks::kLocal: return next(fd, operation);
    case brinvel::testing::Locks::kLockNothing: return 0;
    case brinvel::testing::Locks::kNone: errno = ENOLCK; return -1;
  }
  return next(fd, operation);
}

INTERPOSED int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  // Tested on the destination: the link gives the file its ".saving" name.
  if (IsTemporary(to)) RunOnce(g_beforeLink);
  return next(fromFolder, from, toFolder, to, flags);
}

INTERPOSED int rename(const char* from, const char* to) noexcept {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  // Tested on the source: the temporary is renamed onto the saved name.
  if (IsTemporary(from)) RunOnce(g_beforeRename);
  return next(from, to);
}
