// ambrel: adds ("AddReg-<path of tabulon>") or removes ("DelReg") Tabulon's
// folder action in the current user's file managers. Exit status is always 0.
#include <cstdlib>
#include <iostream>

#include "registrar/command_line.h"
#include "registrar/registrar.h"

int main(int argc, char** argv) {
  const std::string parameter = tabulon::registrar::JoinArguments(argc, argv);
  tabulon::registrar::RunAmbrel(
      parameter, [](const char* name) { return std::getenv(name); }, std::cout, std::cerr);
  std::cout.flush();
  return 0;
}
