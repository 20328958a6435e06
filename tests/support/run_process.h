/*
 * Starts a program from an argument list and returns its exit status with what it wrote to
 * standard output and error. On Windows the arguments are quoted into one command line, the
 * program gets up to a minute, and its output goes to temporary files read after it ends.
 * Elsewhere the child writes into two pipes, which are drained together with poll before waitpid.
 * Lines and SplitTabs cut the collected text into lines and tab-separated fields.
 */
#pragma once
// Runs a program with an argument list (no shell) and collects what it printed.

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace tabulon::test {

struct ProcessResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

#ifdef _WIN32
// Arguments are UTF-8; each is quoted the way CommandLineToArgvW splits them.
inline std::wstring QuotedArgument(const std::string& arg) {
  std::wstring wide;
  if (!arg.empty()) {
    // The first call measures the UTF-16 length, and the second converts into the buffer sized
    // from it.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, arg.data(), static_cast<int>(arg.size()), nullptr, 0);
    wide.resize(static_cast<std::size_t>(n));
    ::MultiByteToWideChar(CP_UTF8, 0, arg.data(), static_cast<int>(arg.size()), wide.data(), n);
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : wide) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes matter only before a quote: there each is doubled and one more escapes the
    // quote, so a backslash then a quote becomes three backslashes and a quote. Anywhere else they
    // stay as they are.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled, since the closing quote follows them.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Output goes to files, read after the program ended: no pipe can fill up.
inline ProcessResult RunProcess(const std::vector<std::string>& args) {
  ProcessResult result;
  std::wstring line;
  for (const auto& a : args) line += (line.empty() ? L"" : L" ") + QuotedArgument(a);
  // The process id plus a call counter keeps the file names of different runs and calls apart.
  static int counter = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
      ("tabulon-run-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter));
  const std::filesystem::path outFile = base.wstring() + L".out", errFile = base.wstring() + L".err";
  // Inheritable, so the child's standard handles can be these files.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto open = [&](const std::filesystem::path& p) {
    return ::CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY, nullptr);
  };
  HANDLE out = open(outFile), err = open(errFile);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = out;
  start.hStdError = err;
  PROCESS_INFORMATION process{};
  // Wine now and then refuses a start while many programs start at once: try again.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    // line.data() gives the writable buffer that CreateProcessW needs for its command line.
    started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                               &process) != 0;
  }
  if (started) {
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    // A program still running after the wait leaves status at -1.
    if (::GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE)
      result.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    std::filesystem::remove(p, ec);
    // Text-mode output of the C run-time ends lines with CR LF.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    return plain;
  };
  result.out = slurp(outFile);
  result.err = slurp(errFile);
  return result;
}
#else
inline ProcessResult RunProcess(const std::vector<std::string>& args) {
  ProcessResult result;
  int out[2], err[2];
  // O_CLOEXEC keeps the pipe ends out of the exec'd program. The child's dup2 copies onto 1 and 2
  // lack that flag, so only those survive exec.
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // Both pipes are read in one loop, so a child filling one pipe cannot block while the other is
  // being read.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  std::array<char, 4096> buf;
  // Ends when both pipes reach end of file, or when poll fails or sees nothing for 60 seconds.
  while (open > 0 && ::poll(fds, 2, 60000) > 0) {
    for (int k = 0; k < 2; ++k) {
      // Closed pipes get fd -1, which poll ignores.
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      ssize_t n = ::read(fds[k].fd, buf.data(), buf.size());
      // A read of 0 (end of file) or an error closes that pipe.
      if (n > 0) {
        sinks[k]->append(buf.data(), static_cast<std::size_t>(n));
      } else {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) ::close(f.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives -1; a failed exec gives 127 from the child.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
#endif

// A program's output split into lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // getline drops each '\n'. A last line without a newline is still kept, and text ending in a
  // newline gives no empty last line.
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The tab-separated fields of one line; n tabs give n + 1 fields.
inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // "a\tb\t" gives "a", "b" and "".
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace tabulon::test
