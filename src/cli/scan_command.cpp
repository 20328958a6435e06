// tabulon-cli scan [options] FOLDER: the scan page's table without a window.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "cli/print_pdf.h"
#include "cli/workbook_output.h"
#include "core/customers/customer_file.h"
#include "core/export/export_from_table.h"
#include "core/export/text_export.h"
#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "core/scan/scan_job.h"
#include "core/scan/scanned_picture_row.h"
#include "core/settings/app_settings.h"
#include "core/settings/profile_file.h"
#include "core/settings/settings_dir.h"
#include "core/settings/table_settings.h"
#include "core/table/result_columns.h"
#include "core/table/result_table.h"
#include "core/text/number_text.h"

namespace tabulon::cli {
namespace {

// The price text used when neither --price nor a listed customer gives one; ChoosePrice stores it
// before it looks the customer up.
const char kDefaultUnitPrice[] = "50.00";

// Printed on stdout for --help, and on stderr after the message of each usage error.
const char kUsage[] =
    "Usage: tabulon-cli scan [--subfolders] [--price TEXT] [--unit cm|m|inch]\n"
    "         [--area-decimals N] [--amount-decimals N] [--merge none|size|folder]\n"
    "         [--format table|json|txt|xlsx|pdf] [--customer NAME] [--output FILE]\n"
    "         [--paper A4|A3|A5|Letter] [--landscape] [--jobs N] FOLDER\n"
    "Scans FOLDER as the scan page does and writes the table. Settings not given\n"
    "come from Config.dat; the unit price is 50.00 unless given.\n"
    "--customer NAME: prices every row at that customer's unit price from the\n"
    "customer list (CustomInfo.dat) and names the customer in the txt, xlsx and\n"
    "pdf outputs; with --price, that price wins and NAME is only the label, so it\n"
    "need not be in the list.\n"
    "table: the 13 shown columns tab-separated with a title line and a totals line\n"
    "(bytes that are not UTF-8 as \\xHH); json: {\"columns\", \"rows\" (15 texts\n"
    "each), \"totals\"} with such bytes as \\udcHH (surrogateescape);\n"
    "txt: the text export (GB18030, CR LF) of the columns shown in the window;\n"
    "xlsx: the workbook export of those columns (needs --output);\n"
    "pdf: the printed pages, title, footer and row height from Config.dat\n"
    "(needs --output; --paper and --landscape choose the sheet, A4 upright by default).\n"
    "--jobs N: files read at once, 1 to 256 (by default the scan chooses, more on\n"
    "slow storage such as a network folder; 1 reads one file after the other).\n"
    "json also gives \"skipped\": the counts of folders and files that could not be\n"
    "read and of links that lead into each other.\n"
    "Exit status: 0 done, 1 the folder cannot be read or the output not written,\n"
    "2 bad usage, 3 done, but folders or files inside could not be read (the table\n"
    "is written without them).\n";

// Text, Workbook and Pdf go through the export table of the shown columns; Table and Json are
// built straight from the result table.
enum class Format { Table, Json, Text, Workbook, Pdf };

// The optional fields stay empty unless given, so RunScanCommand keeps the Config.dat value
// through value_or; a repeated option keeps its last value.
struct Options {
  std::string folder;
  bool subfolders = false;
  std::optional<std::string> price;
  std::optional<DisplayUnit> unit;
  std::optional<int> areaDecimals, amountDecimals;
  std::optional<MergeMode> merge;
  Format format = Format::Table;
  std::string customer;
  std::string output;
  PdfPage page;
  // Stays 0 unless --jobs gives a number from 1 to 256.
  unsigned jobs = 0;
};

// Returns kExitUsage, so ParseOptions can hand it back as its status in one statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tabulon-cli scan: %s\n%s", message.c_str(), kUsage);
  return kExitUsage;
}

// A whole decimal number within [low, high].
bool ParseBoundedInt(const std::string& text, int low, int high, int& value) {
  // Three digits at most keep v at 999 or below, so it cannot overflow; signs, spaces and an empty
  // text fail here. "07" gives 7, and "1000" fails on its length before the range check.
  if (text.empty() || text.size() > 3) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // value is left untouched on any failure.
  if (v < low || v > high) return false;
  value = v;
  return true;
}

// Parses the arguments; returns an exit status when the command ends here.
std::optional<int> ParseOptions(const std::vector<std::string>& args, Options& o) {
  // Cleared by "--"; after that every argument is taken as the folder, even one beginning with
  // "-".
  bool options = true;
  bool haveFolder = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value whatever it looks like, by advancing i, so "--price
    // --unit" makes "--unit" the price; it fails only at the end of the list.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    } else if (options && a == "--subfolders") {
      o.subfolders = true;
    } else if (options && a == "--price") {
      if (!value(v)) return UsageError("--price needs a value");
      o.price = v;
    } else if (options && a == "--unit") {
      if (!value(v)) return UsageError("--unit needs a value");
      if (v == "cm") o.unit = DisplayUnit::Centimetre;
      else if (v == "m") o.unit = DisplayUnit::Metre;
      else if (v == "inch") o.unit = DisplayUnit::Inch;
      else return UsageError("unknown unit '" + v + "'");
    } else if (options && (a == "--area-decimals" || a == "--amount-decimals")) {
      // area chooses both the upper limit and the optional that receives the number.
      bool area = a == "--area-decimals";
      int n = 0;
      const int max = area ? kAreaDecimalsMax : kAmountDecimalsMax;
      // A missing value and an out-of-range number get the same message.
      if (!value(v) || !ParseBoundedInt(v, 0, max, n))
        return UsageError(a + " needs a number from 0 to " + std::to_string(max));
      (area ? o.areaDecimals : o.amountDecimals) = n;
    } else if (options && a == "--merge") {
      if (!value(v)) return UsageError("--merge needs a value");
      if (v == "none") o.merge = MergeMode::None;
      else if (v == "size") o.merge = MergeMode::SameSize;
      else if (v == "folder") o.merge = MergeMode::SameSizeInFolder;
      else return UsageError("unknown merge mode '" + v + "'");
    } else if (options && a == "--format") {
      if (!value(v)) return UsageError("--format needs a value");
      if (v == "table") o.format = Format::Table;
      else if (v == "json") o.format = Format::Json;
      else if (v == "txt") o.format = Format::Text;
      else if (v == "xlsx") o.format = Format::Workbook;
      else if (v == "pdf") o.format = Format::Pdf;
      else return UsageError("unknown format '" + v + "'");
    } else if (options && a == "--customer") {
      // An empty name is accepted and then counts as no customer: no lookup, no price from the
      // list.
      if (!value(o.customer)) return UsageError("--customer needs a name");
    } else if (options && a == "--paper") {
      // ParsePaperName writes straight into o.page.paper.
      if (!value(v) || !ParsePaperName(v, o.page.paper)) return UsageError("--paper needs A4, A3, A5 or Letter");
    } else if (options && a == "--jobs") {
      int n = 0;
      if (!value(v) || !ParseBoundedInt(v, 1, 256, n)) return UsageError("--jobs needs a number from 1 to 256");
      o.jobs = static_cast<unsigned>(n);
    } else if (options && a == "--landscape") {
      o.page.landscape = true;
    } else if (options && a == "--output") {
      // An empty name is refused because an empty output means stdout in RunScanCommand.
      if (!value(o.output) || o.output.empty()) return UsageError("--output needs a file name");
    } else if (options && a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else if (haveFolder) {
      return UsageError("only one folder can be scanned");
    } else {
      o.folder = a;
      haveFolder = true;
    }
  }
  // Checked after the loop, so options may come in any order; an empty argument can set an empty
  // folder, which is refused here.
  if (!haveFolder || o.folder.empty()) return UsageError("no folder given");
  if (o.format == Format::Workbook && o.output.empty()) return UsageError("xlsx needs --output FILE");
  if (o.format == Format::Pdf && o.output.empty()) return UsageError("pdf needs --output FILE");
  return std::nullopt;
}

