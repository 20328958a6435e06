#include "core/fs/atomic_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/unprivileged.h"
#endif

namespace tabulon {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  auto file = dir / "out.txt";
  WriteBytes(file, "old content that is longer");
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(ReadBytes(file), "new");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The rename fails after the temporary file was written (the target is a
// folder); this also works for root, whom file modes do not stop.
TEST(AtomicFileTest, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempDir dir;
  auto target = dir / "target";
  std::filesystem::create_directory(target);
  WriteBytes(target / "inside", "old");
  Status s = WriteFileAtomically(target, "new");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("target"), std::string::npos);
  EXPECT_EQ(ReadBytes(target / "inside"), "old");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFileTest, MissingFolderFailsWithMessage) {
  TempDir dir;
  Status s = WriteFileAtomically(dir / "no/such/out.txt", "x");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message.find("out.txt"), std::string::npos);
}

}  // namespace
}  // namespace tabulon

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What each kind of target holds after a write, and what its folder holds: never
// a temporary file, never a regular file put in place of a link, device or FIFO.
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, EachKindOfTargetIsWrittenAsItShouldBe) {
  const std::string longName(255, 'n');
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir)> setup;  // makes dir/"t" (and more)
    bool succeeds;
    std::function<void(const fs::path& dir)> check;
    std::set<std::string> entries;
  };
  const Case cases[] = {
      {"regular file: replaced, its mode (and as root its owner) kept",
       [](const fs::path& d) {
         WriteBytes(d / "t", "old content, longer than the new");
         fs::permissions(d / "t", fs::perms(0640));
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown((d / "t").c_str(), test::kNobody, test::kNobody), 0);
         }
       },
       true,
       [](const fs::path& d) {
         EXPECT_EQ(ReadBytes(d / "t"), "new");
         EXPECT_EQ(fs::status(d / "t").permissions(), fs::perms(0640));
         struct stat st {};
         ASSERT_EQ(::stat((d / "t").c_str(), &st), 0);
         if (::geteuid() == 0) {
           EXPECT_EQ(st.st_uid, test::kNobody);
         }
       },
       {"t"}},
      {"missing: created", [](const fs::path&) {}, true,
       [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "t"), "new"); }, {"t"}},
      {"link to a file: the file is replaced, the link stays",
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         WriteBytes(d / "real" / "f", "old");
         fs::create_symlink("real/f", d / "t");
       },
       true,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "t"));
         EXPECT_EQ(ReadBytes(d / "real" / "f"), "new");
         EXPECT_EQ(Entries(d / "real"), std::set<std::string>{"f"});
       },
       {"real", "t"}},
      {"dangling link: its target is created",
       [](const fs::path& d) { fs::create_symlink("made", d / "t"); }, true,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "t"));
         EXPECT_EQ(ReadBytes(d / "made"), "new");
       },
       {"made", "t"}},
      {"folder: refused, untouched",
       [](const fs::path& d) {
         fs::create_directory(d / "t");
         WriteBytes(d / "t" / "inside", "old");
       },
       false,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_directory(d / "t"));
         EXPECT_EQ(Entries(d / "t"), std::set<std::string>{"inside"});
       },
       {"t"}},
      {"name of 255 bytes: replaced",
       [&](const fs::path& d) {
         WriteBytes(d / longName, "old");
         fs::create_symlink(longName, d / "t");
       },
       true, [&](const fs::path& d) { EXPECT_EQ(ReadBytes(d / longName), "new"); },
       {longName, "t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.setup(dir.path());
    Status s = WriteFileAtomically(dir / "t", "new");
    EXPECT_EQ(static_cast<bool>(s), c.succeeds) << s.message;
    c.check(dir.path());
    EXPECT_EQ(Entries(dir.path()), c.entries);
  }
}
#endif

#ifndef _WIN32
// Cache entries: private to the user, and not flushed (a lost one is made again).
TEST(AtomicFileTest, OptionsSetTheModeOfNewFilesOnly) {
  const struct {
    const char* what;
    unsigned existingMode;  // 0: no file before
    AtomicWriteOptions options;
    unsigned mode;
  } cases[] = {
      {"new file, mode asked", 0, {0600, false}, 0600},
      {"new file, mode asked, durable", 0, {0640, true}, 0640},
      {"existing file keeps its mode", 0644, {0600, false}, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path target = dir / "entry.png";
    if (c.existingMode != 0) {
      WriteBytes(target, "old");
      fs::permissions(target, fs::perms(c.existingMode));
    }
    const mode_t mask = ::umask(0002);  // on its own it would give 0664
    const Status written = WriteFileAtomically(target, "png bytes", c.options);
    ::umask(mask);
    ASSERT_TRUE(written) << written.message;
    EXPECT_EQ(ReadBytes(target), "png bytes");
    EXPECT_EQ(static_cast<unsigned>(fs::status(target).permissions()), c.mode);
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"entry.png"});
  }
}
#endif

