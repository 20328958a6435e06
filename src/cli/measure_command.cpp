// tabulon-cli measure [--format tsv|json] FILE...

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/fs/path_text.h"
#include "core/measure/measure_picture.h"
#include "core/text/number_text.h"

namespace tabulon::cli {
namespace {

enum class Format { Tsv, Json };

const char kUsage[] =
    "Usage: tabulon-cli measure [--format tsv|json] FILE...\n"
    "One line per file, in argument order, and one per page of a vector file (PDF,\n"
    "Illustrator, EPS, CorelDRAW). tsv: path, ok, pixel width, pixel height,\n"
    "resolution, width cm, height cm, area m2, kind (raster or vector), page (0 for\n"
    "a picture); or path, fail, reason. Vector pages have no pixels and no\n"
    "resolution (0). Paths that are not UTF-8 are escaped (tsv: \\xHH; json:\n"
    "\\udcHH as with surrogateescape).\n"
    "Exit status: 0 all measured, 1 some not, 2 bad usage.\n";

const char* KindName(PictureKind kind) { return kind == PictureKind::Vector ? "vector" : "raster"; }

// One line of a failure (info unused), or of a picture or one page.
std::string TsvLine(const std::string& path, const MeasureResult& result, const PictureInfo& info) {
  const bool ok = result.ok;
  std::string line = EscapeTsvField(path);
  if (!ok) {
    line += "\tfail\t";
    line += EscapeTsvField(result.error.Message());
  } else {
    line += "\tok\t";
    // Pixel counts print with no decimals and the area with six; resolution and centimetres take
    // the shortest text that reads back exactly, so 0.1 stays 0.1.
    line += FormatFixed(info.pixelWidth, 0);
    line += '\t';
    line += FormatFixed(info.pixelHeight, 0);
    line += '\t';
    line += ShortestNumber(info.resolution);
    line += '\t';
    line += ShortestNumber(info.widthCm);
    line += '\t';
    line += ShortestNumber(info.heightCm);
    line += '\t';
    line += FormatFixed(info.areaM2, 6);
    line += '\t';
    line += KindName(info.kind);
    line += '\t';
    line += std::to_string(info.page);
  }
  line += '\n';
  return line;
}

// Unlike the TSV line, every number goes through ShortestNumber, so a non-finite value prints as
// null, and the page count is added.
std::string JsonLine(const std::string& path, const MeasureResult& result, const PictureInfo& info) {
  const bool ok = result.ok;
  std::string line = "{\"path\":";
  line += JsonString(path);
  if (!ok) {
    line += ",\"ok\":false,\"error\":";
    line += JsonString(result.error.Message());
  } else {
    auto field = [&line](const char* name, double value) {
      line += ",\"";
      line += name;
      line += "\":";
      line += ShortestNumber(value);
    };
    line += ",\"ok\":true";
    field("widthCm", info.widthCm);
    field("heightCm", info.heightCm);
    field("areaM2", info.areaM2);
    field("pixelWidth", info.pixelWidth);
    field("pixelHeight", info.pixelHeight);
    field("resolution", info.resolution);
    line += ",\"kind\":\"";
    line += KindName(info.kind);
    line += "\",\"page\":";
    line += std::to_string(info.page);
    line += ",\"pages\":";
    // Raster pictures report 0 pages; vector files report the result's page count on each of their
    // lines.
    line += std::to_string(info.kind == PictureKind::Vector ? result.pageCount() : 0);
  }
  line += "}\n";
  return line;
}

// Prints the message and the whole usage text on stderr and returns 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tabulon-cli measure: %s\n%s", message.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

int RunMeasureCommand(const std::vector<std::string>& args) {
  Format format = Format::Tsv;
  std::vector<std::string> files;
  // Cleared by --, after which every argument, even one starting with -, is taken as a file.
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    } else if (options && (a == "--format" || a.rfind("--format=", 0) == 0)) {
      std::string value;
      if (a == "--format") {
        if (i + 1 >= args.size()) return UsageError("--format needs a value");
        value = args[++i];
      } else {
        value = a.substr(9);
      }
      if (value == "tsv") {
        format = Format::Tsv;
      } else if (value == "json") {
        format = Format::Json;
      } else {
        std::string message = "unknown format '";
        message += value;
        message += "'";
        return UsageError(message);
      }
    } else if (options && a.size() > 1 && a[0] == '-') {
      std::string message = "unknown option '";
      message += a;
      message += "'";
      return UsageError(message);
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) return UsageError("no files given");

  bool allOk = true;
  for (const std::string& path : files) {
    const MeasureResult result = MeasurePicture(PathFromText(path));
    // One failed file turns the status to 1, but later files are still measured and printed.
    allOk = allOk && result.ok;
    // A failure is one line; a vector file one line per page.
    const std::size_t lines = std::max<std::size_t>(1, result.pageCount());
    for (std::size_t page = 1; page <= lines; ++page) {
      const PictureInfo& info = result.ok ? result.Page(page) : result.info;
      std::string line = format == Format::Json ? JsonLine(path, result, info) : TsvLine(path, result, info);
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  }
  // Write errors may only show up at the flush; they turn the status to 1 even when every file was
  // measured.
  if (std::fflush(stdout) != 0) {
    std::perror("tabulon-cli measure: writing the output");
    return kExitSomeFailed;
  }
  return allOk ? kExitOk : kExitSomeFailed;
}

}  // namespace tabulon::cli
