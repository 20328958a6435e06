#pragma once
// The question the scan page asks before scanning a folder its log already
// names. Behind an interface so tests can answer it.

class QWidget;

namespace tabulon {

class ScanQuestion {
 public:
  virtual ~ScanQuestion() = default;
  // True to scan the folder again.
  virtual bool ContinueRescan(QWidget* parent) = 0;
};

// "此文件夹已经扫描过，是否继续扫描？" in a message box with Yes and No.
class MessageBoxScanQuestion : public ScanQuestion {
 public:
  bool ContinueRescan(QWidget* parent) override;
};

}  // namespace tabulon
