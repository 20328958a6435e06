// The least a scan must do per file, as a yardstick for bench/scan/print_shop.sh:
// list the tree (one thread), then open, fstat, read the first block and close
// every file on THREADS threads, files taken in turn from each folder (as the
// scan spreads its requests), nothing measured. Prints the seconds taken.
//   bench_read_floor [THREADS [FIRST_READ]] FOLDER   (default 2 threads, 8192 bytes)
// The folder comes last, as bench/scan/latencyfs runs give it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [THREADS [FIRST_READ]] FOLDER\n", argv[0]);
    return 2;
  }
  const char* root = argv[argc - 1];
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[1])) : 2;
  const std::size_t firstRead = argc > 3 ? static_cast<std::size_t>(std::atol(argv[2])) : 8192;
  const auto start = std::chrono::steady_clock::now();
  std::map<std::string, std::vector<std::string>> folders;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) folders[it->path().parent_path()].push_back(it->path());
  }
  std::vector<std::string> files;  // one file of each folder in turn
  for (std::size_t round = 0, added = 1; added != 0; ++round) {
    added = 0;
    for (const auto& [folder, names] : folders) {
      if (round < names.size()) {
        files.push_back(names[round]);
        ++added;
      }
    }
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) {
    pool.emplace_back([&] {
      std::vector<char> buffer(firstRead);
      for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
        const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && ::pread(fd, buffer.data(), buffer.size(), 0) < 0) std::perror("pread");
        ::close(fd);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.4f\n", took.count());
  return 0;
}
