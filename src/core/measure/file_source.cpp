#include "core/measure/file_source.h"

#include <algorithm>
#include <cstring>

namespace tabulon {
namespace {

// Further reads are rounded out to whole pages, so that a reader stepping through
// a header a few bytes at a time costs one system call per page. A read that
// continues the previous one fetches a larger block: the header goes on there.
constexpr std::uint64_t kPage = 4096;
constexpr std::uint64_t kSequentialBlock = 16384;

}  // namespace

// In-memory sources go through the same block logic as files, so tests and
// fuzzing exercise it.
FileSource::FileSource(std::string_view bytes)
    : memory_(bytes.data() ? bytes.data() : ""), size_(bytes.size()) {
  std::size_t first = size_ < kFirstBlock ? static_cast<std::size_t>(size_) : kFirstBlock;
  first_.assign(memory_, memory_ + first);
  fetched_ = first;
}

FileSource::~FileSource() = default;

bool FileSource::Open(const std::filesystem::path& path, std::size_t firstBlock) {
  return Opened(file_.Open(path), firstBlock);
}

bool FileSource::OpenAt(int folderFd, const char* name, std::size_t firstBlock) {
  return Opened(file_.OpenAt(folderFd, name), firstBlock);
}

bool FileSource::Opened(bool opened, std::size_t firstBlock) {
  if (!opened) {
    return file_.notRegular() ? Fail(OpenFailure::NotRegularFile, 0)
                              : Fail(OpenFailure::CannotOpen, file_.error());
  }
  size_ = file_.size();
  std::size_t first = size_ < firstBlock ? static_cast<std::size_t>(size_) : firstBlock;
  first_.resize(first);
  if (!file_.ReadFully(0, first, first_.data())) {
    // The file shrank under us, or a read error: treat it as unreadable.
    const int error = file_.error();
    first_.clear();
    size_ = 0;
    return Fail(OpenFailure::CannotRead, error);
  }
  fetched_ = first;
  openFailure_ = OpenFailure::None;
  openError_ = 0;
  return true;
}

bool FileSource::Fail(OpenFailure failure, int error) {
  openFailure_ = failure;
  openError_ = error;
  return false;
}

std::string_view FileSource::head() const {
  return {first_.data(), first_.size()};
}

bool FileSource::View(std::uint64_t offset, std::size_t length, std::string_view& out) {
  if (offset > size_ || length > size_ - offset) return false;
  if (offset + length <= first_.size()) {
    out = {first_.data() + offset, length};
    return true;
  }
  if (offset < windowOffset_ || offset + length > windowOffset_ + window_.size()) {
    if (!Fill(offset, length)) return false;
  }
  out = {window_.data() + (offset - windowOffset_), length};
  return true;
}

bool FileSource::ReadAt(std::uint64_t offset, std::size_t length, void* out) {
  std::string_view bytes;
  if (!View(offset, length, bytes)) return false;
  if (length > 0) std::memcpy(out, bytes.data(), length);
  return true;
}

bool FileSource::Fill(std::uint64_t offset, std::size_t length) {
  bool sequential = !window_.empty() && offset == windowOffset_ + window_.size();
  std::uint64_t block = sequential ? kSequentialBlock : kPage;
  std::uint64_t begin = offset / kPage * kPage;
  std::uint64_t end = (offset + length + block - 1) / block * block;
  if (end > size_) end = size_;
  std::size_t count = static_cast<std::size_t>(end - begin);
  if (fetched_ + count > budget_) return false;
  window_.resize(count);
  windowOffset_ = begin;
  if (memory_) {
    std::copy(memory_ + begin, memory_ + end, window_.data());
  } else if (!file_.ReadFully(begin, count, window_.data())) {
    window_.clear();
    return false;
  }
  fetched_ += count;
  return true;
}

}  // namespace tabulon
