#include "gui/pages/scan_runner.h"

#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {

ScanRunner::ScanRunner(QObject* parent)
    : QObject(parent),
      m_batches(BatchPoster<ScannedPicture>::Make(
          this, kBatchGap, [this](std::vector<ScannedPicture> pictures) { EmitBatch(std::move(pictures)); })),
      m_poster(GuiPoster::For(this)) {}

ScanRunner::~ScanRunner() {
  if (m_job) m_job->Cancel();
  if (m_workerDone.valid()) m_workerDone.wait();
}

bool ScanRunner::Start(const ScanParameters& parameters) {
  if (m_job) return false;
  m_job = std::make_shared<ScanJob>(parameters);
  auto done = std::make_shared<std::promise<void>>();
  m_workerDone = done->get_future();
  ScanPool()->start([job = m_job, batches = m_batches, poster = m_poster, done, this] {
    ScanResult result = job->Run([&batches](ScannedPicture&& picture) { batches->Add(std::move(picture)); },
                                 [&batches] { batches->Request(); });
    // The worker never waits for the window: the rest happens on the GUI thread.
    poster->Post([this, result = std::move(result)] { OnScanEnded(result); });
    done->set_value();
  });
  return true;
}

void ScanRunner::Cancel() {
  if (m_job) m_job->Cancel();
}

void ScanRunner::EmitBatch(std::vector<ScannedPicture> pictures) {
  if (!pictures.empty()) Q_EMIT picturesReady(pictures);
  // Progress is read when a batch goes out: coalesced with the pictures.
  if (m_job) Q_EMIT progressChanged(m_job->progress());
}

void ScanRunner::OnScanEnded(const ScanResult& result) {
  // Every picture was added before the end was posted.
  m_batches->Flush();
  m_job.reset();
  Q_EMIT finished(result);
}

}  // namespace tabulon
