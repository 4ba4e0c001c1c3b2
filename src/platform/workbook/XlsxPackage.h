// Pieces of an Office Open XML workbook package shared by the .xlsx reader
// and the template filler: the zip container, the relationship parts that
// lead from the package to its sheets, and A1 cell references.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct zip;

namespace workbook::xlsx {

// Read-only view of a zip file. Entry names are looked up without regard to
// case, as package part names are case-insensitive.
class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool Open(const QString& path, QString* error);
  bool Has(const QString& part) const;
  // Whole entry, uncompressed. Refuses entries above kMaxPartSize so that a
  // crafted file cannot exhaust memory.
  std::optional<QByteArray> Read(const QString& part, QString* error) const;
  // Entry index as libzip counts it, or -1.
  qint64 IndexOf(const QString& part) const;

  static constexpr qint64 kMaxPartSize = 512LL * 1024 * 1024;

 private:
  struct zip* zip_ = nullptr;
};

struct SheetPart {
  QString name;  // as the user sees it on the sheet tab
  QString part;  // package part, such as "xl/worksheets/sheet1.xml"
};

// What the workbook part says about the whole workbook.
struct PackageInfo {
  QString workbookPart;       // usually "xl/workbook.xml"
  QList<SheetPart> sheets;    // in workbook order
  QString sharedStringsPart;  // empty when the workbook has none
  QString stylesPart;         // empty when the workbook has none
  QString calcChainPart;      // empty when the workbook has none
  QString workbookRelsPart;   // relationships of the workbook part
  bool date1904 = false;
};

bool ReadPackageInfo(const ZipReader& zip, PackageInfo& info, QString* error);

// Part name that a relationship target names, seen from the part that owns
// the relationship ("xl/workbook.xml" + "worksheets/sheet1.xml").
QString ResolveTarget(const QString& sourcePart, const QString& target);
// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelsPartOf(const QString& part);

// Column number (1-based) to letters: 1 -> "A", 27 -> "AA".
QString ColumnName(int col);
// "B3" -> row 3, col 2. False for anything that is not a cell inside the
// largest sheet the format allows.
bool ParseCellRef(QStringView ref, int& row, int& col);

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

}  // namespace workbook::xlsx
