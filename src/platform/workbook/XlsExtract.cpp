#include "XlsExtract.h"

#include "NumberFormat.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <freexl.h>

namespace workbook {

namespace {

// Beyond this many cells a sheet is refused rather than read into memory.
// The fuzz build sets a small limit so that each input stays quick.
#ifndef MARROWBY_XLS_MAX_CELLS
#define MARROWBY_XLS_MAX_CELLS 20'000'000
#endif
constexpr qint64 kMaxCells = MARROWBY_XLS_MAX_CELLS;
constexpr quint32 kMagic = 0x584C5331;  // "XLS1"
constexpr int kHelperSeconds = 120;

QString CellText(const FreeXL_CellValue& v) {
  switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return GeneralNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default: return {};
  }
}

QString HelperPath() {
  const QString beside = QCoreApplication::applicationDirPath() + u'/' + kXlsExtractProgram;
  if (QFileInfo(beside).isExecutable()) return beside;
#ifdef MARROWBY_XLS_EXTRACT
  const QString built = QStringLiteral(MARROWBY_XLS_EXTRACT);
  if (QFileInfo(built).isExecutable()) return built;
#endif
  return {};
}

}  // namespace

bool ExtractXlsInProcess(const QString& path, XlsWorkbook* out, QString* why) {
  const void* xls = nullptr;
  struct Closer {
    const void*& h;
    ~Closer() {
      if (h) freexl_close(h);
    }
  } closer{xls};
  auto fail = [&](const QString& text) {
    if (why) *why = text;
    return false;
  };
  const int rc = freexl_open(QFile::encodeName(path).constData(), &xls);
  if (rc != FREEXL_OK) return fail(QStringLiteral("손상되었거나 지원하지 않는 형식, 오류 %1").arg(rc));
  unsigned int value = 0;
  if (freexl_get_info(xls, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED)
    return fail(QStringLiteral("암호가 걸린 파일"));
  unsigned int count = 0;
  if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    return fail(QStringLiteral("시트 목록을 읽을 수 없음"));
  out->sheets.clear();
  for (unsigned int i = 0; i < count; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls, (unsigned short)i, &name) != FREEXL_OK || !name)
      return fail(QStringLiteral("시트 이름을 읽을 수 없음"));
    SheetData sheet;
    sheet.name = QString::fromUtf8(name);
    if (freexl_select_active_worksheet(xls, (unsigned short)i) != FREEXL_OK)
      return fail(QStringLiteral("시트를 선택할 수 없음"));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls, &rows, &cols) != FREEXL_OK)
      return fail(QStringLiteral("시트 크기를 읽을 수 없음"));
    if (qint64(rows) * cols > kMaxCells) return fail(QStringLiteral("셀이 너무 많습니다"));
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(xls, r, c, &v) != FREEXL_OK) return fail(QStringLiteral("셀을 읽을 수 없음"));
        if (v.type == FREEXL_CELL_NULL) continue;  // a sheet's declared size is mostly empty cells
        sheet.SetText(int(r) + 1, int(c) + 1, CellText(v));
      }
    out->sheets << sheet;
  }
  return true;
}

void WriteXlsWorkbook(QIODevice& to, const XlsWorkbook& book) {
  QDataStream s(&to);
  s << kMagic << qint32(book.sheets.size());
  for (const SheetData& sheet : book.sheets) {
    qint32 cells = 0;
    sheet.ForEachCell([&](int, int, const QString&) { ++cells; });
    s << sheet.name << cells;
    sheet.ForEachCell([&](int r, int c, const QString& t) { s << qint32(r) << qint32(c) << t; });
  }
}

bool ReadXlsWorkbook(QIODevice& from, XlsWorkbook* book) {
  QDataStream s(&from);
  quint32 magic = 0;
  qint32 count = 0;
  s >> magic >> count;
  if (magic != kMagic || count < 0 || count > 65535) return false;
  book->sheets.clear();
  for (qint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    SheetData sheet;
    qint32 cells = 0;
    s >> sheet.name >> cells;
    if (cells < 0 || cells > kMaxCells) return false;
    for (qint32 k = 0; k < cells && s.status() == QDataStream::Ok; ++k) {
      qint32 r = 0, c = 0;
      QString t;
      s >> r >> c >> t;
      sheet.SetText(r, c, t);
    }
    book->sheets << sheet;
  }
  return s.status() == QDataStream::Ok;
}

bool ExtractXls(const QString& path, XlsWorkbook* out, QString* why) {
  const QString helper = HelperPath();
  // Never read in this process instead: that is what the helper is for.
  if (helper.isEmpty()) {
    if (why) *why = QStringLiteral("%1 프로그램이 없습니다").arg(kXlsExtractProgram);
    return false;
  }
  QProcess p;
  p.setProgram(helper);
  p.setArguments({path});
  p.start();
  const bool done = p.waitForStarted() && p.waitForFinished(kHelperSeconds * 1000);
  if (!done) {
    p.kill();
    p.waitForFinished();
  }
  if (!done || p.exitStatus() != QProcess::NormalExit) {
    if (why) *why = QStringLiteral("손상되었거나 지원하지 않는 형식");
    return false;
  }
  if (p.exitCode() != 0) {
    if (why) *why = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return false;
  }
  if (!ReadXlsWorkbook(p, out)) {
    if (why) *why = QStringLiteral("손상되었거나 지원하지 않는 형식");
    return false;
  }
  return true;
}

}  // namespace workbook
