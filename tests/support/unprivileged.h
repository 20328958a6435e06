#pragma once
// Runs a check as a user whom file modes stop: the tests run as root in CI, and
// root reads and writes whatever the modes say.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tabulon::test {

constexpr uid_t kNobody = 65534;

// Runs fn in a child process, as uid and gid 65534 without supplementary groups
// when this process is root (as setpriv --reuid=65534 --regid=65534
// --clear-groups does). Returns fn's result, or -1 when the child did not get
// that far. Folders fn uses must be open to that user.
inline int RunUnprivileged(const std::function<int()>& fn) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(125);
    ::_exit(fn());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 125) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tabulon::test
