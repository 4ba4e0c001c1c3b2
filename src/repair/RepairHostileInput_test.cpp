// Hostile text in the repair screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "codes/CodePickerTargets.h"
#include "repair/dlgUpdateAS.h"
#include "repair/dlgUpdateRepair4.h"
#include "repair/frmGood_AS.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

const QString kRepairBadDate = QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.");
const QString kRepairBadTime = QStringLiteral("잘못된 시간형식 : 올바른 시간형식이 아닙니다. 다시 확인하여 주십시오.");

class RepairHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:05");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (5801, '58', '소음', '1')");
    int n = 0;
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      // Every searched column of the case list holds the name.
      Exec("INSERT INTO Customer (CustCd, CustNm, CorpNm, HPhoneNo, TelNo, Address1, Address2) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)",
           {n, name, name, name, name, name, name});
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus) VALUES (?, ?, ?, '0')",
           {n, QStringLiteral("C00000000%1").arg(n), name});
      // Registered the day before, so that their numbers are not the day's.
      Exec("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_ReceiptCd, S_Receipt, E_Result, "
           "AdminCd, RegDt) VALUES ('0', ?, ?, ?, '2026-12-15', '09:00', 5801, ?, ?, 0, '2026-12-15 09:00:00')",
           {name, n, n, name, name});
    }
    Exec("INSERT INTO Car (CarID, CarNo, CarYear) VALUES (11, '12가3456', '2024')");
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdateAS", "dlgUpdateRepair4", "frmGood_AS"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(RepairHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmGood_AS>({0, 1, 2, 3, 4, 5, 6, 7});
}

// Each text of a new case of a chosen item with its receipt item, so that
// only the field under test can refuse; the date and time refuse any text.
TEST_F(RepairHostileInputTest, TheCaseEditorStoresItsTextsAsItsFieldsHoldThem) {
  const struct {
    int field;  // txtUpdate's index; 3 and 7 are the memos
    const char* column;
    bool text;
  } fields[] = {{3, "S_Receipt", true}, {7, "E_Result", true}, {13, "Remark", true},
                {0, "S_Dt", false},     {1, "S_Time", false}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const int field = f.field;
    SaveEach({[field]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateAS>();
                d.pboolAdd = true;
                d.pFrm = QStringLiteral("frmGood_AS");
                d.Load();
                d.TxtSerch(1)->setText(QStringLiteral("상품"));
                codepicker::SetTag(d.TxtSerch(1), "2");
                codepicker::HandBack("dlgUpdateAS_02", {QString(), "5801", "소음", {}});
                if (field == 3) return d.txtReceipt;
                if (field == 7) return d.txtResult;
                return d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateAS>().BtnFunc_Click(0); },
              [] {
                if (Form* form = forms::Find("dlgUpdateAS")) form->Unload();
              },
              "Good_AS", QString::fromLatin1(f.column), "ASKey", QVariant(), f.text, false,
              f.text ? QStringList() : QStringList{kRepairBadDate, kRepairBadTime}});
  }
}

// The place, the content and the time of a call-out of a chosen vehicle; the
// time refuses any text.
TEST_F(RepairHostileInputTest, TheDispatchEditorStoresItsTextsAsItsFieldsHoldThem) {
  const struct {
    int field;  // txtUpdate's index; 3 is the memo
    const char* column;
    bool text;
  } fields[] = {{2, "MoveArea", true}, {3, "Remark", true}, {1, "MoveTime", false}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const int index = f.field;
    SaveEach({[index]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateRepair4>();
                d.pboolAdd = true;
                d.Load();
                d.SetCar(11);
                if (index == 3) return d.txtRemark;
                return d.txtUpdate(index);
              },
              [] { forms::Get<dlgUpdateRepair4>().BtnFunc_Click(0); },
              [] {
                if (Form* form = forms::Find("dlgUpdateRepair4")) form->Unload();
              },
              "CarRepair4", QString::fromLatin1(f.column), "CarRpID", QVariant(), f.text, false,
              f.text ? QStringList() : QStringList{kRepairBadTime}});
  }
}

}  // namespace
