#pragma once
// The rows of a list view whose items the viewport shows, in reading order.

#include <vector>

class QListView;

namespace tabulon {

// For a view whose items are laid out in row order, top to bottom (icons in
// rows from left to right, or one name a line): found by halving, so a folder
// of many thousands costs a few dozen item rectangles. Items not laid out yet
// count as below the screen.
std::vector<int> RowsOnScreen(const QListView& view);

}  // namespace tabulon
