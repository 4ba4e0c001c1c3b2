// Writes the seed corpus of the fuzz targets with our own writers:
//   make_corpus DIR     (fills DIR/xlsx, DIR/template and DIR/ini)
#include "platform/ini/Profile.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const QString dir = QString::fromLocal8Bit(argv[1]);
  for (const char* sub : {"xlsx", "template", "ini"}) QDir(dir).mkpath(QString::fromLatin1(sub));
  using workbook::CellFormat;
  {
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("상품"));
    w.SetText(s, 0 + 1, 0 + 1, QStringLiteral("상품명"));
    w.SetText(s, 0 + 1, 1 + 1, QStringLiteral("금액"));
    w.SetText(s, 1 + 1, 0 + 1, QStringLiteral("캠코더 \"A\" & <B>"));
    CellFormat money;
    money.numberFormat = QStringLiteral("#,##0");
    money.bold = true;
    w.SetNumber(s, 1 + 1, 1 + 1, 35000, money);
    w.SetNumber(s, 2 + 1, 1 + 1, -0.25);
    CellFormat date;
    date.numberFormat = QStringLiteral("yyyy-mm-dd");
    w.SetNumber(s, 3 + 1, 2 + 1, 47000, date);
    w.SetBlank(s, 4 + 1, 3 + 1, money);
    w.AddSheet(QStringLiteral("빈 시트"));
    if (!w.Save(dir + QStringLiteral("/xlsx/goods.xlsx"))) std::fprintf(stderr, "%s\n", qPrintable(w.ErrorText()));
    QFile::copy(dir + QStringLiteral("/xlsx/goods.xlsx"), dir + QStringLiteral("/template/goods.xlsx"));
  }
  {
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("Sheet1"));
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 4; ++c) w.SetText(s, r + 1, c + 1, QStringLiteral("%1-%2").arg(r).arg(c));
    w.Save(dir + QStringLiteral("/xlsx/grid.xlsx"));
    QFile::copy(dir + QStringLiteral("/xlsx/grid.xlsx"), dir + QStringLiteral("/template/grid.xlsx"));
  }
  const QString ini = dir + QStringLiteral("/ini/RurEzez.ini");
  QFile::remove(ini);
  profile::WriteString(QStringLiteral("VIEW"), QStringLiteral("Col1"), QStringLiteral("1"), ini);
  profile::WriteString(QStringLiteral("VIEW"), QStringLiteral("Col2"), QStringLiteral("0"), ini);
  profile::WriteString(QStringLiteral("설정"), QStringLiteral("지점명"), QStringLiteral("본점 (서울)"), ini);
  profile::WriteString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("C:\\data\\a=b;c"), ini);
  std::printf("corpus written to %s\n", argv[1]);
  return 0;
}
