/*
 * Builds an .xlsx file with libxlsxwriter inside a temporary folder and puts it in place on Save.
 * Callers count rows and columns from 1, the library from 0, and the index from AddSheet picks the
 * sheet. The cell setters return nothing: the first failure is kept in the error string, and Save
 * then returns false without touching the target. Save closes the library's workbook and works
 * once, so sheets and cells have to be set before it.
 */
#include "WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace workbook {

// A default format is passed to the library as none at all, so a field left out here would have no
// effect when set alone.
bool CellFormat::IsDefault() const {
  return !bold && !background.isValid() && !color.isValid() && alignment == Qt::Alignment() && numberFormat.isEmpty() &&
         !border && !wrap && !shrink && !underline && fontSize == 0 && fontName.isEmpty();
}

// Format uses this as its cache key: cells with equal keys share one library format, so whatever
// changes the look has to be part of it.
QString CellFormat::Key() const {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
      .arg(int(bold))
      .arg(background.isValid() ? background.name() : QString())
      .arg(color.isValid() ? color.name() : QString())
      .arg(int(alignment))
      .arg(numberFormat)
      .arg(int(border))
      .arg(int(wrap))
      .arg(int(shrink))
      .arg(int(underline))
      .arg(fontSize)
      .arg(fontName);
}

namespace {

// The longest text a cell can hold.
constexpr int kMaxCellText = 32767;

// Packs the colour as 0xRRGGBB: (255, 255, 0) gives 0xFFFF00. Transparency is dropped.
lxw_color_t Rgb(const QColor& c) { return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()); }

QString LxwError(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

}  // namespace

struct WorkbookWriter::Impl {
  // Members are destroyed after the destructor body, so the folder still exists when the body
  // closes the workbook into it.
  QTemporaryDir tmp;
  QString tmpPath;
  QByteArray tmpDirName;  // the library keeps a pointer to it
  lxw_workbook* wb = nullptr;
  std::vector<lxw_worksheet*> sheets;
  // The formats belong to the workbook and are freed with it; these are borrowed pointers.
  QHash<QString, lxw_format*> formats;
  QString error;
  bool saved = false;

  Impl() {
    if (!tmp.isValid()) {
      error = QStringLiteral("임시 폴더를 만들 수 없습니다");
      // Leaves wb null: AddSheet then returns -1 and Save false, with this message kept.
      return;
    }
    tmpPath = tmp.filePath("book.xlsx");
    lxw_workbook_options options{};
    tmpDirName = QFile::encodeName(tmp.path());
    options.tmpdir = tmpDirName.data();
    wb = workbook_new_opt(QFile::encodeName(tmpPath).constData(), &options);
    if (!wb) error = QStringLiteral("통합문서를 만들 수 없습니다");
  }

  ~Impl() {
    // workbook_close both writes and frees; an unsaved book is written into
    // the temporary folder and removed with it.
    if (wb) workbook_close(wb);
  }

  // Keeps the first error, the likeliest cause of those after it. A 0 for row or column marks a
  // setting of a whole column or row.
  void Note(lxw_error e, int row, int col) {
    if (e == LXW_NO_ERROR || !error.isEmpty()) return;
    error = QStringLiteral("셀 (%1, %2): %3").arg(row).arg(col).arg(LxwError(e));
  }

  // The -1 of a refused AddSheet may be passed on to the setters: it ends here, and the message
  // from AddSheet is kept.
  lxw_worksheet* Sheet(int index) {
    if (index < 0 || index >= int(sheets.size())) {
      if (error.isEmpty()) error = QStringLiteral("없는 시트 번호: %1").arg(index);
      return nullptr;
    }
    return sheets[size_t(index)];
  }

