// Build tool: draws the icon's SVG at every size into OUTDIR/SIZE/NAME.png (the
// window icon and the desktop theme's pictures) and packs them into OUTDIR/NAME.ico
// (the Windows programs' icon).
// Usage: tabulon-render-icon SVG OUTDIR NAME

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

#include "../icon_sizes.h"
#include "render_icon.h"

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
  QList<QByteArray> pngs;
  for (int size : tabulon::kIconSizes) {
    const QString dir = outDir + QLatin1Char('/') + QString::number(size);
    const QString file = dir + QLatin1Char('/') + name + QLatin1String(".png");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QSaveFile out(file);
    if (!QDir().mkpath(dir) || !tabulon::RenderIcon(svg, size).save(&buffer, "PNG") ||
        !out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit()) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return 1;
    }
    pngs.append(png);
  }
  const QString icoFile = outDir + QLatin1Char('/') + name + QLatin1String(".ico");
  const QByteArray ico = tabulon::IcoOfPngs(pngs);
  QSaveFile out(icoFile);
  if (ico.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() ||
      !out.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(icoFile));
    return 1;
  }
  return 0;
}
