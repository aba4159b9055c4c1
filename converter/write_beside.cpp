// Writing a whole file beside it, and clearing what killed writes left there.
#include "write_beside.h"

#include <QFile>
#include <QSaveFile>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace brinvel {
namespace {

// The fresh file's name where it must have one, as the writer makes it: the
// file's name, a dot and six letters.
constexpr size_t kStrayLetters = 6;
// How long after it was last written such a file counts as left by a killed
// write: a day and a half, long past any write in progress, as the library's
// saves judge their temporaries.
constexpr time_t kStrayAge = 36 * 60 * 60;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True when entry is a fresh file's name of the file called name.
bool IsFreshFileOf(const std::string& entry, const std::string& name) {
  if (entry.size() != name.size() + 1 + kStrayLetters || !entry.starts_with(name) ||
      entry[name.size()] != '.') {
    return false;
  }
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1, entry.end(),
                     IsAsciiLetter);
}

// Removes, beside the file that path leads to, the user's own regular files
// under its fresh files' names that were last written more than kStrayAge
// ago. Judged by lstat alone, never opened nor followed; a younger one may
// be a write in progress and is kept.
void RemoveStrays(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return;
  const std::string file(resolved);
  std::free(resolved);
  const size_t slash = file.find_last_of('/');
  const std::string folder = file.substr(0, slash + 1);
  const std::string name = file.substr(slash + 1);
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsFreshFileOf(entry->d_name, name)) continue;
    const std::string stray = folder + entry->d_name;
    struct stat st;
    if (::lstat(stray.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        now - st.st_mtime > kStrayAge) {
      ::unlink(stray.c_str());
    }
  }
  ::closedir(entries);
}

}  // namespace

Beside WriteBeside(int fd, const std::string& path, const std::string& content) {
  RemoveStrays(path);
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
    return Beside::kNotPossible;
  }
  // Through a link, the file it leads to is replaced and the link kept. Not
  // committed, the fresh file is discarded when this object goes.
  QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  // Writing over the file where no fresh one can be made is the write in
  // place, which can give the old content back.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Beside::kNotPossible;
  // The fresh file takes the file's group, then its mode (a change of group
  // may clear the set-id bits).
  const int fresh = file.handle();
  struct stat made;
  if (::fstat(fresh, &made) != 0 ||
      (made.st_gid != st.st_gid && ::fchown(fresh, static_cast<uid_t>(-1), st.st_gid) != 0) ||
      ::fchmod(fresh, st.st_mode & 07777) != 0) {
    return Beside::kNotPossible;
  }
  // Checked here, as the commit itself would still give the name to a file
  // that a write left short (past a file size limit) or whose sync failed.
  const auto size = static_cast<qint64>(content.size());
  if (file.write(content.data(), size) != size || ::fsync(fresh) != 0) return Beside::kFailed;
  return file.commit() ? Beside::kWritten : Beside::kNotPossible;
}

}  // namespace brinvel