  // Returns null for a default format. Otherwise cells with the same look share one format, so the
  // result must not be altered for a single cell.
  lxw_format* Format(const CellFormat& f) {
    if (f.IsDefault() || !wb) return nullptr;
    const QString key = f.Key();
    if (auto it = formats.constFind(key); it != formats.constEnd()) return *it;
    lxw_format* fmt = workbook_add_format(wb);
    if (f.bold) format_set_bold(fmt);
    if (f.background.isValid()) {
      format_set_pattern(fmt, LXW_PATTERN_SOLID);
      format_set_bg_color(fmt, Rgb(f.background));
    }
    if (f.color.isValid()) format_set_font_color(fmt, Rgb(f.color));
    // Qt keeps both directions in one flag set. They are split because the library takes them in
    // separate calls, and one does not undo the other.
    const auto h = f.alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignLeft) format_set_align(fmt, LXW_ALIGN_LEFT);
    else if (h & Qt::AlignHCenter) format_set_align(fmt, LXW_ALIGN_CENTER);
    else if (h & Qt::AlignRight) format_set_align(fmt, LXW_ALIGN_RIGHT);
    const auto v = f.alignment & Qt::AlignVertical_Mask;
    if (v & Qt::AlignTop) format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
    else if (v & Qt::AlignVCenter) format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
    else if (v & Qt::AlignBottom) format_set_align(fmt, LXW_ALIGN_VERTICAL_BOTTOM);
    if (!f.numberFormat.isEmpty()) format_set_num_format(fmt, f.numberFormat.toUtf8().constData());
    if (f.border) format_set_border(fmt, LXW_BORDER_THIN);
    if (f.wrap) format_set_text_wrap(fmt);
    if (f.shrink) format_set_shrink(fmt);
    // A thin line along the bottom of the cell, not underlined text.
    if (f.underline) format_set_bottom(fmt, LXW_BORDER_THIN);
    if (f.fontSize > 0) format_set_font_size(fmt, f.fontSize);
    if (!f.fontName.isEmpty()) format_set_font_name(fmt, f.fontName.toUtf8().constData());
    formats.insert(key, fmt);
    return fmt;
  }
};

WorkbookWriter::WorkbookWriter() : d(std::make_unique<Impl>()) {}
WorkbookWriter::~WorkbookWriter() = default;

int WorkbookWriter::AddSheet(const QString& name) {
  if (!d->wb || d->saved) return -1;
  const QByteArray utf8 = name.toUtf8();
  // The library counts the length in characters; the format allows 31.
  const lxw_error check = name.isEmpty() || name.size() > 31
                              ? LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED
                              : workbook_validate_sheet_name(d->wb, utf8.constData());
  if (check != LXW_NO_ERROR) {
    d->error = QStringLiteral("시트 이름을 쓸 수 없습니다: %1 (%2)").arg(name, LxwError(check));
    return -1;
  }
  lxw_worksheet* ws = workbook_add_worksheet(d->wb, utf8.constData());
  if (!ws) {
    d->error = QStringLiteral("시트를 만들 수 없습니다: ") + name;
    return -1;
  }
  d->sheets.push_back(ws);
  return int(d->sheets.size()) - 1;
}

void WorkbookWriter::SetText(int sheet, int row, int col, const QString& text, const CellFormat& format) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  if (text.isEmpty()) {
    SetBlank(sheet, row, col, format);
    return;
  }
  // A longer text is cut, not refused: of 40000 UTF-16 units the first 32767 are kept. Cutting
  // before the conversion matters because the limit is not in bytes.
  const QByteArray utf8 = (text.size() > kMaxCellText ? text.left(kMaxCellText) : text).toUtf8();
  // Row 0 turns into the largest unsigned value after the subtraction, which the library refuses,
  // so a bad position arrives in Note as an error.
  d->Note(worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), utf8.constData(), d->Format(format)),
          row, col);
}

void WorkbookWriter::SetNumber(int sheet, int row, int col, double value, const CellFormat& format) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  if (!std::isfinite(value)) {
    // The format has no infinity or NaN; keep what the value says as text.
    SetText(sheet, row, col, QString::number(value), format);
    return;
  }
  d->Note(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value, d->Format(format)), row, col);
}

void WorkbookWriter::SetFormula(int sheet, int row, int col, const QString& formula, const CellFormat& format) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  const QByteArray utf8 = formula.toUtf8();
  // No computed result is handed over, so a reader that does not calculate will not find the true
  // value in the file.
  d->Note(worksheet_write_formula(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), utf8.constData(), d->Format(format)),
          row, col);
}

void WorkbookWriter::SetBlank(int sheet, int row, int col, const CellFormat& format) {
  lxw_worksheet* ws = d->Sheet(sheet);
  // The position is checked here because a blank without a format returns before the library sees
  // it; row 0 would then go unnoticed.
  if (!ws || row < 1 || col < 1) {
    if (ws) d->Note(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, row, col);
    return;
  }
  // A blank without a format is no cell at all.
  if (format.IsDefault()) return;
  d->Note(worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), d->Format(format)), row, col);
}

