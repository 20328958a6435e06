// Build tool: renders the icon's SVG into the PNGs of the hicolor theme.
// Usage: tabulon-render-icon SVG OUTDIR NAME   (writes OUTDIR/SIZE/NAME.png)

#include <QDir>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

#include "gui/res/render_icon.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SVG OUTDIR NAME\n", argv[0]);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int size : tabulon::kIconSizes) {
    const QString dir = outDir + QLatin1Char('/') + QString::number(size);
    const QString file = dir + QLatin1Char('/') + name + QLatin1String(".png");
    if (!QDir().mkpath(dir) || !tabulon::RenderIcon(svg, size).save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return 1;
    }
  }
  return 0;
}
