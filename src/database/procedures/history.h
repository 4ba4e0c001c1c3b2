// The history picker's rental search (sR_Serch_Rent) as a statement, for a
// reader that fills its grid as the rows come; the procedure runs the same
// statement and makes the same texts of its rows.
#pragma once
#include "platform/db/Dialect.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <utility>

namespace database::history {

// The statement of the eight arguments of sR_Serch_Rent, its values into
// `params`. Its first columns are the picker's 29, by position, of which eight
// are left empty and made after it (below) from the keys it gives after them.
QString RentSearchSql(const adodb::Dialect& sql, const QVariantList& args, QVariantList& params);

constexpr int kRentColumns = 29;
constexpr int kRentStatusNameColumn = 1, kRentStatusColumn = 2;  // the name of the status
constexpr int kRentTypeNameColumn = 4, kRentTypeColumn = 10;     // the name of the rental type
constexpr int kRentCountColumn = 6;  // ItemCountText of kRentItemsColumn
constexpr int kRentInColumn = 19, kRentOutColumn = 20;
constexpr int kRentDaysColumn = 21;  // RentDaysOut of the two above
constexpr int kRentInAgentColumn = 26, kRentOutAgentColumn = 27;  // the branches' names
constexpr int kRentPeriodColumn = 12;    // RentPeriodText of the planned moments
constexpr int kRentDateNameColumn = 13;  // RentDateName of kRentDateNameKeyColumn
// After the 29: the number of items, the two branch keys, the planned start
// and return as stored (day, hour, minute each) and the period's name.
constexpr int kRentItemsColumn = 29, kRentInAgentKeyColumn = 30, kRentOutAgentKeyColumn = 31;
constexpr int kRentStartDayColumn = 32;  // then its hour and minute, the return's day, hour and minute
constexpr int kRentDateNameKeyColumn = 38;

// The names of the statuses, rental types and branches, read once per search
// (a few dozen rows) in place of four joins for each of a year's rentals.
class RentNames {
 public:
  // Its rows, (kind, code, name), go to Add in turn.
  static QString Sql();
  void Add(QStringView kind, QStringView code, const QString& name);
  // The name of a code; empty for one that names none.
  const QString& Status(QStringView code) const { return Find(status_, code); }
  const QString& Type(QStringView code) const { return Find(type_, code); }
  // A branch's name, the head office without a key; null for a key that
  // names no branch.
  const QString* Branch(bool none, qint64 key) const;

 private:
  using Codes = QList<std::pair<QString, QString>>;
  static const QString& Find(const Codes& codes, QStringView code);
  Codes status_, type_;
  QHash<qint64, QString> branch_;
};

// A planned moment as stored: an empty day is none; a null hour or minute
// is missing.
struct RentMoment {
  QStringView day, hour, minute;
  bool hourNull = false, minuteNull = false;
};
// "YY-MM-DD HH:MM~YY-MM-DD HH:MM" of the planned start and return, made in
// `out` (whose buffer serves every row): a moment without a day shows
// empty, a missing hour or minute "00".
QStringView RentPeriodText(const RentMoment& start, const RentMoment& end, QString& out);
// The period's name without "예약" and "대여" and the blanks about it
// ("2일 대여": "2일"); made in `scratch` when it changes.
QStringView RentDateName(QStringView name, QString& scratch);

// "단품" for one item, else the number of items and "개"; the second made
// in `scratch`, whose buffer serves every row.
QString ItemCountText(qint64 items);
QStringView ItemCountText(qint64 items, QString& scratch);
// Whole days from the dispatch to the return (today while out), at least
// one, and "일"; empty without a dispatch day. The second is made in
// `scratch`.
QString RentDaysOut(QStringView inDt, QStringView outDt, const QDate& today);
QStringView RentDaysOut(QStringView inDt, QStringView outDt, const QDate& today, QString& scratch);

}  // namespace database::history
