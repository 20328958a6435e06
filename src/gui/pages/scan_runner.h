#pragma once
// Runs a folder scan on a thread of its own and hands its pictures and progress
// to the GUI thread, so the window keeps answering while a scan runs.

#include <QObject>
#include <QTimer>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/scan/scan_job.h"

namespace tabulon {

class ScanRunner : public QObject {
  Q_OBJECT

 public:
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
  void HandOn();
  void OnWorkerDone();

  std::unique_ptr<ScanJob> m_job;
  std::thread m_thread;
  QTimer m_timer;
  // Filled by the scan thread, emptied by the GUI thread.
  std::mutex m_mutex;
  std::vector<ScannedPicture> m_pending;
  ScanResult m_result;
};

}  // namespace tabulon
