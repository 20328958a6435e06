// tabulon-cli COMMAND [ARGS...]: dispatches to one sub-command.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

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

int Usage(std::FILE* to, int status) {
  std::fprintf(to, "Usage: tabulon-cli COMMAND [ARGS...]\nCommands:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  %s\n", c.summary);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr, tabulon::cli::kExitUsage);
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    return Usage(stdout, tabulon::cli::kExitOk);
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("tabulon-cli %s\n", TABULON_VERSION);
    return tabulon::cli::kExitOk;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) {
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "tabulon-cli: unknown command '%s'\n", argv[1]);
  return Usage(stderr, tabulon::cli::kExitUsage);
}
