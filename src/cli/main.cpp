// tabulon-cli COMMAND [ARGS...]: dispatches to one sub-command.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/fs/atomic_file.h"

namespace {

// One sub-command: the name matched against the first argument, the function it runs, and its line
// in the usage text.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* summary;
};

const Command kCommands[] = {
    {"measure", tabulon::cli::RunMeasureCommand,
     "measure [--format tsv|json] FILE...   pixel size, resolution and printed size"},
    {"scan", tabulon::cli::RunScanCommand,
     "scan [OPTIONS] FOLDER                 the scan page's table of a folder (scan --help)"},
};

// Prints one summary line per command to the given stream and returns the status passed in, so
// callers can return it directly.
int Usage(std::FILE* to, int status) {
  std::fprintf(to, "Usage: tabulon-cli COMMAND [ARGS...]\nCommands:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  %s\n", c.summary);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // --output naming a FIFO waits for its reader, as a shell's redirection does.
  tabulon::SetDirectTargetOpen(tabulon::DirectTargetOpen::Wait);
  const std::vector<std::string> args = tabulon::cli::ProgramArguments(argc, argv);
  // No arguments at all is bad usage, reported on stderr.
  if (args.empty()) return Usage(stderr, tabulon::cli::kExitUsage);
  if (args[0] == "--help" || args[0] == "-h") {
    return Usage(stdout, tabulon::cli::kExitOk);
  }
  if (args[0] == "--version") {
    std::printf("tabulon-cli %s\n", TABULON_VERSION);
    return tabulon::cli::kExitOk;
  }
  // Help and version are checked first; a matched command receives only the arguments after its
  // name, and an unknown name prints the usage with status 2.
  for (const Command& c : kCommands) {
    if (args[0] == c.name) {
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
  }
  std::fprintf(stderr, "tabulon-cli: unknown command '%s'\n", args[0].c_str());
  return Usage(stderr, tabulon::cli::kExitUsage);
}
