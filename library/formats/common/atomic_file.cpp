// Writing a file through a temporary of its own beside it and an atomic rename.
#include "formats/common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace brinvel {
namespace {

// Large enough that stream blocks go out in few system calls.
constexpr size_t kBufferSize = size_t(1) << 20;
// The longest file name that common file systems take.
constexpr size_t kMaxFileName = 255;
// Ends every temporary's name: "." + the target's name + "." + a part of
// its own + this.
constexpr char kTemporarySuffix[] = ".saving";
constexpr size_t kSuffixLength = sizeof kTemporarySuffix - 1;
// The part that makes a temporary's name its own: 12 letters and digits
// drawn at random, 71 bits.
constexpr size_t kUniqueLength = 12;
constexpr char kUniqueAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint64_t kAlphabetSize = sizeof kUniqueAlphabet - 1;
// Hex digits of the hash that stands for the end of a name too long to keep.
constexpr size_t kHashDigits = 16;
// Fresh names tried before the folder counts as refusing a temporary.
constexpr int kNameAttempts = 64;
// Links followed from a target before the chain counts as a loop: as many as
// the kernel follows in one path.
constexpr int kMaxLinkHops = 40;
// A replaced file's temporary is its user's alone until it gets the file's
// permissions, just before its rename.
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
// How long after it was last written a temporary of the target counts as
// what a killed save left: a day and a half, long past any save in
// progress on this machine or another, as mail folders judge theirs.
constexpr time_t kLeftoverAge = 36 * 60 * 60;
// Where an unnamed file is found by the name that links it into a folder.
constexpr char kOwnDescriptors[] = "/proc/self/fd";

// The target's folder with its trailing '/', or "" for the working folder.
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder as a path that open() takes.
const char* FolderPath(const std::string& prefix) { return prefix.empty() ? "." : prefix.c_str(); }

// 64-bit FNV-1a.
uint64_t NameHash(const std::string& name) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

// The start of every temporary's name of the target called name: "." and
// the name, or, for a name too long to take the rest, its start and a hash
// of all of it.
std::string TemporaryStem(const std::string& name) {
  const size_t rest = 1 + kUniqueLength + kSuffixLength;
  if (1 + name.size() + rest <= kMaxFileName) return "." + name;
  char hash[kHashDigits + 1];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(name)));
  return "." + name.substr(0, kMaxFileName - rest - 2 - kHashDigits) + "-" + hash;
}

// A fresh random part of a temporary's name. Without random bytes from the
// kernel, the time, the process and a count stand in: names still differ
// between saves, and O_EXCL keeps each save's file its own.
std::string UniquePart() {
  static std::atomic<uint64_t> count{0};
  uint64_t bits[2];
  if (::getrandom(bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits)) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    bits[0] = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    bits[1] = (uint64_t(::getpid()) << 20) ^ count.fetch_add(1);
  }
  std::string part;
  for (size_t i = 0; i < kUniqueLength; ++i) {
    uint64_t& word = bits[i % 2];
    part += kUniqueAlphabet[word % kAlphabetSize];
    word /= kAlphabetSize;
  }
  return part;
}

// Makes a temporary of the target whose stem is given under a fresh name in
// its folder: make acts on the name, and fails with EEXIST where the name is
// taken, when another is tried. The name made, or "" where the folder
// refuses.
template <typename Make>
std::string AtFreshName(const std::string& folder, const std::string& stem, Make make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = folder + stem + "." + UniquePart() + kTemporarySuffix;
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// True when entry is the name of a temporary of the target whose stem is
// given: of this version, or the one fixed name of an earlier version.
bool IsTemporaryOf(const std::string& entry, const std::string& stem) {
  if (!entry.starts_with(stem) || !entry.ends_with(kTemporarySuffix)) return false;
  const size_t middle = entry.size() - stem.size() - kSuffixLength;
  return middle == 0 || (middle == 1 + kUniqueLength && entry[stem.size()] == '.');
}

// Removes what saves of the target that were killed left in its folder: the
// regular files at its temporaries' names last written more than
// kLeftoverAge ago. Judged by lstat alone, never opened nor followed, and
// without a lock, which not every file system keeps across machines. A
// younger one may be a save in progress, here or on another machine: it is
// kept, as is one the folder does not let this user remove. Neither stands
// in a save's way, for every save makes a name of its own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& stem) {
  DIR* entries = ::opendir(FolderPath(folder));
  if (entries == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    const bool regular = entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN;
    if (!regular || !IsTemporaryOf(entry->d_name, stem)) continue;
    const std::string path = folder + entry->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        now - st.st_mtime > kLeftoverAge) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(entries);
}

