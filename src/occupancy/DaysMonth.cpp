/*
 * Runs the SQL for the schedule entries, with every value bound as a parameter. The three list
 * queries share one SELECT and leave their rows on gAdoRs for the caller to walk, while Read
 * copies a single row into an Entry. Insert and Update share one conversion from Entry to column
 * values.
 */
#include "occupancy/DaysMonth.h"

#include "core/DBConnect.h"
#include "core/Globals.h"

#include <QVariantList>

namespace daysmonth {

const QString kEntryGoneMessage =
    QStringLiteral("일정 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

namespace {

// Ends in AND, so a user of this text must append a condition and bind gAdminCd first. Without the
// brackets around the OR, that condition would limit personal entries alone.
const QString kVisibleEntries = QStringLiteral(
    "SELECT MonthID, (CASE WHEN MonthType = '0' THEN '전체' ELSE '개인' END) AS MonthTypeNm, "
    "MonthDt, MonthTime, SubJect, MContent, MResult FROM DaysMonth "
    "WHERE (MonthType = '0' OR AdminCd = ?) AND ");

// The order must match the column lists of both Insert and Update. Anything but "0" is stored as
// "1", so an empty type becomes personal.
QVariantList EntryValues(const Entry& e) {
  return {e.date, e.time, e.type == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"),
          TextOrNull(e.subject), TextOrNull(e.content), TextOrNull(e.result),
          e.knew == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1")};
}

}  // namespace

bool OpenOfDate(const QString& date) {
  return DBOpenRecordset(kVisibleEntries + QStringLiteral("MonthDt = ? ORDER BY MonthTime, MonthID"), {gAdminCd, date});
}

bool OpenOfMonth(const QString& month) {
  return DBOpenRecordset(kVisibleEntries + QStringLiteral("substr(MonthDt, 1, 7) = ? ORDER BY MonthDt, MonthTime, MonthID"),
                         {gAdminCd, month.left(7)});
}

bool OpenUnconfirmed(const QString& today) {
  // Comparing as text works because "YYYY-MM-DD" sorts in date order.
  return DBOpenRecordset(
      kVisibleEntries + QStringLiteral("MonthDt <= ? AND KnewType = '0' ORDER BY MonthDt, MonthTime, MonthID"),
      {gAdminCd, today});
}

bool Read(int monthId, Entry& entry, bool& found) {
  found = false;
  if (!DBOpenRecordset(QStringLiteral("SELECT MonthDt, MonthTime, MonthType, SubJect, MContent, MResult, KnewType "
                                      "FROM DaysMonth WHERE MonthID = ?"),
                       {monthId}))
    return false;
  adodb::Recordset& rs = *gAdoRs;
  // A missing row counts as success: found stays false and entry keeps its old content.
  if (rs.Eof()) return true;
  auto text = [&rs](const char* column) { return rs.Text(QLatin1String(column)).trimmed(); };
  entry = {text("MonthDt"), text("MonthTime"), text("MonthType"), text("SubJect"),
           text("MContent"), text("MResult"), text("KnewType")};
  found = true;
  return true;
}

bool Insert(const Entry& entry) {
  QVariantList values = EntryValues(entry);
  values << gAdminCd;
  return DBExecute(QStringLiteral("INSERT INTO DaysMonth (MonthDt, MonthTime, MonthType, SubJect, MContent, MResult, "
                                  "KnewType, AdminCd) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
}

bool Update(int monthId, const Entry& entry) {
  QVariantList values = EntryValues(entry);
  // The key goes last, for the WHERE.
  values << monthId;
  return DBExecuteChanged(QStringLiteral("UPDATE DaysMonth SET MonthDt = ?, MonthTime = ?, MonthType = ?, SubJect = ?, "
                                         "MContent = ?, MResult = ?, KnewType = ? WHERE MonthID = ?"),
                          values, kEntryGoneMessage);
}

bool Remove(int monthId) {
  return DBExecuteChanged(QStringLiteral("DELETE FROM DaysMonth WHERE MonthID = ?"), {monthId}, kEntryGoneMessage);
}

}  // namespace daysmonth
