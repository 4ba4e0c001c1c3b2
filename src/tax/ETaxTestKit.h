// What the tax screens' tests share: the licensee named as the invoices'
// supplier; for the tests of the e-tax service, a recording service in
// place of the transport for every test, and the licensee's account with
// it. For tests only.
#pragma once
#include "core/DBConnect.h"
#include "core/InstallSettings.h"
#include "orders/OrderFormTestKit.h"
#include "platform/etax/testing/RecordingETaxClient.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"

namespace taxtest {

namespace rec = etax::testing;

// The order form's fixture on a Setup row that names the licensee, the
// supplier of the sales invoices.
class TaxFixture : public orderformtest::Fixture {
 protected:
  void SetUpSupplier() {
    SetUpOrderForm(false);
    Exec("UPDATE Setup SET OwnRegNo = '2208112345', CompanyNm = '마로비렌탈', RepreNm = '김대표'");
  }
};

class ETaxFixture : public TaxFixture {
 protected:
  // The account every call passes: the settings' domain, user ID and link
  // key, and the installation's partner identifier.
  void UseETaxAccount(const QString& domain = QStringLiteral("rent.example"), const QString& userId = QStringLiteral("norvo"),
                      const QString& linkKey = QStringLiteral("link-key"), const QString& partnerId = QStringLiteral("A1234")) {
    Exec("UPDATE Setup SET T_Domain = ?, T_ID = ?, T_PWD = ?, T_KEY = ?, T_man = '박담당', T_Tel = '02-123-4567', "
         "T_Email = 'tax@rent.example'",
         {domain, userId, ProtectSetupSecret("pass-word"), ProtectSetupSecret(linkKey)});
    SetInstallSetting(QString::fromLatin1(etax::kPartnerIdSetting), partnerId);
    GetSetupData();
    DBCloseAll();
  }
  // Makes `event` ("INSERT", "UPDATE" or "DELETE") on `table` fail where
  // `condition` (on NEW or OLD) holds, until DropFailure(name, table).
  void FailWhen(const QString& name, const QString& event, const QString& table, const QString& condition) {
    if (TestOnPostgres()) {
      Exec(QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION 'forced'; "
                          "END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
               .arg(name, condition));
      Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_fn()")
               .arg(name, event, table));
    } else {
      Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'forced'); END")
               .arg(name, event, table, condition));
    }
  }
  void DropFailure(const QString& name, const QString& table) {
    Exec(TestOnPostgres() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                          : QStringLiteral("DROP TRIGGER %1").arg(name));
  }

  rec::RecordingETaxClient service;
  rec::ScopedETaxClient useService{service};
};

}  // namespace taxtest
