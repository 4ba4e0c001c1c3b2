/*
 * Scans a statement's text once, left to right, and answers false at the first thing it can't take
 * for part of a plain read. Words are lower-cased and held against two fixed lists, one of words
 * refused wherever they stand outside a text and one of words allowed before a parenthesis, and
 * against the caller's table names where a FROM list names a relation. A stack with one entry per
 * open parenthesis keeps the clause state, so an inner clause doesn't disturb the outer one.
 * Nothing is parsed as grammar, so a harmless statement may be refused too.
 */
#include "ReadOnlyStatement.h"

namespace adodb {
namespace {

// Words that write, lock, or run what the text does not show.
const QSet<QString>& StatementWritingWords() {
  // Built once, on the first call. Entries must be lower case, because the scan lower-cases a word
  // before looking it up.
  static const QSet<QString> words{
      QStringLiteral("insert"),  QStringLiteral("update"), QStringLiteral("delete"),  QStringLiteral("merge"),
      QStringLiteral("into"),    QStringLiteral("for"),    QStringLiteral("lock"),    QStringLiteral("truncate"),
      QStringLiteral("copy"),    QStringLiteral("notify"), QStringLiteral("listen"),  QStringLiteral("call"),
      QStringLiteral("do"),      QStringLiteral("execute"), QStringLiteral("prepare"), QStringLiteral("returning"),
      QStringLiteral("set"),     QStringLiteral("create"), QStringLiteral("alter"),   QStringLiteral("drop"),
      QStringLiteral("grant"),   QStringLiteral("revoke"), QStringLiteral("vacuum"),  QStringLiteral("analyze")};
  return words;
}

// What may stand before "(" in a statement that only reads: the keywords
// and types of the SQL the program writes, and functions without side
// effects. The program's own functions that only read are among them
// (getdate() reads the session's clock).
const QSet<QString>& StatementReadingCalls() {
  // Keywords belong here because the scan treats whatever word precedes "(" as a call: without
  // "in", the condition x IN (1, 2) would be refused. A name left out only makes its statement
  // count as a write.
  static const QSet<QString> calls{
      // keywords and types
      QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("join"),
      QStringLiteral("on"), QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("in"),
      QStringLiteral("exists"), QStringLiteral("values"), QStringLiteral("as"), QStringLiteral("case"),
      QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"),
      QStringLiteral("over"), QStringLiteral("filter"), QStringLiteral("any"), QStringLiteral("all"),
      QStringLiteral("some"), QStringLiteral("using"), QStringLiteral("by"), QStringLiteral("union"),
      QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("array"), QStringLiteral("row"),
      QStringLiteral("lateral"), QStringLiteral("between"), QStringLiteral("like"), QStringLiteral("ilike"),
      QStringLiteral("is"), QStringLiteral("distinct"), QStringLiteral("limit"), QStringLiteral("offset"),
      QStringLiteral("having"), QStringLiteral("escape"), QStringLiteral("cast"), QStringLiteral("varchar"),
      QStringLiteral("char"), QStringLiteral("character"), QStringLiteral("numeric"), QStringLiteral("decimal"),
      QStringLiteral("integer"), QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"),
      QStringLiteral("text"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("timestamp"),
      QStringLiteral("interval"),
      // aggregates and window functions
      QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("min"), QStringLiteral("max"),
      QStringLiteral("avg"), QStringLiteral("string_agg"), QStringLiteral("array_agg"), QStringLiteral("bool_and"),
      QStringLiteral("bool_or"), QStringLiteral("row_number"), QStringLiteral("rank"), QStringLiteral("dense_rank"),
      QStringLiteral("lag"), QStringLiteral("lead"), QStringLiteral("first_value"), QStringLiteral("last_value"),
      // values
      QStringLiteral("coalesce"), QStringLiteral("nullif"), QStringLiteral("greatest"), QStringLiteral("least"),
      QStringLiteral("substr"), QStringLiteral("substring"), QStringLiteral("length"), QStringLiteral("char_length"),
      QStringLiteral("octet_length"), QStringLiteral("replace"), QStringLiteral("trim"), QStringLiteral("ltrim"),
      QStringLiteral("rtrim"), QStringLiteral("btrim"), QStringLiteral("lower"), QStringLiteral("upper"),
      QStringLiteral("strpos"), QStringLiteral("position"), QStringLiteral("left"), QStringLiteral("right"),
      QStringLiteral("lpad"), QStringLiteral("rpad"), QStringLiteral("concat"), QStringLiteral("split_part"),
      QStringLiteral("translate"), QStringLiteral("regexp_replace"), QStringLiteral("abs"), QStringLiteral("round"),
      QStringLiteral("floor"), QStringLiteral("ceil"), QStringLiteral("ceiling"), QStringLiteral("trunc"),
      QStringLiteral("mod"), QStringLiteral("sign"), QStringLiteral("extract"), QStringLiteral("date_part"),
      QStringLiteral("date_trunc"), QStringLiteral("to_char"), QStringLiteral("to_date"),
      QStringLiteral("to_timestamp"), QStringLiteral("to_number"), QStringLiteral("unnest"),
      QStringLiteral("generate_series"), QStringLiteral("cardinality"), QStringLiteral("array_length"),
      QStringLiteral("current_schema"), QStringLiteral("current_setting"), QStringLiteral("localtimestamp"),
      QStringLiteral("now"),
      // the database's own
      QStringLiteral("getdate"), QStringLiteral("func_getsyscodename"), QStringLiteral("func_gettaxcodename"),
      QStringLiteral("func_getnewcode"), QStringLiteral("marrowby_next_code"),
      QStringLiteral("marrowby_next_daily_code"), QStringLiteral("customer_phone_digits")};
  return calls;
}

// Units from 128 up all count, so a name in another script stays one word instead of falling apart
// into punctuation.
bool StatementNameChar(QChar c) {
  return c == u'_' || c == u'$' || c.unicode() >= 128 || (c.unicode() < 128 && c.isLetterOrNumber());
}

}  // namespace

bool OnlyReads(QStringView sql, const QSet<QString>& tables) {
  const qsizetype n = sql.size();
  qsizetype i = 0;
  bool first = true;
  QString word;
  // Per depth of parentheses: whether its clause is a FROM list, and whether
  // the next word names what is read.
  struct Level {
    // Stays set until a word such as WHERE or ORDER ends the list, so that a comma at this depth
    // announces another relation.
    bool fromList = false;
    bool relationNext = false;
    bool call = false;  // a function's arguments (EXTRACT(x FROM y))
  };
  // Carries what the last word found out about the "(" after it over to the level which that
  // parenthesis opens.
  bool callNext = false;
  QList<Level> levels{Level()};
  while (i < n) {
    const QChar c = sql[i];
    // Taken afresh each turn, since appending a level may move the list's storage.
    Level& at = levels.last();
    if (c.isSpace()) {
      // Spaces leave the flags alone, so a relation is still expected after FROM and a line break.
      ++i;
    } else if (c == u'\'') {
      // A text; a doubled quote stands inside it. A letter or '&' right
      // before it makes it a text of another form (E'\'', U&'...').
      if (i > 0 && (StatementNameChar(sql[i - 1]) || sql[i - 1] == u'&')) return false;
      // In 'it''s' the quote after "it" is followed by another, so both are skipped and the text
      // goes on; the loop stops on the last quote. A text that never closes is refused.
      for (++i;; ++i) {
        if (i >= n) return false;
        if (sql[i] == u'\'') {
          if (i + 1 < n && sql[i + 1] == u'\'') ++i;
          else break;
        }
      }
      ++i;
      at.relationNext = false;
    } else if (c == u';' || c == u'$' || c == u'\\' || c == u'&' || (c == u'-' && i + 1 < n && sql[i + 1] == u'-') ||
               (c == u'/' && i + 1 < n && sql[i + 1] == u'*')) {
      // A second statement, a quoted body, a parameter of another form, an
      // escaped name or a comment, which may hide what stands around it.
      return false;
    } else if (c.unicode() < 128 && c.isDigit()) {
      while (i < n && StatementNameChar(sql[i])) ++i;
      at.relationNext = false;
    } else if (c == u'"' || StatementNameChar(c)) {
      const qsizetype from = i;
      if (c == u'"') {
        const qsizetype close = sql.indexOf(u'"', i + 1);
        if (close < 0) return false;
        word = sql.mid(from + 1, close - from - 1).toString().toLower();
        i = close + 1;
      } else {
        while (i < n && StatementNameChar(sql[i])) ++i;
        word = sql.mid(from, i - from).toString().toLower();
      }
      // WITH, VALUES or EXPLAIN at the start is refused here, whatever follows.
      if (first && word != QLatin1String("select")) return false;
      first = false;
      // Quoted names are checked as well, so a column called "set" makes the statement a write,
      // while 'update' as a text was skipped earlier and does no harm.
      if (StatementWritingWords().contains(word)) return false;
      // Looks ahead without moving the scan, so "count (" is a call just as "count(" is.
      qsizetype next = i;
      while (next < n && sql[next].isSpace()) ++next;
      const bool call = next < n && sql[next] == u'(';
      if (call && !StatementReadingCalls().contains(word)) return false;
      callNext = call;
      if ((word == QLatin1String("from") && !at.call) || word == QLatin1String("join")) {
        // IS DISTINCT FROM comes through here too, so a bare column name after it is looked up
        // among the tables and usually refused.
        at.fromList = at.relationNext = true;
      } else if (word == QLatin1String("where") || word == QLatin1String("group") || word == QLatin1String("having") ||
                 word == QLatin1String("order") || word == QLatin1String("limit") || word == QLatin1String("offset") ||
                 word == QLatin1String("union") || word == QLatin1String("except") ||
                 word == QLatin1String("intersect") || word == QLatin1String("window") ||
                 word == QLatin1String("select")) {
        // Ends the list, so the comma in ORDER BY a, b doesn't ask for a table named b.
        at.fromList = at.relationNext = false;
      } else if (at.relationNext && word != QLatin1String("lateral")) {
        // What a FROM list reads: a known table or a function known to read.
        if (!call && !tables.contains(word)) return false;
        // One word settles the relation: in FROM orders o, the alias o is no longer looked up.
        // With a schema, as in public.orders, the word looked up is "public".
        at.relationNext = false;
      }
    } else if (c == u'(') {
      // Must come before the append, after which the reference may point to freed storage.
      at.relationNext = false;
      // The new level starts without a list and the outer one keeps its own: in FROM a, (SELECT 1)
      // s, b the last comma still asks for b. For EXTRACT(year FROM d) the level is marked as a
      // call, so its FROM opens no list.
      levels.append(Level{false, false, callNext});
      callNext = false;
      ++i;
    } else if (c == u')') {
      // The outermost level is never removed, as the loop needs a last element; a surplus ")" is
      // passed over.
      if (levels.size() > 1) levels.removeLast();
      ++i;
    } else {
      // Punctuation before the first word is refused, though an opening parenthesis is handled
      // above and may precede SELECT.
      if (first) return false;
      // Commas between a function's arguments don't get here with the list's flag, as they stand
      // one level deeper.
      if (c == u',' && at.fromList) at.relationNext = true;
      else at.relationNext = false;
      ++i;
    }
  }
  // An empty or blank text never met a SELECT, so it doesn't count as a read.
  return !first;
}

}  // namespace adodb
