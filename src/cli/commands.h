#pragma once
// The sub-commands of tabulon-cli. Each takes the arguments after its name and
// returns the process exit status: 0 done, 1 some items failed, 2 bad usage.

#include <string>
#include <vector>

namespace tabulon::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
// The command did its work, but skipped something it could not read.
inline constexpr int kExitPartial = 3;

int RunMeasureCommand(const std::vector<std::string>& args);
int RunScanCommand(const std::vector<std::string>& args);

}  // namespace tabulon::cli
