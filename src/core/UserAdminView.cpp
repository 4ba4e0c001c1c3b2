/*
 * Keeps the logged-in user's module rights in one process-wide list and answers the right checks
 * from it without a query. LoadUserRights has to run after gAdminCd is set and while the
 * connection is open. The CheckRight functions all go through Check, which searches the list and
 * reports a refused right through ShowNoRight. Rights changed in the database count only after the
 * next load.
 */
#include "UserAdminView.h"

#include "DBConnect.h"
#include "ErrorTrap.h"
#include "Globals.h"
#include "platform/forms/MsgBox.h"

#include <vector>

namespace {

// These values index both kKinds and Entry::granted, so a new right needs its row at the same
// position in kKinds, and kRightCount must stay last to size both arrays.
enum Right { kRead, kReadSum, kInsert, kUpdate, kDelete, kPrint, kEtc, kRightCount };

struct Kind {
  const char* letter;
  const char* column;
  const char* text;  // after the module name in the message
};

const Kind kKinds[kRightCount] = {
    {"R", "IsRead", " 】에 대한 [조회권한]이 없습니다. 시스템관리자에게 문의하십시오."},
    {"S", "IsReadSum", ""},
    {"I", "IsInsert", " 】에 대한 [등록권한]이 없습니다. 시스템관리자에게 문의하십시오."},
    {"U", "IsUpdate", " 】에 대한 [수정권한]이 없습니다. 시스템관리자에게 문의하십시오."},
    {"D", "IsDelete", " 】에 대한 [삭제권한]이 없습니다. 시스템관리자에게 문의하십시오."},
    {"P", "IsPrint", " 】에 대한 [출력권한]이 없습니다. 시스템관리자에게 문의하십시오."},
    {"E", "IsEtcService", " 】에 대한 [부가서비스 사용권한]이 없습니다. 시스템관리자에게 문의하십시오."},
};

struct Entry {
  QString moduleCd;
  QString moduleNm;
  // Starts all false, so a right counts as refused until the load sets it.
  bool granted[kRightCount] = {};
};

// In query order; a module code listed twice keeps its first row.
std::vector<Entry>& Cache() {
  static std::vector<Entry> cache;
  return cache;
}

bool Check(Right right, const QString& moduleCd) {
  if (gAdminCd == 0) return true;
  for (const Entry& e : Cache()) {
    // The first entry with this code decides, since both outcomes below return; the comparison is
    // case-sensitive, so "a0000" does not find "A0000".
    if (e.moduleCd != moduleCd) continue;
    if (e.granted[right]) return true;
    ShowNoRight(QString::fromLatin1(kKinds[right].letter), e.moduleNm);
    return false;
  }
  return false;
}

}  // namespace

void LoadUserRights() {
  if (gAdminCd == 0) return;
  // Emptied before the query, so that a failed load cannot leave an earlier login's rights in
  // force.
  Cache().clear();
  const bool ok = Trap([] {
    adodb::Recordset rs;
    // The inner join drops rows whose module code is not in AdminModule; such a module is then
    // refused without a message.
    if (!DBOpenRecordsetInto(rs, QStringLiteral(
                             "SELECT A.AdminCd AS AdminCd, A.ModuleCd AS ModuleCd, B.GroupNm AS GroupNm, "
                             "B.SubGroupNm AS SubGroupNm, A.IsRead AS IsRead, A.IsReadSum AS IsReadSum, "
                             "A.IsInsert AS IsInsert, A.IsUpdate AS IsUpdate, A.IsDelete AS IsDelete, "
                             "A.IsPrint AS IsPrint, A.IsEtcService AS IsEtcService"
                             " FROM    AdminView A INNER JOIN AdminModule B ON A.ModuleCd = B.ModuleCd"
                             " WHERE A.AdminCd = ?"),
                         {QVariant(qint32(gAdminCd))}))
      return;
    const int count = rs.RecordCount();
    std::vector<Entry> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count && !rs.Eof(); ++i) {
      Entry e;
      e.moduleCd = rs.Text(QStringLiteral("ModuleCd"));
      e.moduleNm = rs.Text(QStringLiteral("SubGroupNm"));
      for (int k = 0; k < kRightCount; ++k) {
        const QString column = QString::fromLatin1(kKinds[k].column);
        // NULL and "0" refuse and other values such as "1" or "Y" grant.
        e.granted[k] = !rs.IsNull(column) && rs.Text(column) != QLatin1String("0");
      }
      rows.push_back(std::move(e));
      rs.MoveNext();
    }
    // Replaces the list only after the whole result is read, so an error halfway leaves it empty,
    // not partly filled.
    Cache() = std::move(rows);
  });
  if (!ok) Cache().clear();
}

bool CheckRightRead(const QString& moduleCd) { return Check(kRead, moduleCd); }
bool CheckRightReadSum(const QString& moduleCd) { return Check(kReadSum, moduleCd); }
bool CheckRightInsert(const QString& moduleCd) { return Check(kInsert, moduleCd); }
bool CheckRightUpdate(const QString& moduleCd) { return Check(kUpdate, moduleCd); }
bool CheckRightDelete(const QString& moduleCd) { return Check(kDelete, moduleCd); }
bool CheckRightPrint(const QString& moduleCd) { return Check(kPrint, moduleCd); }
bool CheckRightEtc(const QString& moduleCd) { return Check(kEtc, moduleCd); }

void ShowNoRight(const QString& kind, const QString& moduleName) {
  const Kind* found = nullptr;
  for (const Kind& k : kKinds)
    if (kind == QLatin1String(k.letter)) found = &k;
  // An unknown kind leaves found null, so this return must come before found->text is read.
  if (!found || kind == QLatin1String("S")) return;
  const QString crlf = QStringLiteral("\r\n");
  const QStringList lines = {
      QStringLiteral("※ 해당 메뉴에 대한 사용권한이 없습니다."),
      QString(),
      QStringLiteral("※ 접속자명 : ") + gAdminNm,
      QString(),
      QStringLiteral("※ 【 ") + moduleName + QString::fromUtf8(found->text),
      QString(),
      QStringLiteral("※ 권한설정은 [프로그램]-[사용자관리]-[권한설정] 메뉴에서 조정이 가능합니다."),
      QStringLiteral("※ 권한설정은 총괄관리자만이 수정을 하실수가 있습니다."),
  };
  MsgBox(lines.join(crlf), vb::vbOKOnly + vb::vbCritical, kProgramTitle);
}
