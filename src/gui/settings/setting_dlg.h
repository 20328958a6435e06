#pragma once
// The settings dialog: changes column visibility, unit and decimals of the state
// at once, and writes every key it shows to Config.dat when it closes, however it
// closes (there is no cancel). A failed write is shown with the file and the reason.

#include <QDialog>

#include <array>

#include "core/table/result_columns.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tabulon {

class MainState;
class RegistrarLauncher;
class ChoiceComboBox;
class TextSpinBox;

class CSettingDlg : public QDialog {
  Q_OBJECT

 public:
  CSettingDlg(MainState& state, RegistrarLauncher& registrar, QWidget* parent = nullptr);

  void done(int result) override;

 private:
  void Build();
  void Load();
  void Save();

  MainState& m_state;
  RegistrarLauncher& m_registrar;
  bool m_saved = false;

  QCheckBox* m_runByMenu = nullptr;
  QCheckBox* m_alertColor = nullptr;
  QLineEdit* m_alertPix = nullptr;
  std::array<QCheckBox*, kStoredColumnCount> m_columns{};
  ChoiceComboBox* m_unit = nullptr;
  ChoiceComboBox* m_amountDecimals = nullptr;
  ChoiceComboBox* m_areaDecimals = nullptr;
  TextSpinBox* m_rowHeight = nullptr;
  QLineEdit* m_printTitle = nullptr;
  QLineEdit* m_printFooter = nullptr;
};

}  // namespace tabulon
