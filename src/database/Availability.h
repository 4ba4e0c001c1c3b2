// Which goods are free in a rental period: the one place of the rule.
//
// An item blocks a period while it is on a line of an order in status "0"
// (reserved) or "1" (dispatched); a dispatched order past its return time
// keeps blocking until it is returned (its end counts as the later of its
// return and now). Periods are half-open, [start, return + turnaround):
// touching periods do not clash. The lines of the order being edited are left
// out. Every moment is a "YYYY-MM-DD HH:MM" text (RentPeriod.h).
//
// The open orders' lines are read from OpenRentLine, which triggers on
// RentOrder and RentOrderSub keep in the transaction of every write, so no
// search reads the years of closed orders.
//
// The functions run on the caller's connection, inside its transaction when
// it has one, so an order save checks its lines where it writes them.
#pragma once
#include <QSet>
#include "platform/db/Ado.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace availability {

struct Period {
  QString start;        // "YYYY-MM-DD HH:MM"
  QString end;          // the return, same form
  int turnaround = 0;   // minutes an item needs after a return
  QVariant exceptRentKey;  // the order being edited; null for none
  QString now;          // "YYYY-MM-DD HH:MM"; empty: the database's getdate()
  QVariant continuedRentKey;  // the order an extension carries on from; null for none
};

// The filters of the goods search; null or empty values do not filter.
struct GoodsFilter {
  QString goodStatus = QStringLiteral("0");
  QString mstCd1, mstCd2, mstCd3;      // "G" and nine digits
  QVariant goodType, goodEtc1, goodEtc2, agentCd;
  // Seven search slots: name, goods number, serial, bar code, components,
  // description, remark; a non-empty text is looked for anywhere in the field.
  QString texts[7];
};

// The goods key blocks nothing when it does not exist; the item must also
// be in a status that can be rented ("0" or "8").
bool IsFree(adodb::Connection& conn, qint64 goodCd, const Period& period);
// The goods of `goods` that are free over the period, by the same rule, in
// one statement.
QSet<qint64> FreeAmong(adodb::Connection& conn, const QList<qint64>& goods, const Period& period);

// The free goods, in the 16 columns of the goods selection grid:
// GoodCd, SelectFlag, SelectPic, GoodMNo, GoodNm, GoodTypeNm, Blank,
// GoodUnitNm, GoodEtc1Nm, GoodEtc2Nm, SerialNo, BarCode, AgentNm, AmtT12,
// AmtD1, GoodStatus; ordered by name and key.
adodb::ResultData FreeGoods(adodb::Connection& conn, const Period& period, const GoodsFilter& filter);

// The order lines that block the period, as distinct rows of GoodCd,
// RentKey, RStatus, S_Key (the start) and Until (the end the rule counts:
// now for a dispatched order past its return); for the boards and for
// callers that check many items at once.
adodb::ResultData BlockingLines(adodb::Connection& conn, const Period& period);

// What an occupancy board shows: the moments from `from` up to `until`.
struct BoardPeriod {
  QString from, until;        // "YYYY-MM-DD HH:MM", until excluded
  bool longTermOnly = false;  // monthly and long-term rentals (RType "1", "2") only
  QString dateForm;           // the setting StpType3, for the planned start and end shown
  QString now;                // as Period::now
};

// What the bars of an order's lines show of it, read once for its lines.
struct BoardOrder {
  QString status, statusName;  // RStatus and its name (code group '11')
  QString rentCd, customer, telNo, hPhoneNo;
  QString count;                     // "단품", or the goods count and "개"
  QString plannedStart, plannedEnd;  // "YYYY-MM-DD HH:MM"; empty without a minute
  QVariant amount;                   // RentToTalAmt
};

// One goods line of an order on a board, its bar from `start` to `end`
// (minutes, rentperiod::MinuteOf).
struct BoardLine {
  qint64 goodCd = 0, rentKey = 0;
  qint64 start = 0, end = 0;
  qsizetype order = 0;  // in BoardLinesRead::orders
};

struct BoardLinesRead {
  QList<BoardOrder> orders;
  QList<BoardLine> lines;
  QString dateForm;  // the period's
  const BoardOrder& OrderOf(const BoardLine& line) const { return orders[line.order]; }
  // A planned moment of an order in the date form, made when a note shows
  // it: a board holds thousands of orders.
  QString Shown(const QString& planned) const;
};

// The goods lines of the orders that occupy some of the board's moments, in
// the order of the orders' goods codes (none first), keys and lines, read in
// one statement: reservations and dispatched orders as this rule counts
// them (an unreturned one up to now), returned and completed ones up to
// their return, else their planned end. A bar stops where an extension of
// its order carries the same item on. The lines of one order share its
// texts: a board of days shows thousands of lines.
BoardLinesRead BoardLines(adodb::Connection& conn, const BoardPeriod& period);

// "G" and nine digits from a category key or its number ("37", "G37",
// "G000000037"); empty for anything else.
QString CategoryKey(const QString& text);

}  // namespace availability

// Its texts move as they are: a board's list of orders grows without copying them.
Q_DECLARE_TYPEINFO(availability::BoardOrder, Q_RELOCATABLE_TYPE);
