/*
 * Writes a fixed table of bad customers into the central database, dating each row back from the
 * program's clock. The file variant hands FillDemoCentral to FillDatabaseFile, which supplies the
 * connection and the transaction.
 */
#include "database/demo/DemoCentral.h"

#include "database/demo/DemoFile.h"
#include "platform/clock/AppClock.h"

#include <QDate>

namespace database {

namespace {
// A new row must keep the field order, as the table is filled by position.
struct DemoBadCustomer {
  int daysAgo;
  const char* type;
  const char* owner;  // nullptr: a row older than the licensee column
  const char* name;
  const char* jumin;
  const char* phone;
  const char* regNm;
  const char* remark;
};
const DemoBadCustomer kDemoBadCustomers[] = {
    {3, "11", "1234567890", "강도윤", "850315-1******", "010-4455-6677", "노르보렌탈", "카메라 2대 반납 없이 연락 두절"},
    {45, "11", "1234567890", "임수아", "920707-2******", "010-8899-0011", "노르보렌탈", "대여료 3개월 연체"},
    {120, "11", "2208112345", "조민재", "780101-1******", "02-333-4444", "마로비렌탈", "장비 파손 후 배상 거부"},
    {200, "21", "3012345678", "윤서준", "881212-1******", "010-1212-3434", "한길모터스", "차량 무단 연장 사용"},
    {900, "11", nullptr, "배하은", "900505-2******", nullptr, "(구)빛나렌탈", "신분증 위조 의심"},
};
}  // namespace

void FillDemoCentral(adodb::Connection& conn) {
  // Dates move with the clock: on 2026-12-16 a daysAgo of 3 gives 2026-12-13.
  const QDate today = appclock::Today();
  const QVariant none(QMetaType::fromType<QString>());
  // Turns nullptr into a null string value, so a missing phone or owner is stored as NULL and not
  // as empty text.
  const auto text = [&none](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : none; };
  for (const DemoBadCustomer& r : kDemoBadCustomers)
    conn.Execute(QStringLiteral("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.type), today.addDays(-r.daysAgo).toString(QStringLiteral("yyyy-MM-dd")),
                  text(r.name), text(r.jumin), text(r.phone), text(r.regNm), text(r.remark), text(r.owner)});
}

bool FillDemoCentralFile(const QString& path, QString* error) { return FillDatabaseFile(path, FillDemoCentral, error); }

}  // namespace database
