// Runs the real ambrel with HOME and the XDG folders in a temporary folder,
// then reads its entries back the way each file manager does and starts them
// against a stand-in program that records its arguments.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "registrar/folder_action.h"
#include "registrar/uca_document.h"
#include "registrar/system_uca_fixture.h"
#include "support/temp_dir.h"

namespace tabulon::registrar {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Outcome of one RunProgram call: status stays -1 unless the child exited normally, and 126 or 127
// mean the child failed before or at execve; out and err hold the bytes it wrote to stdout and
// stderr.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Starts argv[0] with exactly env as its environment, in cwd, and waits.
RunResult RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const fs::path& cwd, const fs::path& scratch) {
  // Output goes through files in scratch, not pipes, so a child that writes a lot cannot block on
  // a full pipe while the parent sits in waitpid.
  const fs::path out_file = scratch / ".run-out";
  const fs::path err_file = scratch / ".run-err";
  std::vector<std::string> env_text;
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  // The C arrays point into argv and env_text, which must outlive the execve; both are built
  // before fork, so the child allocates nothing before it execs.
  std::vector<char*> cargv, cenv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  for (const auto& e : env_text) cenv.push_back(const_cast<char*>(e.c_str()));
  cenv.push_back(nullptr);
  // execve does no PATH search, so argv[0] must be a path to the program, not a bare name.
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Any failure to redirect or to change folder ends the child with 126 before the program
    // starts, so a test never runs the program in the wrong place.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(cwd.c_str()) != 0)
      ::_exit(126);
    ::execve(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  RunResult result;
  int status = 0;
  // A child killed by a signal, or a failed wait, leaves status at -1, which no test expects.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  result.out = ReadBytes(out_file);
  result.err = ReadBytes(err_file);
  // The capture files are removed after each run, so later emptiness checks on the test folders
  // never see them.
  fs::remove(out_file);
  fs::remove(err_file);
  return result;
}

// Splits bytes made of NUL-terminated items, such as the record of arguments. Two arguments "a"
// and "b" arrive as "a\0b\0" and give {"a", "b"}.
std::vector<std::string> SplitNul(const std::string& bytes) {
  std::vector<std::string> items;
  std::string item;
  for (char c : bytes) {
    if (c == '\0') {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  // Trailing bytes without their NUL are kept but marked, so a cut-off record can never compare
  // equal to the expected arguments.
  if (!item.empty()) items.push_back(item + "<no NUL>");
  return items;
}

// A home of its own: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and an empty
// XDG_CONFIG_DIRS, all inside one temporary folder.
class AmbrelTest : public ::testing::Test {
 protected:
  // All of these lie in the one TempDir, so each test starts from empty folders and leaves nothing
  // behind.
  fs::path Home() const { return dir_ / "home"; }
  fs::path DataHome() const { return dir_ / "data"; }
  fs::path ConfigHome() const { return dir_ / "config"; }
  fs::path SystemConfig() const { return dir_ / "etc-xdg"; }
  fs::path Record() const { return dir_ / "record"; }

  // The four environment folders exist before any run. Record() is not created; only a run of the
  // recording program writes it.
  void SetUp() override {
    for (const fs::path& p : {Home(), DataHome(), ConfigHome(), SystemConfig()})
      fs::create_directories(p);
  }

  // This map is the child's whole environment: nothing from the test's own environment leaks in.
  // TABULON_RECORD_ARGS carries Record(), the file that TakeRecord reads back.
  std::map<std::string, std::string> Env() const {
    return {{"HOME", Home().string()},
            {"XDG_DATA_HOME", DataHome().string()},
            {"XDG_CONFIG_HOME", ConfigHome().string()},
            {"XDG_CONFIG_DIRS", SystemConfig().string()},
            {"PATH", "/usr/bin:/bin"},
            {"TABULON_RECORD_ARGS", Record().string()}};
  }

  // cwd defaults to the temporary folder itself, which also takes the capture files, so DataHome
  // and ConfigHome hold only what ambrel writes.
  RunResult Ambrel(const std::vector<std::string>& args, const fs::path& cwd = {}) const {
    std::vector<std::string> argv{AMBREL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Env(), cwd.empty() ? dir_.path() : cwd, dir_.path());
  }

  fs::path Script(const char* manager) const {
    const std::string caption(kCaption);
    // Nautilus scripts live under the data home, Caja scripts under the config home; both use
    // kCaption as the file name.
    return std::string(manager) == "nautilus" ? DataHome() / "nautilus" / "scripts" / caption
                                              : ConfigHome() / "caja" / "scripts" / caption;
  }
  // KDE entries are written to two folders, the current kio one and the older kservices5 one,
  // under the same file name.
  fs::path ServiceMenu() const { return DataHome() / "kio" / "servicemenus" / "tabulon-scan-folder.desktop"; }
  fs::path LegacyServiceMenu() const {
    return DataHome() / "kservices5" / "ServiceMenus" / "tabulon-scan-folder.desktop";
  }
  fs::path NemoAction() const { return DataHome() / "nemo" / "actions" / "tabulon-scan-folder.nemo_action"; }
  fs::path Uca() const { return ConfigHome() / "Thunar" / "uca.xml"; }
  // The five files ambrel owns whole. uca.xml is left out because it is a shared list that ambrel
  // edits in place.
  std::vector<fs::path> OwnFiles() const {
    return {Script("nautilus"), Script("caja"), ServiceMenu(), LegacyServiceMenu(), NemoAction()};
  }

  // The stand-in program placed at path.
  void InstallStandIn(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    // Overwrites so that one test can install the program more than once at the same path.
    fs::copy_file(RECORD_ARGS_BIN, path, fs::copy_options::overwrite_existing);
    // owner_all (0700), group_exec (010) and others_exec (001) add up to mode 0711.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  // Arguments the stand-in recorded since the last call.
  std::vector<std::string> TakeRecord() const {
    // Removing the record afterwards means the next TakeRecord sees only arguments from later
    // runs.
    std::vector<std::string> args = SplitNul(ReadBytes(Record()));
    fs::remove(Record());
    return args;
  }

  int CountOurThunarActions() const {
    UcaLayout layout;
    // A uca.xml that cannot be parsed fails the test here, but the count is still returned.
    EXPECT_TRUE(ScanUcaDocument(ReadBytes(Uca()), layout));
    int n = 0;
    // Each comparison adds 1 or 0, so two copies of our action after a repeated AddReg would give
    // 2.
    for (const auto& a : layout.actions) n += a.unique_id == kActionId;
    return n;
  }

  TempDir dir_;
};

// A Thunar list holding another program's action; the tests compare against these exact bytes to
// prove ambrel keeps foreign entries as they were.
const char kForeignUca[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
    "\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
    "\t<unique-id>1234567890123456-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n\t<directories/>\n</action>\n</actions>\n";

TEST_F(AmbrelTest, AddTwiceThenRemoveLeavesOnlyWhatWasThere) {
  fs::create_directories(Uca().parent_path());
  WriteBytes(Uca(), kForeignUca);
  const fs::path program = dir_ / "opt" / "tabulon";
  InstallStandIn(program);

  // Two rounds: a second AddReg must leave one copy of each entry, not two.
  for (int round = 0; round < 2; ++round) {
    RunResult add = Ambrel({"AddReg-" + program.string()});
    EXPECT_EQ(add.status, 0);
    EXPECT_EQ(add.out, "");
    EXPECT_EQ(add.err, "");
  }
  for (const fs::path& file : OwnFiles()) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::is_regular_file(file));
  }
  // Scripts and KDE menus must be executable with mode 0755; the Nemo action is not held to a
  // mode.
  for (const fs::path& file : {Script("nautilus"), Script("caja"), ServiceMenu(), LegacyServiceMenu()}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  }
  EXPECT_EQ(CountOurThunarActions(), 1);
  EXPECT_NE(ReadBytes(Uca()).find("Open Terminal Here"), std::string::npos);

  RunResult del = Ambrel({"DelReg"});
  EXPECT_EQ(del.status, 0);
  EXPECT_EQ(del.out, "");
  for (const fs::path& file : OwnFiles()) EXPECT_FALSE(fs::exists(file)) << file;
  // After DelReg, uca.xml is byte for byte the list that was there before AddReg.
  EXPECT_EQ(ReadBytes(Uca()), kForeignUca);

  // A DelReg with nothing to remove still exits 0 and only reports it on stdout.
  RunResult again = Ambrel({"DelReg"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "Key not found.\n");
  EXPECT_EQ(ReadBytes(Uca()), kForeignUca);
}

TEST_F(AmbrelTest, ActionWordsInAnyCaseAndEverythingElseChangesNothing) {
  const fs::path program = dir_ / "opt" / "tabulon";
  InstallStandIn(program);
  // Words that merely resemble the actions (no dash, a suffix, a leading dash or space, other
  // words, an empty argument, no argument at all) exit 0, print nothing and write nothing.
  for (const char* other : {"", "Add", "AddRegX-/x", "-AddReg-/x", " AddReg-/x", "Remove", "DelRegs"}) {
    SCOPED_TRACE(other);
    RunResult r = other[0] ? Ambrel({other}) : Ambrel({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // This holds only because SetUp made these folders empty and RunProgram keeps its capture
    // files outside them.
    EXPECT_TRUE(fs::is_empty(DataHome()));
    EXPECT_TRUE(fs::is_empty(ConfigHome()));
  }
  for (const char* word : {"addreg-", "ADDREG-", "AdDrEg-"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Ambrel({word + program.string()}).status, 0);
    for (const fs::path& file : OwnFiles()) EXPECT_TRUE(fs::exists(file)) << file;
    // The removal word is matched in any case, and a dash with text after it does not stop it from
    // working.
    for (const char* del : {"delreg", "DELREG", "dElReG-/ignored"}) {
      SCOPED_TRACE(del);
      RunResult r = Ambrel({del});
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "");
      for (const fs::path& file : OwnFiles()) EXPECT_FALSE(fs::exists(file)) << file;
      // Re-adds after each removal, so the next spelling of DelReg has entries to remove.
      EXPECT_EQ(Ambrel({word + program.string()}).status, 0);
    }
    // Clears everything before the next spelling of AddReg is tried.
    Ambrel({"DelReg"});
  }
}

// "AddReg" with no path after it would give entries that start nothing, and
// "%" makes GLib drop the entry silently: both are refused and write nothing.
TEST_F(AmbrelTest, UnusableProgramPathsAreRefused) {
  fs::create_directories(Uca().parent_path());
  WriteBytes(Uca(), kForeignUca);
  // Cases: no dash, an empty path, a "%" in the path, a line feed in the path, and a folder name
  // made of raw high bytes. Each is refused on stderr while the exit status stays 0.
  for (std::string arg : {std::string("AddReg"), std::string("AddReg-"),
                          "AddReg-" + (dir_ / "100% sure" / "tabulon").string(),
                          "AddReg-" + (dir_ / "line\nbreak" / "tabulon").string(),
                          "AddReg-" + (dir_ / "gbk\xb9\xa4\xbe\xdf" / "tabulon").string()}) {
    SCOPED_TRACE(arg);
    RunResult r = Ambrel({arg});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
    for (const fs::path& file : OwnFiles()) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(ReadBytes(Uca()), kForeignUca);
  }
}

TEST_F(AmbrelTest, RelativeProgramPathIsMadeAbsolute) {
  InstallStandIn(dir_ / "opt" / "bin" / "tabulon");
  // The relative path is resolved against the working folder dir_/opt.
  EXPECT_EQ(Ambrel({"AddReg-bin/tabulon"}, dir_ / "opt").err, "");
  const std::string script = ReadBytes(Script("nautilus"));
  std::string quoted = "'";
  quoted += (dir_ / "opt" / "bin" / "tabulon").string();
  quoted += "'";
  // The script must hold the absolute path in single quotes, not the relative one given on the
  // command line.
  EXPECT_NE(script.find(quoted), std::string::npos)
      << script;
}

TEST_F(AmbrelTest, LinkedThunarListStaysALink) {
  const fs::path kept = dir_ / "dotfiles" / "uca.xml";
  fs::create_directories(kept.parent_path());
  fs::create_directories(Uca().parent_path());
  WriteBytes(kept, kForeignUca);
  // uca.xml is a symbolic link to a file kept elsewhere.
  fs::create_symlink(kept, Uca());
  InstallStandIn(dir_ / "opt" / "tabulon");
  Ambrel({"AddReg-" + (dir_ / "opt" / "tabulon").string()});
  // Both edits go through the link: it stays a link, and the file it points to ends up holding the
  // original bytes again.
  EXPECT_TRUE(fs::is_symlink(Uca()));
  EXPECT_EQ(CountOurThunarActions(), 1);
  Ambrel({"DelReg"});
  EXPECT_TRUE(fs::is_symlink(Uca()));
  EXPECT_EQ(ReadBytes(kept), kForeignUca);
}

using test::kSystemUca;

// A user without a uca.xml: Thunar shows the system's list. AddReg starts the
// user's list from it, and DelReg takes away the file it made, so Thunar shows
// the system's list again.
TEST_F(AmbrelTest, ThunarStartsFromTheSystemListWhenTheUserHasNone) {
  InstallStandIn(dir_ / "opt" / "tabulon");
  const std::string add = "AddReg-" + (dir_ / "opt" / "tabulon").string();
  const fs::path system = SystemConfig() / "Thunar" / "uca.xml";
  // One round per system list: a typical one, one whose actions carry unique ids, and none at all.
  struct Case {
    const char* name;
    const char* system;  // nullptr: none
    const char* shown;   // a text of the system's action
  };
  for (const Case& c : {Case{"debian", kSystemUca, "Open Terminal Here"},
                        Case{"with ids", kForeignUca, "1234567890123456-1"}, Case{"none", nullptr, nullptr}}) {
    SCOPED_TRACE(c.name);
    // Cleared each round, so the "none" case really has no system list.
    fs::remove_all(system.parent_path());
    if (c.system) {
      fs::create_directories(system.parent_path());
      WriteBytes(system, c.system);
    }
    EXPECT_EQ(Ambrel({add}).err, "");
    EXPECT_EQ(CountOurThunarActions(), 1);
    if (c.shown) {
      EXPECT_NE(ReadBytes(Uca()).find(c.shown), std::string::npos) << ReadBytes(Uca());
    }
    EXPECT_EQ(Ambrel({"DelReg"}).out, "");
    // DelReg removes both the uca.xml and the Thunar folder that AddReg created for the user.
    EXPECT_FALSE(fs::exists(Uca()));
    EXPECT_FALSE(fs::exists(Uca().parent_path()));
    if (c.system) {
      EXPECT_EQ(ReadBytes(system), c.system);
    }
  }

  // A list the user changed after AddReg is theirs: only our action goes.
  fs::create_directories(system.parent_path());
  WriteBytes(system, kSystemUca);
  Ambrel({add});
  std::string changed;
  // Stands for the user editing the list: a second action, mine-1, is added next to ours.
  ASSERT_TRUE(PutUcaAction(ReadBytes(Uca()), "mine-1", "<action><unique-id>mine-1</unique-id></action>", changed));
  WriteBytes(Uca(), changed);
  Ambrel({"DelReg"});
  std::string expected;
  // Expected result: the system list plus mine-1, built with the same function, so only ours is
  // taken out.
  ASSERT_TRUE(PutUcaAction(kSystemUca, "mine-1", "<action><unique-id>mine-1</unique-id></action>", expected));
  EXPECT_EQ(ReadBytes(Uca()), expected);
}

// Folders AddReg made for file managers the user never ran go with DelReg;
// folders that were there before, or that now hold something else, stay.
TEST_F(AmbrelTest, DelRegRemovesTheEmptyFoldersAddRegMade) {
  InstallStandIn(dir_ / "opt" / "tabulon");
  const std::string add = "AddReg-" + (dir_ / "opt" / "tabulon").string();
  // Every top-level folder that AddReg creates for the five file managers in an otherwise empty
  // home.
  const std::vector<fs::path> made = {
      DataHome() / "nautilus",   ConfigHome() / "caja",      DataHome() / "kio",
      DataHome() / "kservices5", DataHome() / "nemo",        ConfigHome() / "Thunar"};

  // Twice: the second AddReg finds the folders there and keeps the record.
  Ambrel({add});
  Ambrel({add});
  for (const fs::path& dir : made) EXPECT_TRUE(fs::is_directory(dir)) << dir;
  EXPECT_EQ(Ambrel({"DelReg"}).out, "");
  // Empty again: nothing made by either AddReg is left.
  EXPECT_TRUE(fs::is_empty(DataHome()));
  EXPECT_TRUE(fs::is_empty(ConfigHome()));

  // A folder that existed before, empty; one that held something; one that
  // gets a file of the user's after AddReg.
  fs::create_directories(DataHome() / "nautilus" / "scripts");
  fs::create_directories(ConfigHome() / "caja");
  Ambrel({add});
  // The user's file in nemo/actions keeps that folder and its parents alive through DelReg.
  WriteBytes(DataHome() / "nemo" / "actions" / "mine.nemo_action", "[Nemo Action]\n");
  Ambrel({"DelReg"});
  EXPECT_TRUE(fs::is_directory(DataHome() / "nautilus" / "scripts"));
  EXPECT_TRUE(fs::is_directory(ConfigHome() / "caja"));
  EXPECT_FALSE(fs::exists(ConfigHome() / "caja" / "scripts"));
  EXPECT_EQ(ReadBytes(DataHome() / "nemo" / "actions" / "mine.nemo_action"), "[Nemo Action]\n");
  for (const fs::path& gone : {DataHome() / "kio", DataHome() / "kservices5", ConfigHome() / "Thunar"})
    EXPECT_FALSE(fs::exists(gone)) << gone;
}

TEST_F(AmbrelTest, WhatCannotBeRemovedIsReportedAndKept) {
  InstallStandIn(dir_ / "opt" / "tabulon");
  Ambrel({"AddReg-" + (dir_ / "opt" / "tabulon").string()});
  // A damaged list that still names our action is not rewritten.
  std::string damaged = ReadBytes(Uca());
  // Cutting off the last 12 bytes breaks the list's ending, while our action, which comes earlier
  // in the file, is still named.
  damaged.resize(damaged.size() - 12);
  WriteBytes(Uca(), damaged);
  // A user's own script under our caption is not ours to delete.
  WriteBytes(Script("caja"), "#!/bin/sh\necho mine\n");

  RunResult r = Ambrel({"DelReg"});
  EXPECT_EQ(r.status, 0);
  // The failure shows on stdout as the error line and on stderr with the file's name, yet the exit
  // status stays 0.
  EXPECT_EQ(r.out, "Error opening key.\n");
  EXPECT_NE(r.err.find("uca.xml"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(Uca()), damaged);
  EXPECT_EQ(ReadBytes(Script("caja")), "#!/bin/sh\necho mine\n");
  // Entries that could be removed are still removed despite the other failures.
  EXPECT_FALSE(fs::exists(Script("nautilus")));
  EXPECT_FALSE(fs::exists(ServiceMenu()));
}

TEST_F(AmbrelTest, OneManagerThatCannotBeWrittenDoesNotStopTheOthers) {
  // A folder placed where uca.xml belongs makes the Thunar write fail.
  fs::create_directories(Uca());  // a folder where the file belongs
  InstallStandIn(dir_ / "opt" / "tabulon");
  RunResult r = Ambrel({"AddReg-" + (dir_ / "opt" / "tabulon").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("uca.xml"), std::string::npos) << r.err;
  // The other managers' files are all written anyway, and the folder is left in place.
  for (const fs::path& file : OwnFiles()) EXPECT_TRUE(fs::is_regular_file(file)) << file;
  EXPECT_TRUE(fs::is_directory(Uca()));
}

struct AwkwardCase {
  const char* name;
  const char* program_dir;  // folder holding the program
  const char* folder;       // the folder chosen in the file manager
};

// Makes gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const AwkwardCase& c, std::ostream* os) { *os << c.name; }

class AwkwardPathTest : public AmbrelTest, public ::testing::WithParamInterface<AwkwardCase> {
 protected:
  // desktop-file-validate knows nothing of KDE's Type=Service, whose MimeType=
  // and Actions= it calls Application-only; every other complaint fails.
  void ExpectValidates(const fs::path& file) {
    // Runs the validator with the same reduced environment as ambrel.
    RunResult r = RunProgram({"/usr/bin/desktop-file-validate", file.string()}, Env(), dir_.path(), dir_.path());
    std::istringstream lines(r.out + r.err);
    std::string line;
    int known = 0;
    while (std::getline(lines, line)) {
      bool service_only = line.find("but the type is \"Service\" while this key is only valid for type "
                                    "\"Application\"") != std::string::npos &&
                          (line.find("key \"MimeType\"") != std::string::npos ||
                           line.find("key \"Actions\"") != std::string::npos);
      // Every line of output, from stdout or stderr, is either one of the two known Service
      // complaints or a failure.
      if (service_only) ++known; else ADD_FAILURE() << line;
    }
    // Exactly two known lines: one for MimeType and one for Actions.
    EXPECT_EQ(known, 2);
  }

  std::vector<std::string> ExecArgv(const fs::path& file, const char* group, const fs::path& folder) {
    // The helper script's "exec" mode prints the arguments that the entry's group would start for
    // that folder, each ending in a NUL.
    RunResult r = RunProgram({"/usr/bin/python3", ENTRY_TOOL_PY, "exec", file.string(), group, folder.string()},
                      Env(), dir_.path(), dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return SplitNul(r.out);
  }
};

TEST_P(AwkwardPathTest, EveryEntryStartsThatProgramWithThatFolder) {
  const AwkwardCase& c = GetParam();
  const fs::path program = dir_ / "bin" / c.program_dir / "tabulon";
  const fs::path parent = dir_ / "photos";
  const fs::path folder = parent / c.folder;
  InstallStandIn(program);
  fs::create_directories(folder);
  // Each entry must start exactly the program and the chosen folder, with no extra or split
  // arguments.
  const std::vector<std::string> expected{program.string(), folder.string()};

  RunResult add = Ambrel({"AddReg-" + program.string()});
  ASSERT_EQ(add.err, "");

  // Both KDE files are checked, since both locations are written.
  for (const fs::path& menu : {ServiceMenu(), LegacyServiceMenu()}) {
    SCOPED_TRACE(menu.string());
    ExpectValidates(menu);
    EXPECT_EQ(ExecArgv(menu, "Desktop Action TabulonScanFolder", folder), expected);
  }
  EXPECT_EQ(ExecArgv(NemoAction(), "Nemo Action", folder), expected);

  for (const char* manager : {"nautilus", "caja"}) {
    SCOPED_TRACE(manager);
    const std::string variable(std::string(manager) == "nautilus" ? kNautilusSelectionVariable
                                                                  : kCajaSelectionVariable);
    fs::create_directories(parent / "second");
    // As the file manager starts a script: the chosen paths in its variable,
    // one a line, and arguments whose % codes it has expanded.
    std::map<std::string, std::string> env = Env();
    // Two paths are chosen, one per line, but only the first reaches the program; the stray
    // arguments "50off  " and "second" are not passed on.
    env[variable] = folder.string() + "\n" + (parent / "second").string() + "\n";
    RunResult r = RunProgram({Script(manager).string(), "50off  ", "second"}, env, parent, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TakeRecord(), expected);
    // Nothing chosen: an empty list, and the open folder is the working folder.
    env[variable] = "";
    // With an empty list and no argument, the script falls back to its working folder.
    r = RunProgram({Script(manager).string()}, env, folder, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TakeRecord(), expected);
    // Without the list: the argument, relative to the open folder.
    r = RunProgram({Script(manager).string(), c.folder}, Env(), parent, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TakeRecord(), expected);
    r = RunProgram({Script(manager).string()}, Env(), folder, dir_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TakeRecord(), expected);
  }

  // The helper script's "thunar" mode starts our action from uca.xml for the folder.
  RunResult thunar = RunProgram({"/usr/bin/python3", ENTRY_TOOL_PY, "thunar", Uca().string(),
                          std::string(kActionId), folder.string()},
                         Env(), parent, dir_.path());
  EXPECT_EQ(thunar.status, 0) << thunar.err;
  EXPECT_EQ(TakeRecord(), expected);

  // Nothing in the paths was run as a command.
  for (const fs::path& where : {parent, folder, dir_.path()}) EXPECT_FALSE(fs::exists(where / "pwned"));
}

// Each case's name becomes the test name's suffix, so names use only letters.
INSTANTIATE_TEST_SUITE_P(
    Paths, AwkwardPathTest,
    ::testing::Values(
        AwkwardCase{"Blank", "my apps", "photo shoot 1"},
        AwkwardCase{"SingleQuote", "it's", "Tom's 'best'"},
        AwkwardCase{"DoubleQuote", "say \"cheese\"", "\"quoted\" \""},
        AwkwardCase{"Dollar", "$HOME", "$(touch pwned)${PATH}$1"},
        AwkwardCase{"Backslash", "back\\slash\\\\", "a\\b\\\\c\\"},
        AwkwardCase{"Backtick", "`touch pwned`", "`touch pwned`"},
        AwkwardCase{"Cjk", "工具 目录", "客户照片（2024）"},
        AwkwardCase{"PercentInFolder", "pct", "100% %f %F %% %1"},
        AwkwardCase{"PercentCodes", "pct", "50% off %f %U"},
        AwkwardCase{"LineFeed", "lf", "line\nbreak"},
        AwkwardCase{"CommandSubstitution", "cs", "$(x)"},
        AwkwardCase{"DashesAndShellSyntax", "a-b", "-rf; ls | cat & *?[x]"},
        AwkwardCase{"Everything", "a b'c\"d$e\\f`g 中", "x 'y' \"z\" $w \\v `u` 中 %f"}),
    [](const ::testing::TestParamInfo<AwkwardCase>& param) { return std::string(param.param.name); });

// "%" never reaches a file through ambrel, but each manager's quoting must
// still carry it: GLib and Thunar both read "%%" as "%".
TEST_F(AwkwardPathTest, PercentInTheProgramSurvivesEachManagersQuoting) {
  // Both "%" and a "%f" code sit in the program path itself.
  const fs::path program = dir_ / "bin" / "100% %f" / "tabulon";
  const fs::path folder = dir_ / "photos" / "x";
  InstallStandIn(program);
  fs::create_directories(folder);
  const std::vector<std::string> expected{program.string(), folder.string()};

  // The menu is built directly rather than through ambrel, because ambrel refuses "%" in the
  // program path.
  WriteBytes(dir_ / "menu.desktop", BuildServiceMenu(program.string()));
  EXPECT_EQ(ExecArgv(dir_ / "menu.desktop", "Desktop Action TabulonScanFolder", folder), expected);

  std::string uca;
  // Puts the action into an empty list, so only our action is in the file the helper reads.
  ASSERT_TRUE(PutUcaAction(EmptyUcaDocument(), kActionId, BuildThunarAction(program.string()), uca));
  WriteBytes(dir_ / "uca.xml", uca);
  RunResult r = RunProgram({"/usr/bin/python3", ENTRY_TOOL_PY, "thunar", (dir_ / "uca.xml").string(),
                     std::string(kActionId), folder.string()},
                    Env(), dir_.path(), dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TakeRecord(), expected);
}

}  // namespace
}  // namespace tabulon::registrar
