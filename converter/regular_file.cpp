// Opening files by name as regular files only, without waiting, and writing
// them whole.
#include "regular_file.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "rewrite_in_place.h"

namespace brinvel {
namespace {

// Opens without waiting: opening a pipe would otherwise wait for its other
// end before it could be refused. The descriptor is checked to be a regular
// file and then made blocking again for ordinary reads and writes.
int OpenRegular(const std::string& path, int access) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

FILE* Stream(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) ::close(fd);
  return f;
}

// How a write beside the file ended.
enum class Beside { kWritten, kFailed, kNotPossible };

// Writes the new content to a fresh file in the folder of the open file and
// gives it the file's name, so that the old content stays whole until the
// new one is complete. The fresh file has no name until then where the
// system allows it, so that not even an end of the program meanwhile leaves
// it behind. Not possible, and left to a write in place, where the folder
// takes no new file, or where the file has other names or another owner,
// which a new file under its name would not keep.
Beside WriteBeside(int fd, const std::string& path, const std::string& content) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
    return Beside::kNotPossible;
  }
  // Through a link, the file it leads to is replaced and the link kept. Not
  // committed, the fresh file is discarded when this object goes.
  QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  // Writing over the file where no fresh one can be made is the write in
  // place below, which can give the old content back.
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

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FILE* OpenRegularFileForReading(const std::string& path) {
  // Looked at before it is opened: opening a device may itself act on it.
  if (!IsRegularFile(path)) return nullptr;
  return Stream(OpenRegular(path, O_RDONLY), "rb");
}

WriteResult WriteRegularFile(const std::string& path, const std::string& content) {
  struct stat st;
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return WriteResult::kNotWritten;
  // Opened for writing first, whatever way it is then written: a file the
  // user may not write (read-only, immutable) is refused as before. Read as
  // well where the user may, so that a write in place can put the old
  // content back.
  int fd = OpenRegular(path, O_RDWR | O_CREAT);
  if (fd < 0) fd = OpenRegular(path, O_WRONLY | O_CREAT);
  if (fd < 0) return WriteResult::kNotWritten;
  WriteResult result = WriteResult::kNotWritten;
  switch (WriteBeside(fd, path, content)) {
    case Beside::kWritten:
      result = WriteResult::kWritten;
      break;
    case Beside::kFailed:
      break;
    case Beside::kNotPossible:
      result = RewriteInPlace(fd, content);
      break;
  }
  ::close(fd);
  // A file that was not there before is not left behind, empty or half
  // written (nor a link that led nowhere removed); it held nothing to lose.
  struct stat made;
  if (result != WriteResult::kWritten && !existed) {
    if (::lstat(path.c_str(), &made) == 0 && S_ISREG(made.st_mode)) ::unlink(path.c_str());
    result = WriteResult::kNotWritten;
  }
  return result;
}

}  // namespace brinvel
