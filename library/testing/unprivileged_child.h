// Test helper: runs checks in a forked child that holds no privileges, so
// that file permissions bind it as they bind an ordinary user. Root may write
// any file, and the suite runs as root in CI; a check of write protection
// made there in the test process itself would prove nothing.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace brinvel::testing {

// What a check in the child found wrong; it cannot use the test framework,
// whose records stay in the child's copy of the process.
class ChildChecks {
 public:
  void Expect(bool ok, const std::string& what) {
    if (!ok) failures_ += what + "\n";
  }
  const std::string& failures() const { return failures_; }

 private:
  std::string failures_;
};

struct UnprivilegedOutcome {
  enum Kind { kRan, kCannotDropPrivileges, kChildFailed } kind = kChildFailed;
  std::string failures;  // the child's report when it ran
  std::string detail;    // why it did not run
};

// The user and group of "nobody" on Linux systems.
constexpr uid_t kUnprivilegedId = 65534;

namespace unprivileged_detail {

// The exit code of a child that could not give up its privileges.
constexpr int kCannotDrop = 77;

// True when the process cannot open for writing a file that it made
// read-only: then permissions bind it.
inline bool PermissionsBind(const std::string& folder) {
  const std::string probe = folder + "/.permission-probe";
  const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
  if (made < 0) return false;
  ::close(made);
  const int again = ::open(probe.c_str(), O_WRONLY | O_CLOEXEC);
  const bool refused = again < 0 && errno == EACCES;
  if (again >= 0) ::close(again);
  ::unlink(probe.c_str());
  return refused;
}

inline void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace unprivileged_detail

// Runs check in a child process as an unprivileged user (nobody, when the
// test runs as root) with folder made that user's own, and returns what the
// check reported. kCannotDropPrivileges only where the system refuses the
// change of user, or the child can still write a read-only file.
inline UnprivilegedOutcome RunUnprivileged(const std::string& folder,
                                           const std::function<std::string()>& check) {
  namespace d = unprivileged_detail;
  UnprivilegedOutcome outcome;
  if (::geteuid() == 0 && ::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
    outcome.detail = "cannot hand the test folder to the unprivileged user";
    return outcome;
  }
  int report[2];
  if (::pipe(report) != 0) {
    outcome.detail = "no pipe";
    return outcome;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    outcome.detail = "no fork";
    return outcome;
  }
  if (child == 0) {
    ::close(report[0]);
    if (::geteuid() == 0) {
      // Groups first: once the user id changes, they can no longer be dropped.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
          ::setuid(kUnprivilegedId) != 0 || ::setuid(0) == 0) {
        ::_exit(d::kCannotDrop);
      }
    }
    if (!d::PermissionsBind(folder)) ::_exit(d::kCannotDrop);
    d::WriteAll(report[1], check());
    ::close(report[1]);
    ::_exit(0);
  }
  ::close(report[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(report[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.failures.append(buffer, size_t(n));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.kind = UnprivilegedOutcome::kRan;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == d::kCannotDrop) {
    outcome.kind = UnprivilegedOutcome::kCannotDropPrivileges;
    outcome.detail = "this system does not let the test give up its privileges";
  } else {
    outcome.detail = "the child ended with status " + std::to_string(status);
  }
  return outcome;
}

}  // namespace brinvel::testing
