/*
 * Reads and changes INI files as lists of text lines. ReadLines decodes a whole file and
 * WriteLines replaces a whole file; the public functions work on the lines between them, with
 * IsSection and KeyOf telling headers and entries apart. Nothing is kept in memory between calls,
 * so a later call sees what is on disk then. Lines that are neither header nor entry, such as
 * comments and blanks, pass through a rewrite as text.
 */
#include "Profile.h"

#include "Cp949.h"

#include <QFile>
#include <QSaveFile>

namespace profile {
namespace {

// Counted in cp949 bytes, not characters, and applied when a value is read; WriteString stores the
// value at full length.
constexpr int kMaxValueBytes = 1023;

QStringList ReadLines(const QString& file, bool* exists = nullptr) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    if (exists) *exists = false;
    return {};
  }
  if (exists) *exists = true;
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // tolerate a UTF-8 mark
  QString text = cp949::Decode(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  // "a\r\n" splits into "a" and an empty piece. Without this, WriteLines would add one more blank
  // line at the end on every rewrite.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write leaves
// the old file as it was.
bool WriteLines(const QString& file, const QStringList& lines) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QString text;
  for (const QString& l : lines) text += l + QStringLiteral("\r\n");
  f.write(cp949::Encode(text));
  return f.commit();
}

// Text after the "]" is ignored and blanks inside the brackets are trimmed: "[ Login ] x" is the
// section "Login".
bool IsSection(const QString& line, QString* name = nullptr) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(u'[')) return false;
  const int close = t.indexOf(u']');
  if (close < 0) return false;
  if (name) *name = t.mid(1, close - 1).trimmed();
  return true;
}

// The first "=" divides, so "a=b=c" has the key "a" and the value "b=c". A line that starts with
// "=" has no key. `key` must point to a string, `value` may be null.
bool KeyOf(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';')) return false;
  const int eq = t.indexOf(u'=');
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Takes off one matching pair: a lone quote, or a value that opens and closes with different
// quotes, stays whole.
QString StripQuotes(QString v) {
  if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
    v = v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

QString GetString(const QString& section, const QString& key, const QString& def, const QString& file) {
  const QStringList lines = ReadLines(file);
  bool inSection = false;
  for (const QString& line : lines) {
    QString name;
    if (IsSection(line, &name)) {
      // Set anew at every header, so a section that occurs twice is searched in both places and
      // the first match in the file wins.
      inSection = Same(name, section);
      continue;
    }
    QString k, v;
    if (inSection && KeyOf(line, &k, &v) && Same(k, key))
      return cp949::Truncate(StripQuotes(v), kMaxValueBytes);
  }
  return cp949::Truncate(def, kMaxValueBytes);
}

bool WriteString(const QString& section, const QString& key, const QString& value, const QString& file) {
  QStringList lines = ReadLines(file);
  int sectionStart = -1, sectionEnd = -1, keyLine = -1;
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (IsSection(lines[i], &name)) {
      // Stands before the test for the start: the other way round, the section's own header would
      // end it at once.
      if (sectionStart >= 0 && sectionEnd < 0) sectionEnd = i;
      if (sectionStart < 0 && Same(name, section)) sectionStart = i;
      continue;
    }
    QString k;
    if (sectionStart >= 0 && sectionEnd < 0 && keyLine < 0 && KeyOf(lines[i], &k, nullptr) && Same(k, key))
      keyLine = i;
  }
  if (sectionStart >= 0 && sectionEnd < 0) sectionEnd = int(lines.size());
  const QString entry = key + u'=' + value;
  // Null deletes, while an empty value that is not null is stored as "key=", which GetString then
  // finds instead of giving the default.
  if (value.isNull()) {
    if (keyLine >= 0) lines.removeAt(keyLine);
  } else if (keyLine >= 0) {
    QString k;
    KeyOf(lines[keyLine], &k, nullptr);  // keep the key's spelling as found
    lines[keyLine] = k + u'=' + value;
  } else if (sectionStart >= 0) {
    // A new key goes after the section's last line with text, so blank lines before the next
    // header stay there. With the header at 1, an entry at 2, a blank at 3 and the next header at
    // 4, it goes in at 3.
    int at = sectionEnd;
    while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, entry);
  } else {
    lines << (u'[' + section + u']') << entry;
  }
  return WriteLines(file, lines);
}

QStringList Sections(const QString& file) {
  QStringList out;
  for (const QString& line : ReadLines(file)) {
    QString name;
    if (IsSection(line, &name)) out << name;
  }
  return out;
}

QStringList Keys(const QString& section, const QString& file) {
  QStringList out;
  bool inSection = false;
  for (const QString& line : ReadLines(file)) {
    QString name;
    if (IsSection(line, &name)) {
      inSection = Same(name, section);
      continue;
    }
    QString k;
    if (inSection && KeyOf(line, &k, nullptr)) out << k;
  }
  return out;
}

bool DeleteSection(const QString& section, const QString& file) {
  bool exists = false;
  const QStringList lines = ReadLines(file, &exists);
  if (!exists) return true;
  QStringList kept;
  bool skip = false;
  for (const QString& line : lines) {
    QString name;
    // The matching header sets `skip` before the line is kept or dropped, so it goes too, with
    // comments and blanks up to the next header of another name.
    if (IsSection(line, &name)) skip = Same(name, section);
    if (!skip) kept << line;
  }
  return WriteLines(file, kept);
}

}  // namespace profile
