#pragma once
// The settings dialog: changes column visibility, unit and decimals in the main
// window at once, and writes every key it shows to Config.dat when it closes,
// however it closes (there is no cancel).

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tabulon {

class CMainDlg;
class RegistrarLauncher;
class TextSpinBox;

class CSettingDlg : public QDialog {
  Q_OBJECT

 public:
  CSettingDlg(CMainDlg& main, RegistrarLauncher& registrar);

  void done(int result) override;

 private:
  void Build();
  void Load();
  void Save();

  CMainDlg& m_main;
  RegistrarLauncher& m_registrar;
  bool m_saved = false;

  QCheckBox* m_runByMenu = nullptr;
  QCheckBox* m_alertColor = nullptr;
  QLineEdit* m_alertPix = nullptr;
  std::array<QCheckBox*, 12> m_columns{};
  QComboBox* m_unit = nullptr;
  QComboBox* m_amountDecimals = nullptr;
  QComboBox* m_areaDecimals = nullptr;
  TextSpinBox* m_rowHeight = nullptr;
  QLineEdit* m_printTitle = nullptr;
  QLineEdit* m_printFooter = nullptr;
};

}  // namespace tabulon
