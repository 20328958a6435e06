#pragma once
// The thread pools the window's workers run on, one per kind of work, so that
// work that waits on a slow share never holds up work that decodes. Owned by
// the application object, which lets running tasks end when the program exits.
// Results come back through a GuiPoster.

#include <QThreadPool>

namespace tabulon {

// Decoding thumbnail tiles: as many threads as cores.
QThreadPool* ThumbnailPool();
// Work that mostly waits on files: listing folders and the user's places,
// measuring picked pictures, reading the customer list. Enough threads to wait
// on a few slow shares at once.
QThreadPool* FileWaitPool();
// Decoding the preview pane's picture: two threads, so a decode that is slow to
// notice its cancellation does not hold up the next one.
QThreadPool* PreviewPool();
// Folder scans: each runs on a thread of its own for as long as it takes (its
// measuring has threads of its own); two, so a scan that is ending does not
// hold up the next one.
QThreadPool* ScanPool();

}  // namespace tabulon
