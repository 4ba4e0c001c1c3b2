// The availability rule (Availability.h) and the two procedures behind it.
#include "database/Availability.h"

#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"
#include "database/procedures/goods_catalog.h"
#include "platform/clock/AppClock.h"
#include "platform/db/SqliteStatement.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace availability {
namespace {

// Now as a statement reads it on a server without a moment of its own: its
// clock, read by the statement itself rather than by a round trip of its own.
bool NowOnServer(adodb::Connection& conn, const Period& p) { return p.now.isEmpty() && conn.SqlDialect().IsServer(); }
const char* const kServerNow = "(SELECT substr(getdate(), 1, 16))";

// Now as a value, where the statement does not read it itself: the period's
// moment, else the embedded engine's getdate(), which is the program's clock.
QString NowOf(const Period& p) {
  return p.now.isEmpty() ? rentperiod::FromStamp(appclock::NowText()) : p.now;
}

// The end the rule counts of an OpenRentLine row L: now for a dispatched
// order past its return.
QString UntilTerm(adodb::Connection& conn, const Period& p, QVariantList& args) {
  QString now = QStringLiteral("?");
  if (NowOnServer(conn, p)) {
    now = QString::fromLatin1(kServerNow);
  } else {
    const QString value = NowOf(p);
    args << value << value;
  }
  return QStringLiteral("CASE WHEN L.RStatus = '1' AND L.E_Key < %1 THEN %1 ELSE L.E_Key END").arg(now);
}

// The condition on an OpenRentLine row L that blocks the period, with its
// values appended.
//
// Both bookings occupy [start, return + turnaround), so they clash when
// each starts before the other's end: S < end + T and E + T > start, that is
// E > start - T. OpenRentLine holds the lines of the open orders only, with
// their periods as texts, so its indexes carry the search; `wholeTable`
// reads the moments through an expression, so that no engine takes those
// indexes, for a caller that reads most of the open lines anyway.
QString BlockingCondition(adodb::Connection& conn, const Period& p, QVariantList& args, bool wholeTable = false) {
  const QString upper = rentperiod::AddMinutes(p.end, p.turnaround);     // S must come before it
  const QString lower = rentperiod::AddMinutes(p.start, -p.turnaround);  // E must come after it
  QString sql = wholeTable ? QStringLiteral("L.S_Key || '' < ? AND L.GoodCd IS NOT NULL AND (L.E_Key || '' > ?")
                           : QStringLiteral("L.S_Key < ? AND L.GoodCd IS NOT NULL AND (L.E_Key > ?");
  args << upper << lower;
  // A dispatched order past its return runs until now: it blocks when now
  // lies after start - T, whatever its return date says.
  if (NowOnServer(conn, p)) {
    sql += QStringLiteral(" OR (L.RStatus = '1' AND %1 > ?)").arg(QLatin1String(kServerNow));
    args << lower;
  } else {
    const QString now = NowOf(p);
    if (!now.isEmpty() && now > lower) sql += QStringLiteral(" OR L.RStatus = '1'");
  }
  sql += u')';
  for (const QVariant& key : {p.exceptRentKey, p.continuedRentKey})
    if (!key.isNull() && key.isValid()) {
      sql += QStringLiteral(" AND L.RentKey <> ?");
      args << key.toLongLong();
    }
  return sql;
}

void CheckPeriod(const Period& p) {
  if (p.start.isEmpty() || p.end.isEmpty() || rentperiod::ToDateTime(p.start).isNull() ||
      rentperiod::ToDateTime(p.end).isNull())
    throw adodb::ProcedureError(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
}

QString LikePattern(const QString& text) {
  QString t = text;
  t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + t + u'%';
}

}  // namespace

QString CategoryKey(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[Gg]?([0-9]{1,9})$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return QString();
  return u'G' + m.captured(1).rightJustified(9, u'0');
}

adodb::ResultData BlockingLines(adodb::Connection& conn, const Period& period) {
  CheckPeriod(period);
  QVariantList args;
  const QString until = UntilTerm(conn, period, args);
  const QString where = BlockingCondition(conn, period, args);
  return conn.Query(QStringLiteral("SELECT DISTINCT L.GoodCd, L.RentKey, L.RStatus, L.S_Key, ") + until +
                        QStringLiteral(" AS Until FROM OpenRentLine L WHERE ") + where,
                    args);
}

namespace {

// The columns of the board's statement.
enum OccupancyColumn {
  kOccupancyRentKey, kOccupancyStatus, kOccupancyGood, kOccupancyStartDay, kOccupancyStartHour, kOccupancyEndDay,
  kOccupancyEndHour, kOccupancyEnd, kOccupancyCarriedOn, kOccupancyStartMin, kOccupancyEndMin, kOccupancyCustomer,
  kOccupancyTel, kOccupancyMobile, kOccupancyCount, kOccupancyAmount, kOccupancyRentCd, kOccupancyGoodsCode,
  kOccupancySeq
};

// The select of every part over the lines `lines` (OpenRentLine L or
// RentOrderSub S) with its joins, up to its first condition: `end` is the
// end the rule counts, or a return time (else the planned end counts). The
// planned moments come in their parts, the goods count as a number and the
// status without its name: joined here they cost the engine more than the
// rest of the row.
//
// Where an extension of the order carries the item on: on the file the few
// orders that name it, found by that name for each line (the cross join
// keeps the embedded engine from walking the item's years of lines); on a
// server the extensions' first starts for each order and item, gathered
// once and joined, as its planner would otherwise look them up line by line.
QString OccupancyFrom(QChar lines, const QString& end, bool server) {
  const QString carried =
      server ? QStringLiteral("X.CarriedOn")
             : QStringLiteral("(SELECT MIN(N.S_Dt || ' ' || N.S_Time || ':' || COALESCE(N.S_Min, '00')) FROM RentOrder N "
                              "CROSS JOIN RentOrderSub NS WHERE N.ReNewRentKey = O.RentKey AND NS.RentKey = N.RentKey "
                              "AND NS.GoodCd = %1.GoodCd AND N.RStatus <> '4' AND N.S_Dt IS NOT NULL AND N.S_Time IS NOT NULL)")
                   .arg(lines);
  const QString carriedJoin =
      server ? QStringLiteral(" LEFT JOIN (SELECT N.ReNewRentKey, NS.GoodCd, "
                              "MIN(N.S_Dt || ' ' || N.S_Time || ':' || COALESCE(N.S_Min, '00')) AS CarriedOn "
                              "FROM RentOrder N JOIN RentOrderSub NS ON NS.RentKey = N.RentKey "
                              "WHERE N.ReNewRentKey IS NOT NULL AND N.RStatus <> '4' AND N.S_Dt IS NOT NULL "
                              "AND N.S_Time IS NOT NULL GROUP BY N.ReNewRentKey, NS.GoodCd) X "
                              "ON X.ReNewRentKey = O.RentKey AND X.GoodCd = %1.GoodCd")
                   .arg(lines)
             : QString();
  // A server's planner, told that the open lines' orders are the open ones,
  // still counts them as if any order might own a line, and looks each
  // line's customer up on its own: there the open orders are joined with
  // their customers first, apart (OFFSET 0 keeps the planner from merging
  // them back), and the lines then with them.
  const bool openOrders = server && lines == u'L';
  const QString orders =
      openOrders ? QStringLiteral("(SELECT O.RentKey, O.RStatus, O.RType, O.S_Dt, O.S_Time, O.E_Dt, O.E_Time, O.S_Min, "
                                  "O.E_Min, O.RentCnt, O.RentToTalAmt, O.RentCd, O.RGoodCd, C.CustNm, C.TelNo, C.HPhoneNo "
                                  "FROM RentOrder O JOIN Customer C ON C.CustCd = O.CustCd "
                                  "WHERE O.RStatus IN ('0', '1') OFFSET 0) O ON O.RentKey = L.RentKey")
                 : QStringLiteral("RentOrder O ON O.RentKey = %1.RentKey JOIN Customer C ON C.CustCd = O.CustCd").arg(lines);
  return QStringLiteral(
             "SELECT O.RentKey, O.RStatus, %1.GoodCd, O.S_Dt, O.S_Time, O.E_Dt, O.E_Time, %2, %3, "
             "O.S_Min, O.E_Min, %6.CustNm, %6.TelNo, %6.HPhoneNo, O.RentCnt, O.RentToTalAmt, O.RentCd, O.RGoodCd, %1.RSeq "
             "FROM %4 %1 JOIN %7%5 "
             "WHERE O.S_Dt IS NOT NULL AND O.S_Time IS NOT NULL AND O.E_Dt IS NOT NULL AND O.E_Time IS NOT NULL")
      .arg(QString(lines), end, carried,
           lines == u'L' ? QStringLiteral("OpenRentLine") : QStringLiteral("RentOrderSub"), carriedJoin,
           openOrders ? QStringLiteral("O") : QStringLiteral("C"), orders);
}

// A stored moment's minute: the common shape digit by digit, anything else
// through the rule's own reading.
qint64 OccupancyMinute(const QString& t) {
  const qint64 m = rentperiod::MinuteOf(t);
  return m >= 0 || t.isEmpty() ? m : rentperiod::MinuteOf(rentperiod::FromStamp(t));
}

// A planned moment "YYYY-MM-DD HH:MM" of a row's day, hour and minute
// columns, a missing minute read as "00".
template <typename Row>
QString OccupancyMoment(const Row& r, int day, int hour, int minute) {
  return r.Text(day) % u' ' % r.Text(hour) % u':' % (r.IsNull(minute) ? QStringLiteral("00") : r.Text(minute));
}

// A row of either engine, read by column; Minute as OccupancyMinute reads
// the column's text, Moment as OccupancyMoment makes it.
struct OccupancyRowOfSqlite {
  const adodb::SqliteRow& r;
  bool IsNull(int c) const { return r.IsNull(c); }
  qint64 Int(int c) const { return r.Int(c); }
  QString Text(int c) const { return QString::fromUtf8(r.Utf8(c)); }
  QVariant Value(int c) const { return r.Value(c); }
  qint64 Minute(int c) const {
    // The common shape read from the bytes in place: a line reads one or
    // two moments of its own.
    const QByteArrayView bytes = r.Utf8(c);
    char16_t buf[16];
    if (bytes.size() < 16) return OccupancyMinute(Text(c));
    for (int i = 0; i < 16; ++i) {
      if (quint8(bytes[i]) > 0x7F) return OccupancyMinute(Text(c));
      buf[i] = char16_t(bytes[i]);
    }
    const qint64 m = rentperiod::MinuteOf(QStringView(buf, 16));
    return m >= 0 ? m : OccupancyMinute(Text(c));
  }
  // The planned moment of a day, an hour and a minute column, as
  // OccupancyMoment makes it; the common shape straight from the bytes: an
  // order reads two.
  QString Moment(int day, int hour, int minute) const {
    char16_t buf[kMomentChars];
    const qsizetype n = Plain(day, hour, minute, buf);
    return n < 0 ? OccupancyMoment(*this, day, hour, minute) : QString(reinterpret_cast<const QChar*>(buf), n);
  }

