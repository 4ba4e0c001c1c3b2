/*
 * Reads entries out of the zip container and follows the relationships from the package to the
 * workbook part and on to its sheets. ReadPackageInfo goes from "_rels/.rels" to the workbook's
 * name, then to the workbook's own relationships, and only then to the workbook, because its sheet
 * elements give relationship ids and not part names. ZipReader must be opened first; until then
 * every lookup finds nothing. The cell reference functions at the end stand alone and share only
 * the sheet limits.
 */
#include "XlsxPackage.h"

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <zip.h>

namespace workbook::xlsx {

ZipReader::ZipReader() = default;

// The reader owns the archive handle; zip_discard closes it without writing anything back.
ZipReader::~ZipReader() {
  if (zip_) zip_discard(zip_);
}

bool ZipReader::Open(const QString& path, QString* error) {
  int code = 0;
  zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (!zip_) {
    if (error) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, code);
      *error = QString::fromUtf8(zip_error_strerror(&ze));
      zip_error_fini(&ze);
    }
    return false;
  }
  return true;
}

qint64 ZipReader::IndexOf(const QString& part) const {
  if (!zip_) return -1;
  return zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE);
}

bool ZipReader::Has(const QString& part) const { return IndexOf(part) >= 0; }

// Reads in three steps: check the declared size, read up to that size, then probe for one byte
// more to prove that the entry ends there intact.
std::optional<QByteArray> ZipReader::Read(const QString& part, QString* error) const {
  auto fail = [&](const QString& why) -> std::optional<QByteArray> {
    if (error) *error = part + ": " + why;
    return std::nullopt;
  };
  const qint64 index = IndexOf(part);
  if (index < 0) return fail(QStringLiteral("없는 항목"));
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return fail(QString::fromUtf8(zip_strerror(zip_)));
  if (st.size > quint64(kMaxPartSize)) return fail(QStringLiteral("항목이 너무 큽니다"));
  zip_file_t* f = zip_fopen_index(zip_, index, 0);
  if (!f) return fail(QString::fromUtf8(zip_strerror(zip_)));
  // The buffer grows with what really comes out of the entry: a few bytes
  // that declare a huge entry must not make us allocate its declared size.
  QByteArray data;
  qint64 got = 0;
  while (got < qint64(st.size)) {
    // At most 1 MiB is added per round. With full reads, an entry of 2.5 MiB grows the buffer to
    // 1, 2 and then 2.5 MiB.
    const qint64 want = std::min<qint64>(qint64(st.size) - got, 1 << 20);
    data.resize(qsizetype(got + want));
    const zip_int64_t n = zip_fread(f, data.data() + got, zip_uint64_t(want));
    if (n < 0) {
      const QString why = QString::fromUtf8(zip_error_strerror(zip_file_get_error(f)));
      zip_fclose(f);
      return fail(why);
    }
    // The data ended before the declared size; `got` stays short and the check after the loop
    // refuses the entry.
    if (n == 0) break;
    got += n;
  }
  data.resize(qsizetype(got));
  // A short entry or one whose checksum fails is a damaged file.
  char extra;
  // libzip compares the checksum when a read reaches the end of the entry, so this read is needed
  // even when all the bytes have arrived. It gives 0 at a proper end, 1 when the entry is longer
  // than declared and a negative value on an error.
  const zip_int64_t more = zip_fread(f, &extra, 1);
  const int closeCode = zip_fclose(f);
  if (got != qint64(st.size) || more != 0 || closeCode != 0)
    return fail(QStringLiteral("손상된 항목"));
  return data;
}

QString RelsPartOf(const QString& part) {
  // Without a slash this is -1, so the directory is empty and mid(0) keeps the whole name: "a.xml"
  // gives "_rels/a.xml.rels".
  const int slash = part.lastIndexOf('/');
  const QString dir = slash < 0 ? QString() : part.left(slash + 1);
  return dir + "_rels/" + part.mid(slash + 1) + ".rels";
}

// Walks the target piece by piece from the source part's directory, or from the package root when
// it starts with a slash. "xl/workbook.xml" with "../docProps/app.xml" starts at "xl", drops it
// and gives "docProps/app.xml". The result has no leading slash, as zip entry names have none.
QString ResolveTarget(const QString& sourcePart, const QString& target) {
  QString t = QUrl::fromPercentEncoding(target.toUtf8());
  t.replace('\\', '/');
  QStringList parts;
  if (!t.startsWith('/')) {
    const int slash = sourcePart.lastIndexOf('/');
    if (slash > 0) parts = sourcePart.left(slash).split('/', Qt::SkipEmptyParts);
  }
  for (const QString& piece : t.split('/', Qt::SkipEmptyParts)) {
    if (piece == ".") continue;
    if (piece == "..") {
      // A ".." above the package root is dropped, so the result stays a name inside the package.
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << piece;
  }
  return parts.join('/');
}

namespace {

struct Relationship {
  QString id, type, target;
};

bool ReadRelationships(const ZipReader& zip, const QString& relsPart, const QString& sourcePart,
                       QList<Relationship>& out, QString* error) {
  const auto data = zip.Read(relsPart, error);
  if (!data) return false;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
    const auto a = xml.attributes();
    // An external target is an address outside the package; resolving it would yield a part name
    // that does not exist.
    if (a.value("TargetMode").compare(u"External", Qt::CaseInsensitive) == 0) continue;
    out.append({a.value("Id").toString(), a.value("Type").toString(),
                ResolveTarget(sourcePart, a.value("Target").toString())});
  }
  if (xml.hasError()) {
    if (error) *error = relsPart + ": " + xml.errorString();
    return false;
  }
  return true;
}

// Compares only the last segment of the type URI, since the part before it differs between the
// transitional and strict forms of the format. The slash keeps "sheet" from matching a type that
// ends in "worksheet".
bool TypeIs(const QString& type, QStringView kind) {
  return type.endsWith(QStringLiteral("/") + kind.toString());
}

bool IsTrue(QStringView v) { return v == u"1" || v == u"true"; }

}  // namespace

