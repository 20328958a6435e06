/*
 * Builds a fixed about box on one grid. The icon, at 48 pixels, spans rows 0 to 3 of column 0, and
 * each of the four text lines takes a row in column 1. Two description lines span both columns
 * below them, and an OK button at the bottom right accepts the dialog.
 */
#include "gui/mainwnd/about_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/controls/app_icons.h"

namespace tabulon {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutDlg"));
  setWindowTitle(QStringLiteral("关于"));
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(48, 48));
  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
  const QString lines[] = {
      QStringLiteral("图片尺寸统计工具1.2 版"),
      QStringLiteral("版权所有 (C) Tabulon 开发组"),
      QStringLiteral("技术支持：请见随程序附带的说明文件"),
      QStringLiteral("本软件按原样提供，不附带任何担保"),
  };
  int row = 0;
  // row keeps counting after the loop, so the description lines land in rows 4 and 5 and the
  // button in row 6.
  for (const QString& text : lines) grid->addWidget(new QLabel(text, this), row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("本软件能对文件夹里的图片自动扫描尺寸并统计出面积和价"), this),
                  row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("格，是冲印、影楼、后期制作、设计工作室等行业的必备工具。"), this),
                  row++, 0, 1, 2);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(ok, row, 1, Qt::AlignRight);
}

}  // namespace tabulon