 private:
  static constexpr qsizetype kMomentChars = 48;
  // The moment's characters when its bytes are ASCII and few; else -1.
  qsizetype Plain(int day, int hour, int minute, char16_t* buf) const {
    qsizetype n = 0;
    const auto put = [&](QByteArrayView part) {
      for (const char b : part) {
        if (quint8(b) > 0x7F || n == kMomentChars) return false;
        buf[n++] = char16_t(b);
      }
      return true;
    };
    const bool plain = put(r.Utf8(day)) && put(" ") && put(r.Utf8(hour)) && put(":") &&
                       put(r.IsNull(minute) ? QByteArrayView("00") : r.Utf8(minute));
    return plain ? n : -1;
  }
};
// A server's row, read cell by cell as a line needs it: an order's texts
// only at its first line, the moments through views of the cells, as the
// file's are.
struct OccupancyRowOfCursor {
  const adodb::Cursor& r;
  bool IsNull(int c) const { return r.IsNull(c); }
  qint64 Int(int c) const { return r.Int(c); }
  QString Text(int c) const { return r.Text(c); }
  QVariant Value(int c) const { return r.Value(c); }
  qint64 Minute(int c) const {
    const QStringView text = r.TextView(c, scratch_[0]);
    const qint64 m = rentperiod::MinuteOf(text);
    return m >= 0 || text.isEmpty() ? m : OccupancyMinute(text.toString());
  }
  QString Moment(int day, int hour, int minute) const {
    return r.TextView(day, scratch_[0]) % u' ' % r.TextView(hour, scratch_[1]) % u':' %
           (r.IsNull(minute) ? QStringView(u"00") : r.TextView(minute, scratch_[2]));
  }
  mutable QString scratch_[3] = {};  // behind the views, kept from row to row
};

}  // namespace

BoardLinesRead BoardLines(adodb::Connection& conn, const BoardPeriod& board) {
  Period period;
  period.start = board.from;
  period.end = board.until;
  CheckPeriod(period);
  period.now = board.now;
  const bool server = conn.SqlDialect().IsServer();
  // The file's clock read once for the whole statement.
  if (!server) period.now = NowOf(period);
  QVariantList args;
  const QString openUntil = UntilTerm(conn, period, args);
  // The open orders' lines where they block the period, each to the end
  // the rule counts (now for a dispatched order past its return). A board
  // of days around today shows most open lines: on the file, reading their
  // table through costs less than the union of two of its indexes and a
  // look-up per row. On a server their orders come by their status
  // (OccupancyFrom).
  const QString open = OccupancyFrom(u'L', openUntil, server) + QStringLiteral(" AND ") +
                       BlockingCondition(conn, period, args, !server);
  const QString closed =
      OccupancyFrom(u'S', QStringLiteral("O.OutDt"), server) + QStringLiteral(" AND substr(O.S_Dt, 1, 10) <= ? AND ");
  const QString longTerm = board.longTermOnly ? QStringLiteral(" AND O.RType IN ('1', '2')") : QString();
  // The returned and completed orders in two parts, each on an index of its
  // own: by the planned end on or after the first day, and by a late return
  // on or after it. The start and, in the last part, the status are read
  // through an expression, so that no engine takes their indexes, which hold
  // years of orders.
  const QString first = board.from.left(10), last = board.until.left(10);
  const QString sql = open + longTerm + QStringLiteral(" UNION ALL ") + closed +
                      QStringLiteral("O.RStatus IN ('2', '3') AND O.E_Dt >= ? AND (O.OutDt IS NULL OR O.OutDt >= ?)") +
                      longTerm + QStringLiteral(" UNION ALL ") + closed +
                      QStringLiteral("COALESCE(O.RStatus, '') IN ('2', '3') AND O.E_Dt < ? AND O.OutDt >= ?") + longTerm;
  args << last << first << first << last << first << first;

  const qint64 from = rentperiod::MinuteOf(board.from), until = rentperiod::MinuteOf(board.until);
  // The statuses' names (code group '11'), read once.
  QHash<QString, QString> statusNames;
  for (const QVariantList& r :
       conn.Query(QStringLiteral("SELECT Code, CodeNm FROM SysCode WHERE CodeGroup = '11'")).rows)
    statusNames.insert(r.value(0).toString(), r.value(1).toString());
  struct Keyed {
    bool goods;
    qint64 goodsCd, seq;
    BoardLine line;
  };
  std::vector<Keyed> read;
  BoardLinesRead result;
  result.dateForm = board.dateForm;
  // An order's lines come one after another: its texts are read at its
  // first line, and only when one of its lines shows.
  qint64 rentKey = 0, start = 0, plannedEndMinute = -1;
  QString plannedStartText, plannedEndText;  // of the order, for its minutes and its texts
  bool orderRead = false;
  qsizetype orderAt = -1;  // in result.orders, once a line of the order shows
  const auto add = [&](const auto& r) {
    const qint64 key = r.Int(kOccupancyRentKey);
    if (!orderRead || rentKey != key) {
      rentKey = key;
      plannedStartText = r.Moment(kOccupancyStartDay, kOccupancyStartHour, kOccupancyStartMin);
      plannedEndText = r.Moment(kOccupancyEndDay, kOccupancyEndHour, kOccupancyEndMin);
      start = OccupancyMinute(plannedStartText);
      plannedEndMinute = OccupancyMinute(plannedEndText);
      orderAt = -1;
      orderRead = true;
    }
    qint64 end = r.IsNull(kOccupancyEnd) ? -1 : r.Minute(kOccupancyEnd);
    if (end < 0) end = plannedEndMinute;
    if (!r.IsNull(kOccupancyCarriedOn)) {
      const qint64 next = r.Minute(kOccupancyCarriedOn);
      if (next >= 0 && next < end) end = next;
    }
    if (start < 0 || end < 0 || end < from || start >= until) return;
    if (orderAt < 0) {
      BoardOrder o;
      o.status = r.Text(kOccupancyStatus);
      o.statusName = statusNames.value(o.status);
      o.rentCd = r.Text(kOccupancyRentCd);
      o.customer = r.Text(kOccupancyCustomer);
      o.telNo = r.Text(kOccupancyTel);
      o.hPhoneNo = r.Text(kOccupancyMobile);
      o.count = !r.IsNull(kOccupancyCount) && r.Int(kOccupancyCount) > 1
                    ? QString::number(r.Int(kOccupancyCount)) + QStringLiteral("개")
                    : QStringLiteral("단품");
      // A planned moment without its minute shows nothing.
      if (!r.IsNull(kOccupancyStartMin)) o.plannedStart = plannedStartText;
      if (!r.IsNull(kOccupancyEndMin)) o.plannedEnd = plannedEndText;
      o.amount = r.Value(kOccupancyAmount);
      orderAt = result.orders.size();
      result.orders.append(std::move(o));
    }
    BoardLine line;
    line.rentKey = rentKey;
    line.start = start;
    line.end = end;
    line.goodCd = r.Int(kOccupancyGood);
    line.order = orderAt;
    read.push_back({!r.IsNull(kOccupancyGoodsCode), r.Int(kOccupancyGoodsCode), r.Int(kOccupancySeq), line});
  };
  // The embedded engine's rows are read in place.
  if (!conn.ForEachRow(sql, args, [&](const adodb::SqliteRow& r) { add(OccupancyRowOfSqlite{r}); })) {
    adodb::Cursor rows(conn, sql, args);
    const OccupancyRowOfCursor row{rows};
    while (rows.Next()) add(row);
  }
  // Sorted here: sorting in the statement makes the engine walk every order
  // by its goods code in place of taking the parts' own indexes.
  std::stable_sort(read.begin(), read.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.goods, a.goodsCd, a.line.rentKey, a.seq) < std::tie(b.goods, b.goodsCd, b.line.rentKey, b.seq);
  });
  result.lines.reserve(qsizetype(read.size()));
  for (const Keyed& k : read) result.lines.append(k.line);
  return result;
}

