// The reservation list (sR_Order, sR_OrderCorlin) as a statement, for a
// reader that fills its grid as the rows come; the procedure runs the same
// statement and makes the same texts of its rows.
#pragma once
#include <QString>
#include <QStringView>
#include <QVariantList>

namespace database::rental_lists {

struct ReservationStatement {
  QString sql;
  QVariantList params;
  QString format;  // the date format setting, for the made texts
};

// The statement of the 31 arguments of the list. Its first 36 columns are
// the grid's, by position; three of them are made after it from six columns
// (below), three of which follow the 36 and are not shown.
ReservationStatement ReservationSql(const QVariantList& args, bool corlin);

constexpr int kReservationColumns = 36;
constexpr int kDueColumn = 1;    // the start's day, made its digits "YYYYMMDDHHMM" (the badges' due)
constexpr int kStartColumn = 10; // the start's hour, made the start as shown
constexpr int kEndColumn = 12;   // the end's day, made the end as shown
constexpr int kStartMinuteColumn = 36, kEndHourColumn = 37, kEndMinuteColumn = 38;

// A planned moment as the statement gives it: its day "YYYY-MM-DD" (empty
// for none), its hour and minute ("00" for none).
struct ReservationMoment {
  QStringView day, hour, minute;
};
struct ReservationTimes {
  QString due, start, end;
};
// The three made texts of a row: the start's digits (empty without a day)
// and the two moments as shown in `format` (empty without a day).
ReservationTimes MakeReservationTimes(const ReservationMoment& start, const ReservationMoment& end,
                                      const QString& format);

}  // namespace database::rental_lists