// `info` is reset first and filled along the way, so after a false return it may be half filled.
bool ReadPackageInfo(const ZipReader& zip, PackageInfo& info, QString* error) {
  info = {};
  QList<Relationship> root;
  if (!ReadRelationships(zip, "_rels/.rels", QString(), root, error)) return false;
  for (const auto& r : root)
    if (TypeIs(r.type, u"officeDocument")) info.workbookPart = r.target;
  if (info.workbookPart.isEmpty()) {
    if (error) *error = QStringLiteral("통합문서 항목이 없습니다");
    return false;
  }
  info.workbookRelsPart = RelsPartOf(info.workbookPart);
  QList<Relationship> rels;
  if (!ReadRelationships(zip, info.workbookRelsPart, info.workbookPart, rels, error)) return false;
  // Relationship id to part name. Chart, dialog and macro sheets are kept too, because the
  // workbook lists them among its sheets and an id that is not found here fails the whole read.
  QHash<QString, QString> sheetTargets;
  for (const auto& r : rels) {
    if (TypeIs(r.type, u"worksheet") || TypeIs(r.type, u"chartsheet") ||
        TypeIs(r.type, u"dialogsheet") || TypeIs(r.type, u"macrosheet"))
      sheetTargets.insert(r.id, r.target);
    else if (TypeIs(r.type, u"sharedStrings"))
      info.sharedStringsPart = r.target;
    else if (TypeIs(r.type, u"styles"))
      info.stylesPart = r.target;
    else if (TypeIs(r.type, u"calcChain"))
      info.calcChainPart = r.target;
  }

  const auto data = zip.Read(info.workbookPart, error);
  if (!data) return false;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"workbookPr") {
      info.date1904 = IsTrue(xml.attributes().value("date1904"));
    } else if (xml.name() == u"sheet") {
      QString id;
      // The id is matched by namespace because the prefix is the file's own choice; the test on
      // "relationships" fits both the transitional and the strict URI.
      for (const auto& a : xml.attributes())
        if (a.name() == u"id" && a.namespaceUri().contains(u"relationships")) id = a.value().toString();
      const QString part = sheetTargets.value(id);
      if (part.isEmpty()) {
        if (error) *error = QStringLiteral("시트 항목이 없습니다: ") + id;
        return false;
      }
      info.sheets.append({xml.attributes().value("name").toString(), part});
    }
  }
  if (xml.hasError()) {
    if (error) *error = info.workbookPart + ": " + xml.errorString();
    return false;
  }
  return true;
}

// Letters have no zero digit, so 1 is taken off before each division. For 28, 27 % 26 = 1 gives
// "B" and 27 / 26 = 1 then gives "A": "AB". Zero or less gives an empty string.
QString ColumnName(int col) {
  QString s;
  while (col > 0) {
    const int rem = (col - 1) % 26;
    s.prepend(QChar('A' + rem));
    col = (col - 1) / 26;
  }
  return s;
}

// Reads letters as a base 26 number with A as 1, then decimal digits, passing over "$" marks.
// `row` and `col` are written only on success.
bool ParseCellRef(QStringView ref, int& row, int& col) {
  qsizetype i = 0;
  qint64 c = 0, r = 0;
  while (i < ref.size() && ref[i] == '$') ++i;
  const qsizetype colStart = i;
  while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
    c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    // Tested after each letter, so a long run of letters cannot overflow. "XFD" is 24 * 676 + 6 *
    // 26 + 4 = 16384 and passes; "XFE" does not.
    if (c > kMaxCols) return false;
    ++i;
  }
  if (i == colStart) return false;
  if (i < ref.size() && ref[i] == '$') ++i;
  const qsizetype rowStart = i;
  while (i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128) {
    r = r * 10 + (ref[i].unicode() - '0');
    if (r > kMaxRows) return false;
    ++i;
  }
  // Anything after the digits is refused, so a range such as "A1:B2" is not taken for its first
  // cell.
  if (i == rowStart || i != ref.size() || r < 1) return false;
  row = int(r);
  col = int(c);
  return true;
}

}  // namespace workbook::xlsx
