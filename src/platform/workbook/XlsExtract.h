// Reading an old binary workbook (.xls) with libfreexl, kept apart from the
// program: a damaged file can make that library read past its own buffers,
// so the program asks a small helper process to read the file and takes
// the sheets from its output. A crash of the helper is an unreadable file.
#pragma once
#include "WorkbookReader.h"

#include <QList>
#include <QString>

class QIODevice;

namespace workbook {

struct XlsWorkbook {
  QList<SheetData> sheets;
};

// Reads every sheet in this process. False with `why` for a file that libfreexl
// refuses (damaged, encrypted, too large).
bool ExtractXlsInProcess(const QString& path, XlsWorkbook* out, QString* why);

// Reads every sheet through the helper program, found beside the program or
// where the build put it. Without the helper the file is unreadable.
bool ExtractXls(const QString& path, XlsWorkbook* out, QString* why);

// The helper's output: written by the helper, read by ExtractXls.
void WriteXlsWorkbook(QIODevice& to, const XlsWorkbook& book);
bool ReadXlsWorkbook(QIODevice& from, XlsWorkbook* book);

// The helper's program name.
inline const QString kXlsExtractProgram = QStringLiteral("marrowby_xls_extract");

}  // namespace workbook