// A file in the folder without a name, which no other save can find, open
// or remove; it vanishes with its save unless linked in. -1 where the file
// system has no such files, or no way to link one in.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  if (::access(kOwnDescriptors, X_OK) != 0) return -1;
  return ::open(FolderPath(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// What a link holds; false when it cannot be read.
bool ReadLink(const std::string& path, std::string& contents) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (size_t(n) < buffer.size()) {
      contents.assign(buffer.data(), size_t(n));
      return !contents.empty();
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Follows the links at the end of path to the name they lead to, which need
// not exist: saving writes the file that a link names, as writing through
// the link would, and leaves the link in place whether that file exists or
// not. A relative link counts from the folder that holds it.
Status FollowLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return {};
    std::string contents;
    if (hops == kMaxLinkHops || !ReadLink(path, contents)) {
      return Refused(Refusal::kCannotCreateTarget);
    }
    path = contents[0] == '/' ? contents : FolderPrefix(path) + contents;
  }
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Discard(); }

Status AtomicFile::Create() {
  if (target_.empty()) return Refused(Refusal::kEmptyPath);
  if (fd_ >= 0) return Refused(Refusal::kCannotCreateTarget);
  if (Status followed = FollowLinks(target_); !followed) return followed;
  // The rename replaces whatever the name holds, and needs only a writable
  // folder: it may replace only what the caller could rewrite in place, a
  // regular file that it may write.
  struct stat existing;
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return Refused(Refusal::kCannotCreateTarget);
  if (exists && (!S_ISREG(existing.st_mode) ||
                 ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
    return Refused(Refusal::kTargetNotReplaceable);
  }
  folder_ = FolderPrefix(target_);
  stem_ = TemporaryStem(target_.substr(folder_.size()));
  RemoveStaleTemporaries(folder_, stem_);
  // A replaced file keeps its permissions, as when it is rewritten in place;
  // its temporary starts as its user's alone. A new file gets those of a
  // plain new file, 0666 less the umask.
  const mode_t mode = exists ? kOwnerReadWrite : 0666;
  temporary_.clear();
  fd_ = OpenUnnamed(folder_, mode);
  if (fd_ < 0) {
    // O_EXCL and O_NOFOLLOW: the bytes never go through a link or into a
    // FIFO found at the name.
    temporary_ = AtFreshName(folder_, stem_, [&](const std::string& name) {
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      return fd_ >= 0;
    });
  }
  struct stat created;
  if (fd_ < 0 || ::fstat(fd_, &created) != 0) {
    Discard();
    return Refused(Refusal::kCannotCreateTarget);
  }
  // A replaced file keeps its owner and group where the caller may give
  // them, as when it is rewritten in place.
  if (exists && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
      ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    (void)::fchown(fd_, uid_t(-1), existing.st_gid);
  }
  createdMode_ = created.st_mode & 07777;
  finalMode_ = exists ? existing.st_mode & 07777 : createdMode_;
  buffer_.reset(new unsigned char[kBufferSize]);
  used_ = 0;
  failed_ = false;
  return {};
}

bool AtomicFile::WriteAll(const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool AtomicFile::Flush() {
  if (failed_ || fd_ < 0) return false;
  if (used_ > 0 && !WriteAll(buffer_.get(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

void AtomicFile::Write(const void* data, size_t size) {
  if (failed_ || fd_ < 0 || size == 0) return;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size >= kBufferSize) {
    // Large blocks go straight to the file after what is buffered.
    if (Flush() && !WriteAll(bytes, size)) failed_ = true;
    return;
  }
  if (kBufferSize - used_ < size && !Flush()) return;
  std::memcpy(buffer_.get() + used_, bytes, size);
  used_ += size;
}

unsigned char* AtomicFile::Reserve(size_t size) {
  // On failure the bytes still land in the buffer and are dropped later.
  if (kBufferSize - used_ < size) {
    if (!Flush()) used_ = 0;
  }
  return buffer_.get() + used_;
}

bool AtomicFile::LinkIn() {
  const std::string self = std::string(kOwnDescriptors) + "/" + std::to_string(fd_);
  temporary_ = AtFreshName(folder_, stem_, [&](const std::string& name) {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
  return !temporary_.empty();
}

Status AtomicFile::Commit() {
  if (fd_ < 0) return Refused(Refusal::kWriteFailed);
  bool written = Flush();
  // After the last write, which would clear a set-user or set-group bit.
  if (finalMode_ != createdMode_) (void)::fchmod(fd_, finalMode_);
  written = written && ::fsync(fd_) == 0;
  if (!written) {
    Discard();
    return Refused(Refusal::kWriteFailed);
  }
  // An unnamed file gets a fresh name for the rename, which it reaches
  // through its descriptor.
  const bool named = !temporary_.empty() || LinkIn();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed) {
    Discard();
    return Refused(Refusal::kWriteFailed);
  }
  if (!named || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Discard();
    return Refused(Refusal::kCannotReplaceTarget);
  }
  temporary_.clear();
  // The rename itself lasts once the folder is synced; a folder that cannot
  // be synced does not undo a complete save.
  const int folder = ::open(FolderPath(folder_), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return {};
}

void AtomicFile::Discard() {
  // An unnamed temporary goes by itself with its descriptor.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace brinvel
