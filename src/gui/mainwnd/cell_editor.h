#pragma once
// Editing a cell of the result list in place: a one-line edit box over the cell,
// and the delegate that gives it to the view. Enter commits, Escape reverts, the
// box losing the focus commits; neither key goes further, so neither reaches the
// window. The text goes into the model through setData, the one commit path.

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tabulon {

class CellEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit CellEditor(QWidget* parent = nullptr);
};

// One editor serves every edit of a view: it is made once, shown by the view for
// an edit and hidden again when the view closes it, so that it can be reached
// (and checked) between edits.
class CellEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The editor is a child of viewport.
  CellEditDelegate(QWidget* viewport, QObject* parent);

  CellEditor* editor() const { return m_editor; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  // Over the cell: its left, top and height, and the column's full width.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // What Enter does: the editor's text goes into the model and the editor closes.
  void CommitAndClose(QWidget* editor);
  // What Escape does: the editor closes and the cell stays as it was.
  void Revert(QWidget* editor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<CellEditor> m_editor;
};

}  // namespace tabulon
