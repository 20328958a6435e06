#include "gui/pages/scan_runner.h"

namespace tabulon {
namespace {

// How often pictures and progress reach the window while a scan runs.
constexpr int kHandOnMs = 50;

}  // namespace

ScanRunner::ScanRunner(QObject* parent) : QObject(parent) {
  m_timer.setInterval(kHandOnMs);
  connect(&m_timer, &QTimer::timeout, this, &ScanRunner::HandOn);
}

ScanRunner::~ScanRunner() {
  if (m_job) m_job->Cancel();
  if (m_thread.joinable()) m_thread.join();
}

bool ScanRunner::Start(const ScanParameters& parameters) {
  if (m_job) return false;
  if (m_thread.joinable()) m_thread.join();  // ended already; its result was handed on
  m_job = std::make_unique<ScanJob>(parameters);
  m_pending.clear();
  ScanJob* job = m_job.get();
  m_thread = std::thread([this, job] {
    ScanResult result = job->Run([this](ScannedPicture&& picture) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_pending.push_back(std::move(picture));
    });
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_result = result;
    }
    // The thread never waits for the window: the rest happens on the GUI thread.
    QMetaObject::invokeMethod(this, &ScanRunner::OnWorkerDone, Qt::QueuedConnection);
  });
  m_timer.start();
  return true;
}

void ScanRunner::Cancel() {
  if (m_job) m_job->Cancel();
}


void ScanRunner::HandOn() {
  std::vector<ScannedPicture> batch;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    batch.swap(m_pending);
  }
  if (!batch.empty()) Q_EMIT picturesReady(batch);
  if (m_job) Q_EMIT progressChanged(m_job->progress());
}

void ScanRunner::OnWorkerDone() {
  m_timer.stop();
  HandOn();
  if (m_thread.joinable()) m_thread.join();
  ScanResult result = m_result;
  m_job.reset();
  Q_EMIT finished(result);
}

}  // namespace tabulon
