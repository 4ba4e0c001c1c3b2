/*
 * Reads numbered SQL files from the program's resources and brings a database up to date with
 * them. Upgrade drives the work: it fetches the sorted list from Migrations, skips what the
 * SchemaVersion table already names, renders each script for the connected engine, cuts it up with
 * SplitStatements and executes the pieces through Run. A script's statements and its SchemaVersion
 * row share one transaction, so a later call resumes at the script that failed. Identity counters
 * are moved only after the loop, when every script has been committed.
 */
#include "Migrations.h"

#include "platform/db/Ado.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace database {

// The result is also the folder name under :/schema/ and :/seed/, so changing a text here changes
// where Migrations looks for its files.
QString KindName(Kind kind) {
  switch (kind) {
    case Kind::Tenant: return QStringLiteral("tenant");
    case Kind::Central: return QStringLiteral("central");
    case Kind::Sms: return QStringLiteral("sms");
    case Kind::Address: return QStringLiteral("address");
  }
  return QString();
}

// Ignores case, so "SMS" gives Kind::Sms. On false, `kind` keeps the value the caller gave it.
bool ParseKind(const QString& name, Kind& kind) {
  for (Kind k : {Kind::Tenant, Kind::Central, Kind::Sms, Kind::Address})
    if (KindName(k) == name.toLower()) {
      kind = k;
      return true;
    }
  return false;
}

QList<Migration> Migrations(Kind kind) {
  QList<Migration> out;
  static const QRegularExpression numbered(QStringLiteral(R"(^(\d+)_.*\.sql$)"));  // .postgres.sql too
  for (const QString& root : {QStringLiteral(":/schema/"), QStringLiteral(":/seed/")}) {
    // A kind with no folder under one of the roots adds nothing, because entryList of a missing
    // directory is empty.
    QDir dir(root + KindName(kind));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      const auto m = numbered.match(file);
      if (!m.hasMatch()) continue;
      QFile f(dir.filePath(file));
      if (!f.open(QIODevice::ReadOnly)) continue;
      out.append({m.captured(1).toInt(), file, QString::fromUtf8(f.readAll())});
    }
  }
  // Merges schema and seed files into one sequence. Numbers compare as integers, so 2_b.sql runs
  // before 10_a.sql although the directory listing has them the other way round; files of equal
  // number run in name order.
  std::sort(out.begin(), out.end(), [](const Migration& a, const Migration& b) {
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  return out;
}

QString RenderDialect(const QString& sql, const QString& engine) {
  return adodb::Dialect::For(engine).RenderSchema(sql);
}

// Walks the text once, one character at a time, with `state` telling what a semicolon means at
// that point. Comments are dropped, quoted text and dollar bodies are copied unchanged, and the
// separating semicolon is not part of the result.
QStringList SplitStatements(const QString& sql) {
  QStringList out;
  QString cur;
  enum { Plain, Quote, DoubleQuote, LineComment, BlockComment, Dollar } state = Plain;
  QString dollarTag;  // "$$" or "$body$": a function body up to the same tag
  static const QRegularExpression tagRe(QStringLiteral(R"(^\$[A-Za-z_]*\$)"));
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    switch (state) {
      case Plain:
        if (c == u'$') {
          const auto m = tagRe.match(QStringView(sql).mid(i));
          if (m.hasMatch()) {
            dollarTag = m.captured(0);
            cur += dollarTag;
            // The loop's own ++i takes the last step: for "$$" at index 10, i becomes 11 here and
            // 12 on the next pass. A '$' that opens no tag, as in "$1", falls through and is
            // copied as plain text.
            i += int(dollarTag.size()) - 1;
            state = Dollar;
            continue;
          }
        }
        if (c == u'-' && next == u'-') { state = LineComment; ++i; continue; }
        if (c == u'/' && next == u'*') { state = BlockComment; ++i; continue; }
        if (c == u'\'') state = Quote;
        else if (c == u'"') state = DoubleQuote;
        else if (c == u';') {
          // A trigger's body holds statements of its own: the trigger ends
          // at the semicolon after its END.
          static const QRegularExpression trigger(QStringLiteral(R"(^CREATE\s+TRIGGER\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
          static const QRegularExpression end(QStringLiteral(R"(\bEND\s*$)"), QRegularExpression::CaseInsensitiveOption);
          const QString text = cur.trimmed();
          // The match is anchored at the start, which works because the text is trimmed and
          // leading comments were never copied. In "CREATE TRIGGER ... BEGIN DELETE FROM a; END;"
          // the first semicolon finds no END before it and is kept; the second one closes the
          // statement.
          if (trigger.match(text).hasMatch() && !end.match(text).hasMatch()) {
            cur += c;
            break;
          }
          if (!text.isEmpty()) out << text;
          cur.clear();
          continue;
        }
        cur += c;
        break;
      case Quote:
        cur += c;
        if (c == u'\'') {
          // A doubled quote is an escaped one: 'it''s; ok' stays a single literal, and its
          // semicolon does not split.
          if (next == u'\'') { cur += next; ++i; }
          else state = Plain;
        }
        break;
      case DoubleQuote:
        cur += c;
        // Doubled double quotes need no case of their own: the first closes the name and the
        // second reopens it at once, with both copied.
        if (c == u'"') state = Plain;
        break;
      case LineComment:
        // The line break is kept so that the words before and after the comment stay apart.
        if (c == u'\n') { state = Plain; cur += c; }
        break;
      case BlockComment:
        if (c == u'*' && next == u'/') { state = Plain; ++i; }
        break;
      case Dollar:
        // Only the opening tag closes the body; inside $body$ a "$$" is ordinary text.
        if (c == u'$' && QStringView(sql).mid(i).startsWith(dollarTag)) {
          cur += dollarTag;
          i += int(dollarTag.size()) - 1;
          state = Plain;
          continue;
        }
        cur += c;
        break;
    }
  }
  // The last statement may lack its semicolon.
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

static void Run(QSqlDatabase& db, const QString& sql, const QString& where) {
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    const QSqlError e = q.lastError();
    throw adodb::DbError(adodb::kErrCommand, QStringLiteral("%1: %2\n%3").arg(where, e.text(), sql.left(300)));
  }
}

// Seed rows with explicit keys leave PostgreSQL's identity counters behind;
// move each one past the highest key so the next insert gets a fresh one.
// Only forward: row security may hide rows from the owner running this, and
// a counter moved back below them would hand out their keys again.
static void ResyncIdentities(QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                             "WHERE is_identity = 'YES' AND table_schema = current_schema()")))
    return;
  // The list is read to its end before the first setval runs on the same connection.
  QList<QPair<QString, QString>> cols;
  while (q.next()) cols.append({q.value(0).toString(), q.value(1).toString()});
  // With false as its third argument, setval makes the given number the next one handed out.
  // Highest key 40 and last value 12 give 41; highest visible key 5 and last value 90 give 91; an
  // empty table with an unused counter gives 1.
  for (const auto& [table, column] : cols)
    Run(db,
        QStringLiteral("SELECT setval(s, GREATEST(COALESCE((SELECT MAX(\"%2\") FROM \"%1\"), 0) + 1, "
                       "COALESCE(pg_sequence_last_value(s) + 1, 1)), false) "
                       "FROM (SELECT CAST(pg_get_serial_sequence('\"%1\"', '%2') AS regclass) AS s) AS q")
            .arg(table, column),
        QStringLiteral("identity"));
}

