// Stand-in for tabulon in the folder action tests: writes its argv, each
// followed by a NUL byte, to the file named by TABULON_RECORD_ARGS.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* target = std::getenv("TABULON_RECORD_ARGS");
  if (!target) return 2;
  std::FILE* file = std::fopen(target, "wb");
  if (!file) return 3;
  for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
  return std::fclose(file) == 0 ? 0 : 4;
}