// A temporary name longer than the target's would not fit.
TEST(AtomicFileTest, TargetNameOf255BytesIsCreatedAndReplaced) {
  TempDir dir;
  const fs::path target = dir / std::string(255, 'x');
  ASSERT_TRUE(WriteFileAtomically(target, "first"));
  ASSERT_TRUE(WriteFileAtomically(target, "second"));
  EXPECT_EQ(ReadBytes(target), "second");
  EXPECT_EQ(Entries(dir.path()).size(), 1u);
}

// A FIFO (and a link to one) is opened and written, not replaced.
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, FifoIsWrittenNotReplaced) {
  TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo", dir / "link");
  for (const char* name : {"fifo", "link"}) {
    SCOPED_TRACE(name);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteFileAtomically(dir / name, "through the pipe"));
    char buffer[64] = {};
    ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"fifo", "link"}));
  }
}
#endif

// A FIFO without a reader is refused at once, with a message naming it: the
// window must never hang in open(). tabulon-cli waits for the reader instead.
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, FifoWithoutReaderIsRefusedUnlessToldToWait) {
  TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(directTargetOpen(), DirectTargetOpen::NoWait);
  auto written = std::make_shared<std::promise<Status>>();
  std::future<Status> result = written->get_future();
  std::thread([written, fifo] { written->set_value(WriteFileAtomically(fifo, "nobody reads")); }).detach();
  const bool finished = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!finished) {
    // Let the stuck writer go before the folder does.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    result.wait();
    ::close(reader);
  }
  ASSERT_TRUE(finished) << "blocked opening a FIFO without a reader";
  const Status status = result.get();
  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find(fifo.string()), std::string::npos) << status.message;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

  // Told to wait, the writer meets a reader that comes later.
  SetDirectTargetOpen(DirectTargetOpen::Wait);
  std::thread writer([&] { EXPECT_TRUE(WriteFileAtomically(fifo, "for the late reader")); });
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);  // meets the writer
  std::string got;
  char buffer[64];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);
  writer.join();
  SetDirectTargetOpen(DirectTargetOpen::NoWait);
  EXPECT_EQ(got, "for the late reader");
}
#endif

// Staging files a killed writer left behind (named, not yet renamed) go when
// the folder is next written: only ours, only stale ones, only this user's.
TEST(AtomicFileTest, StaleTemporariesOfOursGoWhenTheFolderIsNextWritten) {
  TempDir dir;
  const auto aged = [](const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  };
#ifdef _WIN32
  constexpr bool kSixLetterNamesAreOurs = false;  // the Windows writer's names have 8
#else
  constexpr bool kSixLetterNamesAreOurs = true;   // mkostemp's
#endif
  const struct {
    const char* name;
    int ageSeconds;
    bool removed;
  } cases[] = {
      {".tbAbCdEf12", 120, true},
      {".tbXy1234", 120, kSixLetterNamesAreOurs},
      {".tbFresh123", 5, false},     // a writer may still be renaming it
      {".tbToolongname", 120, false},
      {".tbshort", 120, false},
      {".tb-bad-123", 120, false},
      {"notes.tbAbCdEf12", 120, false},
      {"Config.dat", 120, false},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / c.name, std::string(1000, 'x'));
    aged(dir / c.name, c.ageSeconds);
  }
  fs::create_directory(dir / ".tbFolder12");
#ifndef _WIN32
  // Old folders and links here: the Windows C run-time sets no folder's time, and
  // wine's drives make no reparse points.
  aged(dir / ".tbFolder12", 120);
  fs::create_symlink("Config.dat", dir / ".tbLinkLnk1");
  const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / ".tbLinkLnk1").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
