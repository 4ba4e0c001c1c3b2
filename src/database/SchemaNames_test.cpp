// Every table and stored procedure that the sources name in their SQL must
// exist, so a misspelt name fails here rather than in front of a user.
#include "Migrations.h"
#include "ProcedureHost.h"
#include "TenantDb.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace database;

namespace {

// One text as the compiler would see it. The line stays that of its first piece, so a finding in a
// later piece still points at the start of the statement.
struct Literal {
  QString text;
  int line = 0;
};

bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// What may stand between two string literals that the compiler (or a '+')
// joins into one text.
bool Joins(const QString& between) {
  // Between two pieces it allows blanks, one closing bracket, a plus, one string wrapper with its
  // opening bracket and an encoding prefix, each optional. So the gap in "a") + QStringLiteral("b"
  // joins, while a comma, a semicolon or .arg( keeps the texts apart.
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*\)?\s*\+?\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QByteArrayLiteral)\s*\()?\s*(?:u8|u|U|L)?$)"));
  return re.match(between).hasMatch();
}

// The string literals of a C++ source, comments and character literals left
// out, adjacent pieces of one text joined.
QList<Literal> StringLiterals(const QString& src) {
  QList<Literal> out;
  // Where the previous literal ended in src, closing quote included; -1 until there is one. The
  // gap from here to the next literal is what Joins judges.
  int lastEnd = -1;
  int line = 1;
  const int n = int(src.size());
  auto add = [&](int start, int end, const QString& text, int atLine) {
    if (lastEnd >= 0 && !out.isEmpty() && Joins(src.mid(lastEnd, start - lastEnd)))
      out.last().text += text;
    else
      out.append({text, atLine});
    lastEnd = end;
  };
  int i = 0;
  while (i < n) {
    const QChar c = src[i];
    const QChar next = i + 1 < n ? src[i + 1] : QChar();
    if (c == u'\n') {
      ++line;
      ++i;
    } else if (c == u'/' && next == u'/') {
      while (i < n && src[i] != u'\n') ++i;
    } else if (c == u'/' && next == u'*') {
      const int end = int(src.indexOf(QStringLiteral("*/"), i + 2));
      // A comment without an end runs to the end of the source, so the scan still finishes.
      const int stop = end < 0 ? n : end + 2;
      // The jump passes over line breaks that the main loop never sees; they are counted here to
      // keep later line numbers right.
      line += int(src.mid(i, stop - i).count(u'\n'));
      i = stop;
    } else if (c == u'R' && next == u'"') {
      // Raw string: R"delim( ... )delim"
      const int open = int(src.indexOf(u'(', i + 2));
      if (open < 0) break;
      // The end mark carries the delimiter, so a plain )" inside R"src( ... )src" does not close
      // the text.
      const QString close = u')' + src.mid(i + 2, open - i - 2) + u'"';
      const int end = int(src.indexOf(close, open + 1));
      const int stop = end < 0 ? n : end + int(close.size());
      const QString text = src.mid(open + 1, (end < 0 ? n : end) - open - 1);
      // Added before the line count moves on, because a literal is reported at the line where it
      // opens.
      add(i, stop, text, line);
      line += int(text.count(u'\n'));
      i = stop;
    } else if (c == u'"') {
      QString text;
      int j = i + 1;
      for (; j < n && src[j] != u'"' && src[j] != u'\n'; ++j) {
        if (src[j] == u'\\' && j + 1 < n) {
          ++j;
          const QChar e = src[j];
          // An escaped line break, tab or return becomes a blank, so the words on both sides stay
          // separate for the SQL patterns. Any other escape keeps just its character: \" gives a
          // plain quote.
          text += (e == u'n' || e == u't' || e == u'r') ? QChar(u' ') : e;
        } else {
          text += src[j];
        }
      }
      add(i, j + 1, text, line);
      i = j + 1;
    } else if (c == u'\'') {
      // A digit separator (1'000) or a character literal.
      int k = i - 1;
      while (k >= 0 && IsIdentChar(src[k])) --k;
      // The loop above went back to the start of the word before the apostrophe. In 1'000 that
      // word is "1", which begins with a digit, so only the apostrophe is skipped; in u'x' it is
      // "u", so a character literal follows and is skipped whole. Without this, the quote in '"'
      // would open a false string.
      if (k + 1 < i && src[k + 1].isDigit()) {
        ++i;
        continue;
      }
      int j = i + 1;
      for (; j < n && src[j] != u'\'' && src[j] != u'\n'; ++j)
        if (src[j] == u'\\') ++j;
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// A text that is (a piece of) an SQL statement.
bool IsSql(const QString& text) {
  // Capital keywords count on their own, since statements are often built from fragments such as "
  // INNER JOIN ...". The lower-case form wants more words for insert, update and delete, which
  // also begin ordinary messages. Both patterns respect case, so "Update of the file failed"
  // matches neither.
  static const QRegularExpression upper(QStringLiteral(
      R"(^\s*\(?\s*(SELECT|INSERT|UPDATE|DELETE|EXEC|EXECUTE|WITH|FROM|INNER|LEFT|RIGHT|FULL|CROSS|JOIN|WHERE|AND|OR|ORDER|GROUP|HAVING|UNION|SET|VALUES)\b)"));
  static const QRegularExpression lower(
      QStringLiteral(R"(^\s*(select\b|insert\s+into\b|update\s+\w+\s+set\b|delete\s+from\b|exec\b))"));
  return upper.match(text).hasMatch() || lower.match(text).hasMatch();
}

struct NameUse {
  QString name;
  bool prefix = false;  // completed at run time ("SMSLog_" + year)
};

// Finds names by the word before them: whatever follows FROM, JOIN, INTO or UPDATE is a candidate,
// and the steps below discard candidates that are no stored table. Names keep their spelling;
// duplicates stay, one entry per use.
QList<NameUse> TableNames(const QString& sqlText) {
  // Quoted values are emptied first, so that 'from Nowhere' yields no table. A doubled quote
  // inside a value does not end it.
  static const QRegularExpression quoted(QStringLiteral(R"('(?:[^']|'')*')"));
  // The optional first group holds the word before the keyword, which is needed to tell
  // EXTRACT(YEAR FROM ...) from a real FROM. A bracket after FROM does not match, so a subquery
  // gives no name itself, but the FROM inside it is still found.
  static const QRegularExpression ref(QStringLiteral(R"((\w+\s+)?\b(FROM|JOIN|INTO|UPDATE)\s+([\[\]"`\w.#]+))"),
                                      QRegularExpression::CaseInsensitiveOption);
  // Collects names defined in the statement itself, as in WITH x AS (...); a later FROM x then
  // refers to no stored table.
  static const QRegularExpression cte(QStringLiteral(R"(\b(\w+)\s+AS\s*(?:(?:NOT\s+)?MATERIALIZED\s*)?\()"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QSet<QString> keywords = {"select", "set", "of", "only", "lateral", "nowait", "values", "where",
                                         "default", "skip", "unnest", "generate_series"};
  static const QSet<QString> extractFields = {"year", "month", "day", "hour", "minute", "second", "epoch",
                                              "leading", "trailing", "both"};
  QString sql = sqlText;
  sql.replace(quoted, QStringLiteral("''"));
  QSet<QString> local;
  for (auto it = cte.globalMatch(sql); it.hasNext();) local.insert(it.next().captured(1).toLower());
  QList<NameUse> out;
  for (auto it = ref.globalMatch(sql); it.hasNext();) {
    const auto m = it.next();
    // In EXTRACT(YEAR FROM RegDt) the captured word is YEAR, so RegDt is a column and is passed
    // over.
    if (extractFields.contains(m.captured(1).trimmed().toLower())) continue;
    QString name = m.captured(3);
    name.remove(QRegularExpression(QStringLiteral(R"([\[\]"`])")));
    // Only the last part of a dotted name is looked up: dbo.[Good_Sub] has lost its brackets by
    // now and becomes Good_Sub. The system catalogues are not part of the program's schema and are
    // skipped.
    if (name.contains(u'.')) {
      const QString schema = name.section(u'.', 0, 0).toLower();
      if (schema == QLatin1String("information_schema") || schema == QLatin1String("pg_catalog")) continue;
      name = name.section(u'.', -1);
    }
    // Names starting with # are temporary tables, which no schema file lists.
    if (name.isEmpty() || name.startsWith(u'#') || name[0].isDigit()) continue;
    // Drops words that follow a keyword without being tables, such as SET in DO UPDATE SET.
    if (keywords.contains(name.toLower()) || local.contains(name.toLower())) continue;
    // This offset counts in sql, whose quoted values were shortened, so the next line must look at
    // sql and not at sqlText.
    const int end = int(m.capturedEnd(3));
    // A trailing underscore marks an unfinished name only where the text ends or a placeholder
    // follows: "SMSLog_%1" gives SMSLog_ as a prefix, but "SMSLog_ WHERE" gives a full name.
    const bool open = name.endsWith(u'_') && (end == sql.size() || sql[end] == u'%');
    out.append({name, open});
  }
  return out;
}

// Needs no SQL keyword, as a procedure name may stand alone in a literal, for example as a command
// text. The pattern respects case and refuses a match in the middle of a longer word.
QList<NameUse> ProcedureNamesIn(const QString& text) {
  static const QRegularExpression re(QStringLiteral(R"((?<![A-Za-z0-9_])s(?:Get|R|I|U|D)_[A-Za-z0-9_]+)"));
  QList<NameUse> out;
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const int end = int(m.capturedEnd());
    out.append({m.captured(), m.captured().endsWith(u'_') && (end == text.size() || text[end] == u'%')});
  }
  return out;
}

bool Known(const NameUse& use, const QSet<QString>& names) {
  const QString n = use.name.toLower();
  if (names.contains(n) || n.startsWith(QLatin1String("sqlite_")) || n.startsWith(QLatin1String("pragma_"))) return true;
  if (use.prefix)
    for (const QString& k : names)
      if (k.startsWith(n)) return true;
  return false;
}

// Tables and views of the four databases, as a new file of each kind holds them.
QSet<QString> SchemaTables() {
  QSet<QString> out;
  QTemporaryDir dir;
  for (Kind kind : {Kind::Tenant, Kind::Central, Kind::Sms, Kind::Address}) {
    const QString path = dir.path() + u'/' + KindName(kind) + QStringLiteral(".db");
    QString error;
    // A database that cannot be made fails the test but does not stop it, so the other kinds are
    // still collected.
    if (!CreateDatabaseFile(kind, path, &error)) {
      ADD_FAILURE() << error.toStdString();
      continue;
    }
    const QString name = QUuid::createUuid().toString();
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(path);
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
      while (q.next()) out.insert(q.value(0).toString().toLower());
    }
    // Qt wants no open connection object or query left when a connection is removed; the inner
    // block has destroyed both by this point.
    QSqlDatabase::removeDatabase(name);
    // Tables that only a server holds.
    static const QRegularExpression created(QStringLiteral(R"(\bCREATE\s+TABLE\s+(\w+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // These scripts are only read as text, so no server is needed to learn the table names they
    // create.
    for (const Migration& m : Migrations(kind))
      if (m.name.endsWith(QLatin1String(".postgres.sql")))
        for (auto it = created.globalMatch(m.sql); it.hasNext();) out.insert(it.next().captured(1).toLower());
  }
  return out;
}

// A name that is completed at run time carries a trailing "*", which Use turns back into a prefix.
struct Finding {
  QString file;
  int line;
  QString name;
};

struct Scan {
  QList<Finding> tables, procedures;
};

Scan ScanText(const QString& file, const QString& src) {
  Scan s;
  for (const Literal& lit : StringLiterals(src)) {
    // Procedures are sought in every literal, tables only in those that look like SQL; otherwise a
    // message with "from" in it would report a table.
    for (const NameUse& p : ProcedureNamesIn(lit.text)) s.procedures.append({file, lit.line, p.name + (p.prefix ? "*" : "")});
    if (IsSql(lit.text))
      for (const NameUse& t : TableNames(lit.text)) s.tables.append({file, lit.line, t.name + (t.prefix ? "*" : "")});
  }
  return s;
}

NameUse Use(const QString& finding) {
  return finding.endsWith(u'*') ? NameUse{finding.chopped(1), true} : NameUse{finding, false};
}

TEST(SchemaNames, ScannerReadsSqlAsTheCompilerJoinsIt) {
  const QString src = QStringLiteral(R"src(
    // "SELECT * FROM InComment"
    /* "DELETE FROM InBlock" */
    char q = '"'; int big = 1'000'000;
    auto a = QStringLiteral("SELECT P.RentKey, B.CustNm FROM "
                            "RentOrder AS P") + QStringLiteral(" INNER JOIN Customer AS B ON P.CustCd = B.CustCd");
    auto b = "SELECT X FROM dbo.[Good_Sub] WHERE Remark = 'from Nowhere' AND EXTRACT(YEAR FROM RegDt) = 1";
    auto c = R"(INSERT INTO Agent (AgentNm) VALUES (?) ON CONFLICT DO UPDATE SET AgentNm = 1)";
    auto d = QStringLiteral("SELECT * FROM SMSLog_%1").arg(year);
    auto e = QStringLiteral("EXEC sGet_Good_Sub ") + key; cmd.CommandText = "sI_Reserve_";
    auto f = "Update of the file failed";  // a message, not SQL
    auto g = " FROM (SELECT 1) AS T LEFT JOIN Agent A ON 1 = 1";
  )src");
  const Scan s = ScanText(QStringLiteral("x.cpp"), src);
  QStringList tables, procs;
  for (const Finding& f : s.tables) tables << f.name;
  for (const Finding& f : s.procedures) procs << f.name;
  // Agent appears twice because c and g each use it. Nothing may come from the comments, the
  // quoted value, RegDt, SET, the subquery or the message in f.
  EXPECT_EQ(tables, QStringList({"RentOrder", "Customer", "Good_Sub", "Agent", "SMSLog_*", "Agent"}));
  EXPECT_EQ(procs, QStringList({"sGet_Good_Sub", "sI_Reserve_*"}));
  ASSERT_FALSE(s.tables.isEmpty());
  EXPECT_EQ(s.tables.first().line, 5);

  const QSet<QString> names = {"smslog_2024", "sr_x"};
  // The star makes it a prefix, which smslog_2024 satisfies; without it the name must match whole,
  // so SMSLog_202 fails too.
  EXPECT_TRUE(Known(Use("SMSLog_*"), names));
  EXPECT_FALSE(Known(Use("SMSLog_"), names));
  EXPECT_FALSE(Known(Use("SMSLog_202"), names));
}

TEST(SchemaNames, EveryTableAndProcedureNamedInTheSourcesExists) {
  Install();
  const QSet<QString> tables = SchemaTables();
  ASSERT_FALSE(tables.isEmpty());
  QSet<QString> procedures;
  // Folded to lower case like the table names, as Known requires.
  for (const QString& p : ProcedureNames()) procedures.insert(p.toLower());

  const QString root = QStringLiteral(MARROWBY_SOURCE_DIR "/src");
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  int files = 0, tableUses = 0;
  QStringList missing;
  while (it.hasNext()) {
    const QString path = it.next();
    // Tests may use invented names, as the sample above does, so they are not held to the schema.
    if (path.endsWith(QLatin1String("_test.cpp"))) continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    ++files;
    const QString rel = path.mid(root.size() + 1);
    const Scan s = ScanText(rel, QString::fromUtf8(f.readAll()));
    tableUses += int(s.tables.size());
    for (const Finding& t : s.tables)
      if (!Known(Use(t.name), tables)) missing << QStringLiteral("%1:%2: table %3").arg(t.file).arg(t.line).arg(t.name);
    for (const Finding& p : s.procedures)
      if (!Known(Use(p.name), procedures))
        missing << QStringLiteral("%1:%2: procedure %3").arg(p.file).arg(p.line).arg(p.name);
  }
  // With a wrong source folder or a scanner that finds nothing, the list of missing names would be
  // empty and the test would pass; these two minimums prevent that.
  EXPECT_GT(files, 10);
  EXPECT_GT(tableUses, 20);  // the scan does find the sources' SQL
  EXPECT_TRUE(missing.isEmpty()) << "names that no schema or procedure holds:\n"
                                 << missing.join(u'\n').toStdString();
}

}  // namespace
