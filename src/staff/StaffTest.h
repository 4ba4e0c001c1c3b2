// Fixture of the staff and branch screens: rows written straight to the
// tenant database, and a signed-in user with the rights rows of a module.
#pragma once
#include "core/UserAdminView.h"
#include "database/Passwords.h"
#include "tests/support/MarrowbyTest.h"

class StaffTest : public MarrowbyTest {
 protected:
  // Hashing is slow by design: one hash of each password per run.
  static QString Hash(const QString& password) {
    static QHash<QString, QString> made;
    if (!made.contains(password)) made.insert(password, database::HashPassword(password));
    return made.value(password);
  }
  int AddAgent(const QString& name, const QString& status = "0") {
    Exec("INSERT INTO Agent (AgentNm, AgStatus, RegDt) VALUES (?, ?, '2026-12-01 09:00:00')", {name, status});
    return Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  }
  // A staff row with all seven flags of every module set to `flag`.
  int AddStaff(const QString& name, const QString& loginId, const QString& approve = "1",
               const QVariant& agentCd = QVariant(QMetaType::fromType<int>()), const QString& flag = "0") {
    Exec("INSERT INTO Admin (AdminNm, JuminNo, LoginID, Passwd, Approve, UseType, AgentCd, RegDt) "
         "VALUES (?, '800101-1234567', ?, ?, ?, '0', ?, '2026-12-01 09:00:00')",
         {name, loginId, Hash("pw1"), approve, agentCd});
    const int key = Scalar("SELECT MAX(AdminCd) FROM Admin").toInt();
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, "
         "IsEtcService) SELECT CAST(? AS INTEGER), ModuleCd, CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), "
         "CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), CAST(? AS CHAR(1)) "
         "FROM AdminModule",
         {key, flag, flag, flag, flag, flag, flag, flag});
    return key;
  }
  // Signs in as the staff row and loads its rights.
  void SignIn(int adminCd, const QString& approve, int agentCd = 0, const QString& name = "테스트") {
    LoginAs(adminCd, approve, agentCd, name);
    ASSERT_TRUE(DBOpenConnection());
    LoadUserRights();
    DBCloseAll();
  }
  QString Flags(int adminCd, const QString& module) {
    return Scalar("SELECT IsRead || IsReadSum || IsInsert || IsUpdate || IsDelete || IsPrint || IsEtcService "
                  "FROM AdminView WHERE AdminCd = ? AND ModuleCd = ?",
                  {adminCd, module})
        .toString();
  }
};
