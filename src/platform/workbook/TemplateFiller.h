// Fills cells of an existing .xlsx template and saves the result as a new
// file. Only the sheets that receive values are rewritten; every other part
// of the template (other sheets, pictures, print settings, macros, styles) is
// copied as it is. A filled cell keeps the template's format for that cell.
// When the template holds formulas the copy asks the spreadsheet program to
// recalculate on opening, so totals follow the filled values.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace workbook {

class TemplateFiller {
 public:
  TemplateFiller();
  ~TemplateFiller();
  TemplateFiller(const TemplateFiller&) = delete;
  TemplateFiller& operator=(const TemplateFiller&) = delete;

  bool Open(const QString& templatePath);
  QStringList SheetNames() const;
  bool HasSheet(const QString& sheet) const;

  // Rows and columns count from 1; sheet names compare without regard to
  // case. An empty text clears the cell's value and keeps its format.
  void SetText(const QString& sheet, int row, int col, const QString& text);
  void SetNumber(const QString& sheet, int row, int col, double value);
  // The cell's text as it will be saved: a value set here, else the
  // template's own.
  QString Text(const QString& sheet, int row, int col);

  // Adds a copy of sheet `from` at the end of the workbook, named `name`,
  // with its print settings and the cells set on `from` so far; cells set on
  // it afterwards go to the copy only.
  // False when `from` is not there or `name` is taken or not allowed.
  bool CopySheet(const QString& from, const QString& name);
  // Leaves a sheet of the template out of the copy (a hidden sheet would
  // still print).
  void RemoveSheet(const QString& sheet);

  // Writes the filled copy to `path` (never over the template itself).
  bool SaveAs(const QString& path);
  QString ErrorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace workbook