// The table's text as it is made: to stdout in pieces, so that a large table
// never sits whole in memory (and its pages are not touched twice as the
// string grows), or whole, for a file written at once.
class TextOutput {
 public:
  // With a null stream every piece stays in text_ for the caller to write as a file; with a
  // stream, text_ is a buffer that Flush empties.
  explicit TextOutput(std::FILE* stream) : stream_(stream) {}
  std::string& text() { return text_; }
  // After each row: a large enough piece goes out.
  void RowDone() {
    // Without a stream this never flushes, so the whole text accumulates.
    if (stream_ && text_.size() >= kPiece) Flush();
  }
  // False when writing to the stream failed.
  bool Flush() {
    if (!stream_) return true;
    // "&& ok_" keeps an earlier failure. The buffer is cleared even after a failed write, so
    // memory stays bounded for the rest of the rows.
    ok_ = std::fwrite(text_.data(), 1, text_.size(), stream_) == text_.size() && ok_;
    text_.clear();
    return ok_;
  }

 private:
  // 65536 bytes: a piece goes out once the buffer reaches this, so at most one row past it stays
  // buffered.
  static constexpr std::size_t kPiece = 64 << 10;
  std::FILE* stream_;
  std::string text_;
  bool ok_ = true;
};

// Only the kVisibleColumnCount shown columns. Cells pass through EscapeTsvField; titles and totals
// go out as they are.
void TableText(const ResultTable& table, TextOutput& output) {
  std::string& out = output.text();
  for (int c = 0; c < kVisibleColumnCount; ++c) {
    if (c > 0) out += '\t';
    out += table.ColumnTitle(c);
  }
  out += '\n';
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    for (int c = 0; c < kVisibleColumnCount; ++c) {
      if (c > 0) out += '\t';
      out += EscapeTsvField(table.cell(r, c));
    }
    out += '\n';
    output.RowDone();
  }
  // The totals line pairs each label with the table's total text, one tab-separated field each.
  out += "合计\t数量\t";
  out += table.totalQuantityText();
  out += "\t面积\t";
  out += table.totalAreaText();
  out += "\t金额\t";
  out += table.totalAmountText();
  out += '\n';
}