void WorkbookWriter::SetColumnWidth(int sheet, int col, double width) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  d->Note(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr), 0, col);
}

void WorkbookWriter::HideColumns(int sheet, int first, int last) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  lxw_row_col_options hidden{};
  hidden.hidden = 1;
  // The range includes both ends. The columns keep the default width for when they are shown
  // again.
  d->Note(worksheet_set_column_opt(ws, lxw_col_t(first - 1), lxw_col_t(last - 1), LXW_DEF_COL_WIDTH, nullptr, &hidden),
          0, first);
}

void WorkbookWriter::SetRowHeight(int sheet, int row, double height) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  d->Note(worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr), row, 0);
}

void WorkbookWriter::MergeCells(int sheet, int r1, int c1, int r2, int c2, const QString& text,
                                const CellFormat& format) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  // The library does not merge a single cell, so a range of one is written as a plain cell.
  if (r1 == r2 && c1 == c2) {
    if (text.isEmpty()) SetBlank(sheet, r1, c1, format);
    else SetText(sheet, r1, c1, text, format);
    return;
  }
  const QByteArray utf8 = text.toUtf8();
  d->Note(worksheet_merge_range(ws, lxw_row_t(r1 - 1), lxw_col_t(c1 - 1), lxw_row_t(r2 - 1), lxw_col_t(c2 - 1),
                                utf8.constData(), d->Format(format)),
          r1, c1);
  // A range made for a value holds no text of its own, not even an empty one.
  if (text.isEmpty() && d->Format(format))
    d->Note(worksheet_write_blank(ws, lxw_row_t(r1 - 1), lxw_col_t(c1 - 1), d->Format(format)), r1, c1);
}

void WorkbookWriter::SetOnePageA4(int sheet, int r1, int c1, int r2, int c2) {
  lxw_worksheet* ws = d->Sheet(sheet);
  if (!ws) return;
  constexpr uint8_t kA4 = 9;
  worksheet_set_paper(ws, kA4);
  worksheet_set_portrait(ws);
  worksheet_set_margins(ws, 0.5, 0.5, 0.6, 0.6);
  worksheet_center_horizontally(ws);
  // Scales the sheet to one page in width and height, however many rows it has.
  worksheet_fit_to_pages(ws, 1, 1);
  // A first row below 1 means no print area; the page settings above still apply.
  if (r1 < 1) return;
  d->Note(worksheet_print_area(ws, lxw_row_t(r1 - 1), lxw_col_t(c1 - 1), lxw_row_t(r2 - 1), lxw_col_t(c2 - 1)), r1,
          c1);
}

bool WorkbookWriter::Save(const QString& path) {
  if (!d->wb || d->saved) {
    if (d->error.isEmpty()) d->error = QStringLiteral("이미 저장된 통합문서입니다");
    return false;
  }
  // Set before closing, so a failed save cannot be tried again with the same writer.
  d->saved = true;
  const lxw_error e = workbook_close(d->wb);
  // The close has freed the workbook; a pointer left here would make the destructor close it a
  // second time.
  d->wb = nullptr;
  // Errors from the setters are looked at after the close, because the close is also what frees
  // the library's memory.
  if (!d->error.isEmpty()) return false;
  if (e != LXW_NO_ERROR) {
    d->error = LxwError(e);
    return false;
  }
  // Copy beside the target first, then swap it in, so the old file stays
  // until the new one is complete.
  const QString part = path + ".part";
  // QFile::copy does not overwrite, so a part file left from an earlier run would make it fail.
  QFile::remove(part);
  if (!QFile::copy(d->tmpPath, part)) {
    d->error = QStringLiteral("파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(path);
    return false;
  }
  // QFile::rename does not overwrite either, so the old file has to go first. If it cannot be
  // removed, the rename is not tried and the old file stays.
  if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(part, path)) {
    QFile::remove(part);
    d->error = QStringLiteral("파일을 바꿀 수 없습니다: ") + QDir::toNativeSeparators(path);
    return false;
  }
  return true;
}

QString WorkbookWriter::ErrorText() const { return d->error; }

}  // namespace workbook
