#include "core/measure/file_source.h"

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tabulon {
namespace {

// Further reads are rounded out to whole pages, so that a reader stepping through
// a header a few bytes at a time costs one system call per page. A read that
// continues the previous one fetches a larger block: the header goes on there.
constexpr std::uint64_t kPage = 4096;
constexpr std::uint64_t kSequentialBlock = 16384;
// Storage larger than this (a document read in big ranges) is not kept for the
// next source.
constexpr std::size_t kKeptStorage = 256u << 10;

// Under AddressSanitizer the kept bytes past those in use are marked
// unreadable, so that a reader going past them is still caught.
void MarkInUse(ReadStorage& storage, [[maybe_unused]] std::size_t used) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(storage.data(), storage.size());
  if (used < storage.size()) ASAN_POISON_MEMORY_REGION(storage.data() + used, storage.size() - used);
#else
  (void)storage;
#endif
}

// Storage left by the last sources on this thread: one for first blocks, one
// for further ranges.
ReadStorage& Spare(int which) {
  thread_local ReadStorage spare[2];
  return spare[which];
}

// Storage of at least size bytes, from the thread's spare when there is one.
// Bytes already there are not cleared: they are overwritten before use.
void Borrow(ReadStorage& storage, int which, std::size_t size) {
  if (storage.empty()) storage.swap(Spare(which));
  MarkInUse(storage, storage.size());
  storage.Grow(size);
  MarkInUse(storage, size);
}

void GiveBack(ReadStorage& storage, int which) {
  MarkInUse(storage, storage.size());
  ReadStorage& spare = Spare(which);
  if (storage.size() > spare.size() && storage.size() <= kKeptStorage) storage.swap(spare);
}

}  // namespace

// In-memory sources go through the same block logic as files, so tests and
// fuzzing exercise it.
FileSource::FileSource(std::string_view bytes)
    : memory_(bytes.data() ? bytes.data() : ""), size_(bytes.size()) {
  std::size_t first = size_ < kFirstBlock ? static_cast<std::size_t>(size_) : kFirstBlock;
  Borrow(first_, 0, first);
  std::copy(memory_, memory_ + first, first_.data());
  firstSize_ = first;
  fetched_ = first;
}

FileSource::~FileSource() {
  GiveBack(first_, 0);
  GiveBack(window_, 1);
}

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
  Borrow(first_, 0, first);
  if (!file_.ReadFully(0, first, first_.data())) {
    // The file shrank under us, or a read error: treat it as unreadable.
    const int error = file_.error();
    firstSize_ = 0;
    size_ = 0;
    return Fail(OpenFailure::CannotRead, error);
  }
  firstSize_ = first;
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
  return {first_.data(), firstSize_};
}

bool FileSource::View(std::uint64_t offset, std::size_t length, std::string_view& out) {
  if (offset > size_ || length > size_ - offset) return false;
  if (offset + length <= firstSize_) {
    out = {first_.data() + offset, length};
    return true;
  }
  if (offset < windowOffset_ || offset + length > windowOffset_ + windowSize_) {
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
  bool sequential = windowSize_ != 0 && offset == windowOffset_ + windowSize_;
  std::uint64_t block = sequential ? kSequentialBlock : kPage;
  std::uint64_t begin = offset / kPage * kPage;
  std::uint64_t end = (offset + length + block - 1) / block * block;
  if (end > size_) end = size_;
  std::size_t count = static_cast<std::size_t>(end - begin);
  if (fetched_ + count > budget_) return false;
  Borrow(window_, 1, count);
  windowOffset_ = begin;
  windowSize_ = count;
  if (memory_) {
    std::copy(memory_ + begin, memory_ + end, window_.data());
  } else if (!file_.ReadFully(begin, count, window_.data())) {
    windowSize_ = 0;
    return false;
  }
  fetched_ += count;
  return true;
}

}  // namespace tabulon