#endif
  ASSERT_TRUE(WriteFileAtomically(dir / "CustomInfo.dat", "new"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!fs::exists(fs::symlink_status(dir / c.name)), c.removed);
  }
  EXPECT_TRUE(fs::is_directory(dir / ".tbFolder12"));
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(dir / ".tbLinkLnk1"));

  // Another user's staging file stays, whoever may delete it in this folder.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  fs::permissions(dir.path(), fs::perms(0777));
  WriteBytes(dir / ".tbRootsOwn", "root's");
  aged(dir / ".tbRootsOwn", 120);
  WriteBytes(dir / ".tbNobodys1", "nobody's");
  ASSERT_EQ(::chown((dir / ".tbNobodys1").c_str(), test::kNobody, test::kNobody), 0);
  aged(dir / ".tbNobodys1", 120);
  EXPECT_EQ(test::RunUnprivileged([&] { return WriteFileAtomically(dir / "Other.dat", "x") ? 0 : 1; }), 0);
  EXPECT_TRUE(fs::exists(dir / ".tbRootsOwn"));
  EXPECT_FALSE(fs::exists(dir / ".tbNobodys1"));
#endif
}

// A character device like /dev/null (made here, in the test's own folder).
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, CharacterDeviceIsWrittenNotReplaced) {
  TempDir dir;
  const fs::path device = dir / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    GTEST_SKIP() << "mknod needs root: " << ErrnoText(errno);
  int probe = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened here (nodev): " << ErrnoText(errno);
  ::close(probe);
  fs::create_symlink("null", dir / "link");
  ASSERT_TRUE(WriteFileAtomically(device, "discarded"));
  ASSERT_TRUE(WriteFileAtomically(dir / "link", "discarded"));
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"link", "null"}));
}
#endif

// A file the user may write in a folder the user may not: written in place.
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, WritableFileInReadOnlyFolderIsWrittenInPlace) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  const fs::path folder = dir / "ro";
  fs::create_directory(folder);
  WriteBytes(folder / "file", "old content, longer than the new");
  WriteBytes(folder / "locked", "keep");
  fs::permissions(folder / "file", fs::perms(0666));
  fs::permissions(folder / "locked", fs::perms(0644));
  fs::permissions(folder, fs::perms(0555));
  int result = test::RunUnprivileged([&] {
    if (!WriteFileAtomically(folder / "file", "new")) return 1;
    if (WriteFileAtomically(folder / "locked", "x")) return 2;  // not writable at all
    if (WriteFileAtomically(folder / "fresh", "x")) return 3;   // no room for new files
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(folder / "file"), "new");
  EXPECT_EQ(ReadBytes(folder / "locked"), "keep");
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"file", "locked"}));
}
#endif

// A writer killed half-way leaves the old file and nothing else.
#ifndef _WIN32
// Links, devices, FIFOs, file modes and killed writers: POSIX matters.
TEST(AtomicFileTest, KilledWriterLeavesNothingBehind) {
  TempDir dir;
  const fs::path target = dir / "Config.dat";
  WriteBytes(target, "old");
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PendingFile file(target);
    std::string chunk(1 << 20, 'x');
    if (!file.status() || ::write(file.fd(), chunk.data(), chunk.size()) < 0) ::_exit(1);
    char c = 'r';
    (void)::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"Config.dat"});
}
#endif

TEST(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  WriteBytes(dir / "secret", "x");
  fs::permissions(dir / "secret", fs::perms(0600));
  WriteBytes(dir / "open", "content");
  fs::permissions(dir / "open", fs::perms(0644));
  fs::create_directory(dir / "folder");

  ReadResult open = ReadWholeFile(dir / "open");
  ASSERT_TRUE(open);
  EXPECT_EQ(open.value(), "content");
  for (const char* name : {"missing", "missing/below"}) {
    ReadResult r = ReadWholeFile(dir / name);
    EXPECT_TRUE(r.missing()) << name;
    EXPECT_NE(r.error().message.find("missing"), std::string::npos);
  }
  ReadResult folder = ReadWholeFile(dir / "folder");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().code, ReadErrorCode::Unreadable);
#ifndef _WIN32
  // A FIFO without a writer is refused at once, never waited on.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ReadResult fifo = ReadWholeFile(dir / "fifo");
  ASSERT_FALSE(fifo);
  EXPECT_EQ(fifo.error().code, ReadErrorCode::Unreadable);
  int result = test::RunUnprivileged([&] {
    ReadResult r = ReadWholeFile(dir / "secret");
    return !r && r.error().code == ReadErrorCode::Unreadable && !r.error().message.empty() ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
#endif
}

}  // namespace
}  // namespace tabulon