// Reads 0 as well when the table is empty, since MAX is then NULL. The number does not prove that
// every lower one was applied, so Upgrade decides by name instead.
int CurrentVersion(QSqlDatabase& db) {
  if (!db.tables().contains(QStringLiteral("SchemaVersion"), Qt::CaseInsensitive)) return 0;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")) || !q.next()) return 0;
  return q.value(0).toInt();
}

int Upgrade(QSqlDatabase& db, Kind kind, int upTo) {
  const QString engine = db.driverName();
  Run(db,
      QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion (Version INTEGER NOT NULL, "
                     "Name VARCHAR(200) PRIMARY KEY, AppliedDt VARCHAR(19) NOT NULL)"),
      QStringLiteral("SchemaVersion"));
  // Applied migrations are known by file name, so two files of one number both run.
  QSet<QString> done;
  {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT Name FROM SchemaVersion")))
      while (q.next()) done.insert(q.value(0).toString());
  }
  int applied = 0;
  const adodb::Dialect& dialect = adodb::Dialect::For(engine);
  // Server functions that must not follow a caller's search path name the
  // schema the tables are made in ({{schema}}).
  QString schema;
  // On an engine that is not a server `schema` stays empty, and {{schema}} is replaced by nothing.
  if (dialect.IsServer()) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT current_schema()")) && q.next())
      schema = adodb::Dialect::QuoteIdentifier(q.value(0).toString());
  }
  for (const Migration& m : Migrations(kind)) {
    if (m.number > upTo || done.contains(m.name) || !dialect.AppliesTo(m.name)) continue;
    if (!db.transaction()) throw adodb::DbError(adodb::kErrUnreachable, db.lastError().text());
    try {
      // Rendering and replacing come before splitting, so the splitter sees the exact text the
      // engine will get.
      QString sql = RenderDialect(m.sql, engine);
      sql.replace(QStringLiteral("{{schema}}"), schema);
      for (const QString& stmt : SplitStatements(sql)) Run(db, stmt, m.name);
      QSqlQuery q(db);
      q.prepare(QStringLiteral("INSERT INTO SchemaVersion (Version, Name, AppliedDt) VALUES (?, ?, ?)"));
      q.addBindValue(m.number);
      q.addBindValue(m.name);
      q.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
      if (!q.exec()) throw adodb::DbError(adodb::kErrCommand, q.lastError().text());
      if (!db.commit()) throw adodb::DbError(adodb::kErrCommand, db.lastError().text());
    } catch (...) {
      // Undoes the current script only; those before it in the loop are already committed and
      // recorded.
      db.rollback();
      throw;
    }
    ++applied;
  }
  if (applied > 0 && dialect.IsServer()) ResyncIdentities(db);
  if (applied > 0) adodb::SchemaChanged();
  return applied;
}

}  // namespace database
