// Collecting the folder tree's places with a GTK bookmarks file of 61,679
// lines, a third of them repeating an earlier path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/browse/user_places.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

constexpr int kBookmarks = 61679;

void BM_CollectUserPlaces(benchmark::State& state) {
  test::TempDir dir;
  const std::string home = (dir / "home").string();
  std::filesystem::create_directories(home + "/.config/gtk-3.0");
  std::string bookmarks;
  const int distinct = kBookmarks * 2 / 3;
  for (int i = 0; i < kBookmarks; ++i) bookmarks += "file:///o/" + std::to_string(i % distinct) + "\n";
  test::WriteBytes(home + "/.config/gtk-3.0/bookmarks", bookmarks);
  PlaceEnvironment env;
  env.home = home;
  env.configHome = home + "/.config";
  std::size_t places = 0;
  for (auto _ : state) places = CollectUserPlaces(env).size();
  if (places != static_cast<std::size_t>(distinct) + 2) state.SkipWithError("places lost or repeated");
  state.counters["bookmarks"] = kBookmarks;
  state.counters["places"] = static_cast<double>(places);
}
BENCHMARK(BM_CollectUserPlaces)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tabulon

BENCHMARK_MAIN();
