// Reading an old binary workbook (.xls) with libfreexl, kept apart from the
// program: a damaged file can make that library read past its own buffers,
// so the program asks a small helper process to read the file and takes
// the sheets from its output. A crash of the helper is an unreadable file.
#pragma once
#include "WorkbookReader.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace workbook {

struct XlsWorkbook {
  QList<SheetData> sheets;
};

// Reads every sheet through the helper program, found beside the program or
// where the build put it. Without the helper the file is unreadable.
bool ExtractXls(const QString& path, XlsWorkbook* out, QString* why);

// Reads the helper's output (XlsStream.h), all of it and nothing more.
bool ReadXlsWorkbook(const QByteArray& bytes, XlsWorkbook* book);

// The helper's program name.
inline const QString kXlsExtractProgram = QStringLiteral("marrowby_xls_extract");

}  // namespace workbook
