// The work-schedule entries (table DaysMonth) and the one rule of who sees
// which: an all-users entry ('0') is seen by everybody, a personal one by its
// owner alone. The calendar, its editor and the login reminder read and
// write the entries only through here.
#pragma once
#include <QString>

namespace daysmonth {

struct Entry {
  QString date;     // "YYYY-MM-DD"
  QString time;     // "hh:mm"
  QString type;     // '0' all users, '1' personal
  QString subject;
  QString content;
  QString result;
  QString knew;     // '0' not confirmed, '1' confirmed
};

// The visible entries on gAdoRs, with the columns MonthID, MonthTypeNm
// ("전체" or "개인"), MonthDt, MonthTime, SubJect, MContent and MResult.
// Of one date, by time and then key:
bool OpenOfDate(const QString& date);
// Of one month "YYYY-MM", by date, time and key:
bool OpenOfMonth(const QString& month);
// Not confirmed and dated today or earlier, by date, time and key (the login
// reminder):
bool OpenUnconfirmed(const QString& today);

// The entry with this key; `found` false when it has gone (nothing reported).
// False after a reported failure.
bool Read(int monthId, Entry& entry, bool& found);
// A new entry owned by the logged-in user.
bool Insert(const Entry& entry);
// Every column but the key and the owner; an entry that has gone is a
// reported failure.
bool Update(int monthId, const Entry& entry);
// An entry that has gone is a reported failure.
bool Remove(int monthId);

// What the editor and the calendar say of an entry that another workstation
// removed.
extern const QString kEntryGoneMessage;

}  // namespace daysmonth
