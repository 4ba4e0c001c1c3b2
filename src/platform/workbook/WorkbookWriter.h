// Writes a new Office Open XML workbook (.xlsx) with cell formats. Rows and
// columns count from 1. Nothing reaches the target path until Save succeeds,
// so a failed save never leaves a half-written file under the user's name.
#pragma once

#include <QColor>
#include <QString>
#include <memory>

namespace workbook {

struct CellFormat {
  bool bold = false;
  QColor background;            // invalid: no fill
  QColor color;                 // font colour; invalid: automatic
  Qt::Alignment alignment = {};  // horizontal and vertical parts are used
  QString numberFormat;         // such as "#,##0"; empty: General
  bool border = false;          // thin border on all four sides
  bool wrap = false;
  bool shrink = false;          // shrink the text to the cell's width
  bool underline = false;       // a thin line under the cell (a line to sign on)
  double fontSize = 0;          // points; 0: the default
  QString fontName;             // empty: the default

  bool IsDefault() const;
  QString Key() const;
};

class WorkbookWriter {
 public:
  WorkbookWriter();
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // Adds a sheet at the end and returns its number (from 0), or -1 when the
  // name is not allowed (empty, longer than 31, one of []:*?/\, a duplicate).
  int AddSheet(const QString& name);
  void SetText(int sheet, int row, int col, const QString& text, const CellFormat& format = {});
  void SetNumber(int sheet, int row, int col, double value, const CellFormat& format = {});
  // A formula ("=SUM(A1:A9)") without a stored result.
  void SetFormula(int sheet, int row, int col, const QString& formula, const CellFormat& format = {});
  // Formats a cell without a value.
  void SetBlank(int sheet, int row, int col, const CellFormat& format);
  // Width in characters of the default font.
  void SetColumnWidth(int sheet, int col, double width);
  // Columns first to last left out of view and print.
  void HideColumns(int sheet, int first, int last);
  // Height in points.
  void SetRowHeight(int sheet, int row, double height);
  // One cell over rows r1..r2 and columns c1..c2, holding `text`.
  void MergeCells(int sheet, int r1, int c1, int r2, int c2, const QString& text, const CellFormat& format);
  // A4 portrait, the rows r1..r2 and columns c1..c2 printed on one page,
  // scaled down when they do not fit (r1 0: the rows and columns in use).
  void SetOnePageA4(int sheet, int r1, int c1, int r2, int c2);

  // Writes the workbook to `path`, replacing a file that is there.
  bool Save(const QString& path);
  QString ErrorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace workbook
