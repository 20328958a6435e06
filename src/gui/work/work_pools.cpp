/*
 * Each pool is made on its first call, as a function-local static that C++ initializes once even
 * with concurrent callers; the pools differ only in their thread limit.
 */
#include "gui/work/work_pools.h"

#include <QCoreApplication>
#include <QThread>

namespace tabulon {
namespace {

QThreadPool* MakePool(int threads) {
  // Qt's parent ownership ties the pool's life to the application object, so the first call
  // belongs after that object exists.
  auto* pool = new QThreadPool(QCoreApplication::instance());
  pool->setMaxThreadCount(threads);
  return pool;
}

}  // namespace

QThreadPool* ThumbnailPool() {
  static QThreadPool* pool = MakePool(QThread::idealThreadCount());
  return pool;
}

QThreadPool* FileWaitPool() {
  static QThreadPool* pool = MakePool(4);
  return pool;
}

QThreadPool* PreviewPool() {
  static QThreadPool* pool = MakePool(2);
  return pool;
}

QThreadPool* ScanPool() {
  static QThreadPool* pool = MakePool(2);
  return pool;
}

}  // namespace tabulon
