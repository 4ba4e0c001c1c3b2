// Reads workbooks that users bring in: the sheet names in workbook order and
// the cells of one sheet as the texts a spreadsheet program shows. Office
// Open XML workbooks (.xlsx) and the older binary workbooks (.xls) are told
// apart by their content, not by the file name. A damaged, truncated or
// foreign file makes Open or ReadSheet return false with ErrorText set.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace workbook {

// One sheet's cells as text, rows and columns counted from 1.
class SheetData {
 public:
  QString name;

  // Last row and last column that hold a cell (0 for an empty sheet).
  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  // Empty for cells that do not exist.
  QString Text(int row, int col) const { return cells_.value(Key(row, col)); }
  void SetText(int row, int col, const QString& text);
  // Calls f(row, col, text) for every cell that holds a text, in no set order.
  void ForEachCell(const std::function<void(int, int, const QString&)>& f) const;
  // Cells that hold a formula. Their text is the value the file keeps for
  // it, if any: none from an .xls (libfreexl gives none) nor from a file
  // whose writer did not compute it.
  void MarkFormula(int row, int col);
  bool IsFormula(int row, int col) const { return formulas_.contains(Key(row, col)); }
  // Calls f(row, col) for every formula cell, in no set order.
  void ForEachFormula(const std::function<void(int, int)>& f) const;

 private:
  static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
  QHash<quint64, QString> cells_;
  QSet<quint64> formulas_;
  int rows_ = 0, cols_ = 0;
};

class WorkbookReader {
 public:
  WorkbookReader();
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  bool Open(const QString& path);
  QString Path() const;
  // Names of every sheet, in workbook order.
  QStringList SheetNames() const;
  // Reads the sheet of that name (compared without regard to case, as sheet
  // names are) or by its position counted from 0.
  bool ReadSheet(const QString& name, SheetData& out);
  bool ReadSheet(int index, SheetData& out);
  QString ErrorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace workbook