// All kResultColumnCount columns, not only the shown ones, each text through JsonString.
void JsonText(const ResultTable& table, const ScanResult& scan, TextOutput& output) {
  std::string& out = output.text();
  out += "{\"columns\":[";
  for (int c = 0; c < kResultColumnCount; ++c) {
    if (c > 0) out += ',';
    out += JsonString(table.ColumnTitle(c));
  }
  out += "],\"rows\":[";
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    // Each row starts on its own line: "\n[" for the first, ",\n[" for the rest.
    out += r > 0 ? ",\n[" : "\n[";
    for (int c = 0; c < kResultColumnCount; ++c) {
      if (c > 0) out += ',';
      out += JsonString(table.cell(r, c));
    }
    out += ']';
    output.RowDone();
  }
  out += "],\"totals\":{\"quantity\":";
  out += JsonString(table.totalQuantityText());
  out += ",\"area\":";
  out += JsonString(table.totalAreaText());
  out += ",\"amount\":";
  out += JsonString(table.totalAmountText());
  // The skipped counts are bare numbers, not JSON strings.
  out += "},\"skipped\":{\"folders\":";
  out += std::to_string(scan.unreadableFolders);
  out += ",\"linkLoops\":";
  out += std::to_string(scan.linkLoops);
  out += ",\"files\":";
  out += std::to_string(scan.unreadableFiles);
  out += "}}\n";
}

