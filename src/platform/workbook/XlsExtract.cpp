/*
 * Runs the helper on one .xls path and turns the byte stream it prints into sheets. ExtractXls
 * checks in turn that the helper was found, ended in time, exited with 0 and printed a stream that
 * ReadXlsWorkbook accepts. The stream carries typed values, and numbers become text here. Sheets
 * are added to the result as they are read, so after a false return it may hold the first few and
 * must not be used.
 */
#include "XlsExtract.h"

#include "NumberFormat.h"
#include "XlsStream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QProcess>

#include <climits>

namespace workbook {

namespace {

// Limits the wait for the helper to end, not for it to start.
constexpr int kHelperSeconds = 120;

// The helper beside the program wins over the one at the build's path; an empty result means
// neither is there and executable.
QString HelperPath() {
  const QString beside = QCoreApplication::applicationDirPath() + u'/' + kXlsExtractProgram;
  if (QFileInfo(beside).isExecutable()) return beside;
#ifdef MARROWBY_XLS_EXTRACT
  const QString built = QStringLiteral(MARROWBY_XLS_EXTRACT);
  if (QFileInfo(built).isExecutable()) return built;
#endif
  return {};
}

// A u32 byte count and its UTF-8, no longer than what is left of the stream.
bool ReadText(QDataStream& s, qint64 left, QString* text) {
  quint32 n = 0;
  s >> n;
  // The count is checked before the buffer is allocated, so a damaged one cannot ask for
  // gigabytes. `left` was taken before the count's own 4 bytes were read, so a count up to 4 too
  // large passes here and fails at the short read below.
  if (s.status() != QDataStream::Ok || n > left || n > INT_MAX) return false;
  QByteArray bytes(qsizetype(n), Qt::Uninitialized);
  if (s.readRawData(bytes.data(), int(n)) != int(n)) return false;
  *text = QString::fromUtf8(bytes);
  return true;
}

}  // namespace

bool ReadXlsWorkbook(const QByteArray& bytes, XlsWorkbook* book) {
  QBuffer from;
  from.setData(bytes);
  from.open(QIODevice::ReadOnly);
  QDataStream s(&from);
  auto left = [&] { return from.size() - from.pos(); };
  quint32 magic = 0, count = 0;
  s >> magic >> count;
  if (s.status() != QDataStream::Ok || magic != XLS_STREAM_MAGIC || count > 65535) return false;
  book->sheets.clear();
  for (quint32 i = 0; i < count; ++i) {
    SheetData sheet;
    quint32 cells = 0;
    if (!ReadText(s, left(), &sheet.name)) return false;
    s >> cells;
    if (s.status() != QDataStream::Ok || cells > MARROWBY_XLS_MAX_CELLS) return false;
    for (quint32 k = 0; k < cells; ++k) {
      quint32 row = 0, col = 0;
      quint8 kind = 0;
      s >> row >> col >> kind;
      // Rows and columns count from 1 and are cast to int below, hence both bounds.
      if (s.status() != QDataStream::Ok || row < 1 || col < 1 || row > INT_MAX || col > INT_MAX) return false;
      QString text;
      switch (kind) {
        case XLS_STREAM_INT: {
          qint32 v = 0;
          s >> v;
          text = QString::number(v);
          break;
        }
        case XLS_STREAM_NUMBER: {
          double v = 0;
          s >> v;
          text = GeneralNumber(v);
          break;
        }
        case XLS_STREAM_TEXT:
          if (!ReadText(s, left(), &text)) return false;
          break;
        // A formula record has no payload: the cell is marked, and `continue` skips storing a text
        // for it.
        case XLS_STREAM_FORMULA: sheet.MarkFormula(int(row), int(col)); continue;
        default: return false;
      }
      // A stream that ends inside a number leaves a zero in `v`; this keeps it from being stored
      // as a value.
      if (s.status() != QDataStream::Ok) return false;
      sheet.SetText(int(row), int(col), text);
    }
    book->sheets << sheet;
  }
  // Bytes left over mean that the counts and the data disagree, so the whole stream is refused.
  return left() == 0;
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
    // Waits for the killed process to end before `p` is destroyed.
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
  if (!ReadXlsWorkbook(p.readAllStandardOutput(), out)) {
    if (why) *why = QStringLiteral("손상되었거나 지원하지 않는 형식");
    return false;
  }
  return true;
}

}  // namespace workbook
