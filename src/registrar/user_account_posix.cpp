/*
 * Gets the current user's home folder from the password database, only when absolute, and tests
 * files for execute permission.
 */
#include <pwd.h>
#include <unistd.h>

#include "registrar/user_account.h"

namespace tabulon::registrar {

std::filesystem::path AccountHomeFolder() {
  const passwd* pw = ::getpwuid(::getuid());
  if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

bool IsExecutableFile(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

}  // namespace tabulon::registrar
