/*
 * Makes each shared pool once, on its first call, as a child of the application object, which must
 * already exist then; later calls return the same pool.
 */
#include "gui/pages/worker_post.h"

#include <QThread>

namespace tabulon {
namespace {

QThreadPool* MakePool(int threads) {
  auto* pool = new QThreadPool(QCoreApplication::instance());
  pool->setMaxThreadCount(threads);
  return pool;
}

}  // namespace

QThreadPool* ThumbnailPool() {
  static QThreadPool* pool = MakePool(QThread::idealThreadCount());
  return pool;
}

QThreadPool* ListingPool() {
  static QThreadPool* pool = MakePool(4);
  return pool;
}

}  // namespace tabulon
