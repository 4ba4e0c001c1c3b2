/*
 * Keeps opened workbooks under numeric handles and copies a chosen sheet of one into a grid.
 * ReadSheetList opens the file and stores its reader under a new handle, and ImportSheet finds the
 * reader by that handle. Both leave the reason of a failure in shared state that outlives the
 * call.
 */
#include "SheetImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <map>
#include <memory>

#include "WorkbookReader.h"
#include "platform/grid/Spread.h"

namespace workbook {

namespace {

// The log file is kept with the reader, so ImportSheet writes to the log its listing used.
struct OpenBook {
  std::unique_ptr<WorkbookReader> reader;
  QString logFile;
};

// Screens list a workbook again and again and never close it; only the most
// recent ones stay open.
constexpr int kKeptBooks = 8;
std::map<int, OpenBook>& Books() {
  static std::map<int, OpenBook> books;
  return books;
}
int gNextHandle = 1;
QString gLastError;
QList<QPair<int, int>> gLastFormulas;

// An empty name turns logging off, and a log that cannot be opened is passed over, so it cannot
// fail an import.
void Log(const QString& logFile, const QString& line, bool replace = false) {
  if (logFile.isEmpty()) return;
  QFile f(logFile);
  if (!f.open(replace ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) return;
  QTextStream(&f) << QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss") << ' ' << line << '\n';
}

}  // namespace

QString LastImportError() { return gLastError; }

QList<QPair<int, int>> LastImportFormulas() { return gLastFormulas; }

bool ReadSheetList(const QString& fileName, QStringList& names, int& count, const QString& logFile, int& handle,
                   bool replaceLog) {
  names.clear();
  count = 0;
  handle = 0;
  Log(logFile, QStringLiteral("시트 목록: ") + QDir::toNativeSeparators(fileName), replaceLog);
  auto reader = std::make_unique<WorkbookReader>();
  if (!reader->Open(fileName)) {
    gLastError = reader->ErrorText();
    Log(logFile, QStringLiteral("오류: ") + gLastError);
    return false;
  }
  names = reader->SheetNames();
  count = int(names.size());
  Log(logFile, QStringLiteral("시트 %1개: %2").arg(count).arg(names.join(", ")));
  if (count == 0) {
    gLastError = QStringLiteral("엑셀파일에 시트가 없습니다: ") + QDir::toNativeSeparators(fileName);
    Log(logFile, QStringLiteral("오류: ") + gLastError);
    return false;
  }
  // Handles only grow, so begin() is the book opened longest ago. With 8 books open, the next
  // listing closes the oldest, and its handle stops working.
  auto& books = Books();
  while (int(books.size()) >= kKeptBooks) books.erase(books.begin());
  handle = gNextHandle++;
  books[handle] = OpenBook{std::move(reader), logFile};
  return true;
}

bool ImportSheet(Spread& spd, int handle, const QString& sheetName) {
  auto& books = Books();
  const auto it = books.find(handle);
  if (it == books.end()) {
    gLastError = QStringLiteral("열린 엑셀파일이 없습니다");
    return false;
  }
  gLastFormulas.clear();
  OpenBook& book = it->second;
  Log(book.logFile, QStringLiteral("시트 가져오기: ") + sheetName);
  // The sheet is read in full before the grid is touched, so a failed read costs the grid nothing.
  SheetData sheet;
  if (!book.reader->ReadSheet(sheetName, sheet)) {
    gLastError = book.reader->ErrorText();
    Log(book.logFile, QStringLiteral("오류: ") + gLastError);
    return false;
  }
  // The earlier redraw state is put back, not simply switched on, as the caller may have it off.
  const bool redraw = spd.ReDraw();
  spd.SetReDraw(false);
  spd.SetMaxRows(0);  // drops every row the grid had
  spd.SetMaxRows(sheet.RowCount());
  if (spd.MaxCols() < sheet.ColCount()) spd.SetMaxCols(sheet.ColCount());
  // The callback gives row then column, while SetText takes column then row.
  sheet.ForEachCell([&](int row, int col, const QString& text) { spd.SetText(col, row, text); });
  sheet.ForEachFormula([](int row, int col) { gLastFormulas.append({row, col}); });
  spd.SetReDraw(redraw);
  Log(book.logFile, QStringLiteral("%1행 %2열").arg(sheet.RowCount()).arg(sheet.ColCount()));
  return true;
}

}  // namespace workbook