QString BoardLinesRead::Shown(const QString& planned) const {
  return planned.isEmpty() ? QString() : rentperiod::Shown(planned, dateForm);
}

bool IsFree(adodb::Connection& conn, qint64 goodCd, const Period& period) {
  return FreeAmong(conn, {goodCd}, period).contains(goodCd);
}

QSet<qint64> FreeAmong(adodb::Connection& conn, const QList<qint64>& goods, const Period& period) {
  CheckPeriod(period);
  QSet<qint64> free;
  if (goods.isEmpty()) return free;
  QVariantList args(goods.begin(), goods.end());
  const QString blocking = BlockingCondition(conn, period, args);
  const adodb::ResultData d = conn.Query(
      QStringLiteral("SELECT G.GoodCd FROM Good_Sub G WHERE G.GoodCd IN (%1) AND G.GoodStatus IN ('0', '8') "
                     "AND NOT EXISTS (SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND %2)")
          .arg(QStringList(goods.size(), QStringLiteral("?")).join(u", "), blocking),
      args);
  for (const QVariantList& r : d.rows) free.insert(r.value(0).toLongLong());
  return free;
}

namespace {

// The search slots after the first four look in long texts that the grid
// does not show; the engine matches them, and the catalog does not hold them.
const char* const kRemarkFields[3] = {"G.GRemark1", "G.GRemark2", "G.Remark"};

// A search text in a field as the engine's LIKE '%text%' finds it: SQLite
// folds the case of ASCII letters only, PostgreSQL's LIKE none.
bool Contains(QStringView field, const QString& text, bool foldAscii) {
  if (!foldAscii) return field.contains(text);
  const qsizetype n = text.size(), last = field.size() - n;
  auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
  for (qsizetype i = 0; i <= last; ++i) {
    qsizetype j = 0;
    while (j < n && fold(field[i + j]) == fold(text[j])) ++j;
    if (j == n) return true;
  }
  return false;
}

}  // namespace

