#pragma once
// The message shown when a file the user just asked to change could not be
// written: the file and the reason, in a window-modal box that does not block
// (the caller goes on; the box closes itself).

#include <filesystem>

#include "core/status.h"

class QWidget;

namespace tabulon {

// Object name of the box, for tests: "writeFailureBox".
void ShowWriteFailure(QWidget* parent, const std::filesystem::path& file, const Status& status);
// The same message, returning once the user closed it (at the window's closing,
// where nothing would be left to show a box that does not block).
void ExecWriteFailure(QWidget* parent, const std::filesystem::path& file, const Status& status);

}  // namespace tabulon
