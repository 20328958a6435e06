#pragma once
// Runs a folder scan on a worker and hands its pictures and progress to the GUI
// thread in batches, so the window keeps answering while a scan runs.

#include <QObject>

#include <future>
#include <memory>
#include <vector>

#include "core/scan/scan_job.h"
#include "gui/work/batch_poster.h"

namespace tabulon {

class GuiPoster;

class ScanRunner : public QObject {
  Q_OBJECT

 public:
  // The shortest time between two batches of pictures reaching the window.
  static constexpr std::chrono::milliseconds kBatchGap{50};

  explicit ScanRunner(QObject* parent = nullptr);
  // Cancels a running scan and waits for the file being measured.
  ~ScanRunner() override;

  // Starts a scan; false when one is still running.
  bool Start(const ScanParameters& parameters);
  // Asks the running scan to stop; returns at once. finished still follows.
  void Cancel();
  bool isRunning() const { return m_job != nullptr; }

 Q_SIGNALS:
  // On the GUI thread, in walk order, while the scan runs.
  void picturesReady(const std::vector<tabulon::ScannedPicture>& pictures);
  void progressChanged(const tabulon::ScanProgress& progress);
  // After the last picturesReady of the scan.
  void finished(const tabulon::ScanResult& result);

 private:
  void EmitBatch(std::vector<ScannedPicture> pictures);
  void OnScanEnded(const ScanResult& result);

  std::shared_ptr<ScanJob> m_job;
  // Set by the worker when the scan's last call has returned.
  std::future<void> m_workerDone;
  std::shared_ptr<BatchPoster<ScannedPicture>> m_batches;
  std::shared_ptr<GuiPoster> m_poster;
};

}  // namespace tabulon