adodb::ResultData FreeGoods(adodb::Connection& conn, const Period& period, const GoodsFilter& f) {
  CheckPeriod(period);
  const QString status = f.goodStatus.trimmed().isEmpty() ? QStringLiteral("0") : f.goodStatus.trimmed();
  QString mst[3];
  const QString* given[3] = {&f.mstCd1, &f.mstCd2, &f.mstCd3};
  for (int i = 0; i < 3; ++i) {
    const QString value = given[i]->trimmed();
    const QString key = CategoryKey(value);
    mst[i] = key.isEmpty() ? value : key;
  }
  const QVariant* codes[4] = {&f.goodType, &f.goodEtc1, &f.goodEtc2, &f.agentCd};
  std::optional<qint64> code[4];
  for (int i = 0; i < 4; ++i)
    if (codes[i]->isValid() && !codes[i]->isNull() && !codes[i]->toString().trimmed().isEmpty())
      code[i] = codes[i]->toLongLong();
  QString texts[7];
  for (int i = 0; i < 7; ++i) texts[i] = f.texts[i].trimmed();
  const bool foldAscii = !conn.SqlDialect().IsServer();

  std::optional<QSet<qint64>> remarked;  // the goods whose remarks match, when searched
  {
    QString where = QStringLiteral("G.GoodStatus = ?");
    QVariantList args{status};
    for (int i = 4; i < 7; ++i)
      if (!texts[i].isEmpty()) {
        where += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(kRemarkFields[i - 4]));
        args << LikePattern(texts[i]);
      }
    if (args.size() > 1) {
      remarked.emplace();
      for (const QVariantList& r : conn.Query(QStringLiteral("SELECT G.GoodCd FROM Good_Sub G WHERE ") + where, args).rows)
        remarked->insert(r.value(0).toLongLong());
    }
  }
  std::shared_ptr<const Catalog> c;
  // The busy goods of the period, those of `among` or all of them. An item
  // on several lines comes once for each: the set takes it once, and without
  // DISTINCT the engine reads the lines by their end, the narrower range.
  const auto busyGoods = [&](const QList<qint32>* among) {
    QVariantList args;
    QString sql = QStringLiteral("SELECT L.GoodCd FROM OpenRentLine L WHERE ");
    if (among) {
      QStringList marks;
      for (const qint32 i : *among) {
        marks << QStringLiteral("?");
        args << c->rows[i][0];
      }
      sql += QStringLiteral("L.GoodCd IN (%1) AND ").arg(marks.join(u','));
    }
    sql += BlockingCondition(conn, period, args);
    GoodsKeySet busy;
    if (!conn.ForEachRow(sql, args, [&](const adodb::SqliteRow& r) { busy.Insert(r.Int(0)); }))
      for (const QVariantList& r : conn.Query(sql, args).rows) busy.Insert(r.value(0).toLongLong());
    return busy;
  };
  // The first search of a process makes the free goods alone and leaves
  // the whole catalog for later: it answers sooner than the catalog is made.
  const bool freeOnly = FirstSearchOf(status);
  std::shared_ptr<Catalog> freeCatalog;  // the first search's, kept nowhere
  if (freeOnly) {
    // A search with no filter shows its rows alone; the categories' texts are
    // read only when a category is given.
    const bool categories = !mst[0].isEmpty() || !mst[1].isEmpty() || !mst[2].isEmpty();
    const bool filtered = categories || remarked || std::any_of(std::begin(code), std::end(code), [](const auto& v) {
                            return v.has_value();
                          }) || std::any_of(texts, texts + 4, [](const QString& t) { return !t.isEmpty(); });
    c = freeCatalog = FreeCatalogOf(conn, status, busyGoods(nullptr),
                                    categories ? FreeFields::kAll
                                    : filtered ? FreeFields::kNoCategories
                                               : FreeFields::kRowsOnly);
    ReadCatalogLater(conn, status);
    if (!filtered) {
      adodb::ResultData d;
      d.columns = c->columns;
      d.rows = std::move(freeCatalog->rows);
      return d;
    }
  } else {
    c = CatalogOf(conn, status);
  }
  // A category given narrows the goods to its own, the fewest of those given.
  const QList<qint32>* narrowed = nullptr;
  static const QList<qint32> kNoGoods;
  for (int i = 0; i < 3; ++i)
    if (!mst[i].isEmpty()) {
      const QList<qint32>* goods = c->GoodsOf(i, mst[i]);
      if (!goods) goods = &kNoGoods;
      if (!narrowed || goods->size() < narrowed->size()) narrowed = goods;
    }
  QList<qint32> found;
  const auto consider = [&](qint32 it) {
    const size_t at = size_t(it);
    bool keep = !remarked || remarked->contains(c->keys[at]);
    for (int i = 0; keep && i < 3; ++i) keep = mst[i].isEmpty() || c->categories[i][c->mst[at][size_t(i)]] == mst[i];
    for (int i = 0; keep && i < 4; ++i)
      keep = !code[i] || ((c->hasCode[at] >> i & 1) && c->codes[at][size_t(i)] == *code[i]);
    for (int i = 0; keep && i < 4; ++i) keep = texts[i].isEmpty() || Contains(c->Text(it, i), texts[i], foldAscii);
    if (keep) found.append(it);
  };
  if (narrowed)
    for (const qint32 it : *narrowed) consider(it);
  else
    for (qint32 it = 0; it < qint32(c->Size()); ++it) consider(it);
  adodb::ResultData d;
  d.columns = c->columns;
  if (found.isEmpty()) return d;
  // Every item of the first search's goods is shown: its rows are handed over
  // whole, in the order found.
  if (freeCatalog && found.size() == freeCatalog->Size()) {
    d.rows = std::move(freeCatalog->rows);
    return d;
  }
  // A few goods look their own lines up; else the busy goods of the period
  // are listed once.
  constexpr int kFewGoods = 500;
  const GoodsKeySet busy = freeOnly ? GoodsKeySet() : busyGoods(found.size() <= kFewGoods ? &found : nullptr);
  d.rows.reserve(found.size());
  for (const qint32 it : found)
    if (!busy.Contains(c->keys[size_t(it)])) d.rows.append(c->rows[it]);
  return d;
}

}  // namespace availability