// The unit price text: --price, else the customer's price from the list, as
// choosing the customer in the window puts it into the unit price box, else the
// default. Returns an exit status when the command ends here.
std::optional<int> ChoosePrice(const Options& o, std::string& price) {
  // --price wins without reading the customer file, so the name need not be in the list.
  if (o.price) {
    price = *o.price;
    return std::nullopt;
  }
  price = kDefaultUnitPrice;
  if (o.customer.empty()) return std::nullopt;
  // The customer list sits in the settings folder derived from the executable's folder.
  const std::filesystem::path file = SettingsDir(ExecutableDir()) / kCustomerFileName;
  std::vector<CustomerRecord> customers;
  if (Status read = LoadCustomerFile(file, customers); !read) {
    std::fprintf(stderr, "tabulon-cli scan: %s\n", EscapeTsvField(read.message).c_str());
    // An unreadable customer list ends with kExitSomeFailed, not a usage error.
    return kExitSomeFailed;
  }
  // Exact byte comparison; the first record with that name wins, and later duplicates are ignored.
  for (const CustomerRecord& c : customers) {
    if (c.name != o.customer) continue;
    price = c.price;
    return std::nullopt;
  }
  std::fprintf(stderr,
               "tabulon-cli scan: customer '%s' is not in the customer list %s; "
               "give --price to print the name with a price of your own\n",
               EscapeTsvField(o.customer).c_str(), EscapeTsvField(PathText(file)).c_str());
  // A name missing from a readable list is a usage error.
  return kExitUsage;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& args) {
  Options o;
  // A status here means help was printed or an argument was bad.
  if (std::optional<int> status = ParseOptions(args, o)) return *status;

  // Config.dat gives the defaults; each unit or decimals option given on the command line replaces
  // its value.
  MainSettings settings = LoadMainSettings(ProfileFile(SettingsDir(ExecutableDir()) / kConfigFileName));
  settings.unit = o.unit.value_or(settings.unit);
  settings.areaDecimals = o.areaDecimals.value_or(settings.areaDecimals);
  settings.amountDecimals = o.amountDecimals.value_or(settings.amountDecimals);
  ResultTable table;
  // Applied after the overrides, so the table formats with the command-line unit and decimals.
  ApplyTableSettings(table, settings);
  MergeMode merge = o.merge.value_or(MergeModeOf(settings));

  std::string priceText;
  // Chosen before the scan, so a bad customer ends the command before any file is read.
  if (std::optional<int> status = ChoosePrice(o, priceText)) return *status;
  // The unit price as the scan page takes it from its box.
  const std::string price = UnitPriceForNewRows(AsciiNumberText(priceText));
  ScanJob job(ScanParameters{o.folder, o.subfolders, o.jobs});
  // Each picture becomes a row as it is read; merging waits for FinishBatch.
  ScanResult result = job.Run([&](ScannedPicture&& p) {
    AddScannedPicture(table, std::move(p), price);
  });
  // An unreadable root folder ends with status 1 and writes nothing.
  if (!result.folderReadable) {
    std::fprintf(stderr, "tabulon-cli scan: cannot read %s: %s\n", EscapeTsvField(o.folder).c_str(),
                 ErrnoText(result.folderError).c_str());
    return kExitSomeFailed;
  }
  // These counts are only reported; the table is still written, and they make the status partial.
  if (result.unreadableFolders > 0) {
    std::fprintf(stderr, "tabulon-cli scan: %zu folder(s) inside %s could not be read\n",
                 result.unreadableFolders, EscapeTsvField(o.folder).c_str());
  }
  if (result.linkLoops > 0) {
    std::fprintf(stderr, "tabulon-cli scan: %zu link(s) inside %s lead into each other and were skipped\n",
                 result.linkLoops, EscapeTsvField(o.folder).c_str());
  }
  if (result.unreadableFiles > 0) {
    std::fprintf(stderr, "tabulon-cli scan: %zu file(s) inside %s could not be read\n",
                 result.unreadableFiles, EscapeTsvField(o.folder).c_str());
  }
  for (const auto& [path, reason] : result.unreadableDocuments) {
    std::fprintf(stderr, "tabulon-cli scan: cannot measure %s: %s\n", EscapeTsvField(path).c_str(),
                 reason.c_str());
  }
  // Written in full, but without what could not be read.
  const int done = result.partial() ? kExitPartial : kExitOk;
  // Merges after every row is in and before any output, so each format sees the merged rows.
  table.FinishBatch(merge);

  // The exports take the columns the window shows, as the window's export does.
  if (o.format == Format::Text || o.format == Format::Workbook || o.format == Format::Pdf) {
    // o.customer is only the label here; an empty one names no customer.
    ExportTable exported = ExportTableFromResultTable(table, settings.columnWidths, o.customer);
    if (o.format == Format::Pdf) {
      const int printed = WriteScanPdf(exported, settings, o.page, o.output);
      // A failed PDF gives the writer's status; a written one gives done, so a partial scan still
      // ends with kExitPartial.
      return printed == kExitOk ? done : printed;
    }
    // txt without --output is built whole and written to stdout, with no file involved.
    if (o.format == Format::Text && o.output.empty()) {
      std::string bytes = BuildTextExport(exported);
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      return std::fflush(stdout) == 0 ? done : kExitSomeFailed;
    }
    // Only the workbook writer fills report.
    ExcelExportReport report;
    const std::filesystem::path output = PathFromText(o.output);
    Status written = o.format == Format::Text ? ExportText(exported, output)
                                               : WriteScanWorkbook(exported, output, report);
    if (!written) {
      std::fprintf(stderr, "tabulon-cli scan: %s\n", EscapeTsvField(written.message).c_str());
      return kExitSomeFailed;
    }
    // Cut cells are a warning only; the status stays done.
    if (report.cutCells > 0) {
      std::fprintf(stderr, "tabulon-cli scan: %s: %zu cells longer than 32767 characters were cut\n",
                   EscapeTsvField(o.output).c_str(), report.cutCells);
    }
    return done;
  }

  // Without --output, table and json stream to stdout in 64 KiB pieces; with it, the whole text is
  // kept for one file write.
  TextOutput output(o.output.empty() ? stdout : nullptr);
  if (o.format == Format::Json) {
    JsonText(table, result, output);
  } else {
    TableText(table, output);
  }
  if (o.output.empty()) {
    const bool flushed = output.Flush();
    // Flush writes the last piece; both it and fflush must succeed for done.
    return std::fflush(stdout) == 0 && flushed ? done : kExitSomeFailed;
  }
  // The whole text is handed over once, after it is complete.
  Status written = WriteFileAtomically(PathFromText(o.output), output.text());
  if (!written) {
    std::fprintf(stderr, "tabulon-cli scan: %s\n", EscapeTsvField(written.message).c_str());
    return kExitSomeFailed;
  }
  return done;
}

}  // namespace tabulon::cli