namespace {

// The argument forms of the callers: dates "YYYY-MM-DD", times "HHMM".
availability::Period PeriodOf(database::ProcContext& ctx, const QString& turnaroundArg) {
  availability::Period p;
  p.start = rentperiod::Point(ctx.Text("@SDt"), ctx.Text("@STime"));
  p.end = rentperiod::Point(ctx.Text("@EDt"), ctx.Text("@ETime"));
  if (p.start.isEmpty() || p.end.isEmpty())
    ctx.Refuse(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
  if (p.end <= p.start) ctx.Refuse(QStringLiteral("대여기간 : 반납일시는 대여일시 이후여야 합니다."));
  p.turnaround = int(qMax<qint64>(0, ctx.Int(turnaroundArg)));
  return p;
}

}  // namespace

// The goods free in a period, for the goods selection: turnaround minutes,
// goods status, three category keys, set name, two extra codes, branch and
// seven search texts (one slot each), any of them null.
READING_PROCEDURE(sR_ReserveTarget, "@SDt", "@STime", "@EDt", "@ETime", "@TermMin", "@GoodStatus", "@MstCd1", "@MstCd2",
          "@MstCd3", "@GoodType", "@GoodEtc1", "@GoodEtc2", "@AgentCd", "@GoodNm", "@GoodMNo", "@SerialNo",
          "@BarCode", "@GRemark1", "@GRemark2", "@Remark") {
  const availability::Period p = PeriodOf(ctx, QStringLiteral("@TermMin"));
  availability::GoodsFilter f;
  f.goodStatus = ctx.Text("@GoodStatus");
  f.mstCd1 = ctx.Text("@MstCd1");
  f.mstCd2 = ctx.Text("@MstCd2");
  f.mstCd3 = ctx.Text("@MstCd3");
  f.goodType = ctx.Arg("@GoodType");
  f.goodEtc1 = ctx.Arg("@GoodEtc1");
  f.goodEtc2 = ctx.Arg("@GoodEtc2");
  f.agentCd = ctx.Arg("@AgentCd");
  const char* texts[7] = {"@GoodNm", "@GoodMNo", "@SerialNo", "@BarCode", "@GRemark1", "@GRemark2", "@Remark"};
  for (int i = 0; i < 7; ++i) f.texts[i] = ctx.Text(QLatin1String(texts[i]));
  ctx.result = availability::FreeGoods(ctx.Connection(), p, f);
}

// The same check of many items at once: @GoodCds holds their keys
// separated by commas; a row (the goods key) for each that can be booked.
PROCEDURE(sGet_ReserveTargets_Check, "@SDt", "@STime", "@EDt", "@ETime", "@TermMin", "@GoodCds", "@RentKey") {
  availability::Period p = PeriodOf(ctx, QStringLiteral("@TermMin"));
  if (!ctx.IsNull("@RentKey")) p.exceptRentKey = ctx.Int("@RentKey");
  ctx.result.columns = {QStringLiteral("GoodCd")};
  QList<qint64> goods;
  for (const QString& k : ctx.Text("@GoodCds").split(u',', Qt::SkipEmptyParts)) goods << k.trimmed().toLongLong();
  if (goods.isEmpty()) return;
  const QSet<qint64> free = availability::FreeAmong(ctx.Connection(), goods, p);
  for (qint64 good : free) ctx.result.rows.append(QVariantList{good});
}

// One row (the goods key) when the item can be booked for the period, no row
// when it is reserved or out then. @RentKey is the order being edited.
PROCEDURE(sGet_ReserveTarget_Check, "@SDt", "@STime", "@EDt", "@ETime", "@TermMin", "@GoodCd", "@RentKey") {
  availability::Period p = PeriodOf(ctx, QStringLiteral("@TermMin"));
  if (!ctx.IsNull("@RentKey")) p.exceptRentKey = ctx.Int("@RentKey");
  ctx.result.columns = {QStringLiteral("GoodCd")};
  if (ctx.IsNull("@GoodCd")) return;
  const qint64 good = ctx.Int("@GoodCd");
  if (availability::IsFree(ctx.Connection(), good, p)) ctx.result.rows.append(QVariantList{good});
}
