// Hostile text in the instalment screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "codes/CodePickerTargets.h"
#include "core/ScreenValues.h"
#include "instalments/dlgUpdateHar.h"
#include "instalments/dlgUpdateHarPay.h"
#include "instalments/frmGood_Harbu.h"
#include "instalments/frmGood_HarbuSum.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Seeds two goods and two contracts that differ in name, remark and payment memo. With n counting
// from 1, kWildName belongs to goods 1 and contract 51, kPlainName to goods 2 and contract 52. The
// clock is fixed, so a day that defaults to today comes out the same in each run.
class InstalmentsHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    FixClock("2024-03-05 10:00:00");
    LoginAs(0);
    Exec("INSERT INTO Company (CorpCd, CorpNm, CorpType) VALUES (41, '우리캐피탈', 82)");
    int n = 0;
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      // Every searched column of both lists holds the name; the contracts
      // have instalments enough for every save of the payment editor.
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (?, ?)", {n, name});
      // 60 instalments of 100000 make exactly the principal of 6000000.
      Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarPayDt, "
           "HarMonthAmt, Remark) VALUES (?, '0', ?, 41, '2024-01-05', '2028-12-05', 60, 6000000, 5, 100000, ?)",
           {50 + n, n, name});
      // With one payment stored, the payment editor proposes instalment 2 of 60. Its question
      // about the last instalment comes up once 59 are stored, which leaves room for 58 saves
      // without it.
      Exec("INSERT INTO Good_HarSub (HarMstCd, PaidDt, PaidCount, PaidCd, PaidAmt, Remark) "
           "VALUES (?, '2024-03-04', 1, 63, 100000, ?)",
           {50 + n, name});
    }
  }
  void TearDown() override {
    // The forms go before the base class tears down; one that was not opened is not found and is
    // skipped.
    for (const char* name : {"dlgUpdateHar", "dlgUpdateHarPay", "frmGood_Harbu", "frmGood_HarbuSum"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(InstalmentsHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmGood_Harbu>({0, 1});
  SearchEachField<frmGood_HarbuSum>({0, 1});
}

// The contract's remark and its two dates, on a contract of picked goods and
// company whose terms add up, so that only the field under test can refuse;
// a date refuses any text.
TEST_F(InstalmentsHostileInputTest, TheContractEditorStoresItsTextsAsItsFieldsHoldThem) {
  // Field 13 is a multi-line box outside txtUpdate, hence the choice of widget at the end of the
  // opening step. Where text is false, the date message is expected.
  const struct {
    int field;
    const char* column;
    bool text;
  } fields[] = {{13, "Remark", true}, {3, "HS_DT", false}, {4, "HE_DT", false}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const int field = f.field;
    SaveEach({[field]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateHar>();
                // Form_Load reads pboolAdd, so it has to be set before Load.
                d.pboolAdd = true;
                d.pFrm.clear();
                d.Load();
                d.show();
                d.txtUpdate(1)->setText(kPlainName);
                // The save check wants a picked key in the Tag, not just a name in the box; 2 and
                // 41 are seeded keys.
                SetTagOf(d.txtUpdate(1), "2");
                d.txtUpdate(2)->setText(QStringLiteral("우리캐피탈"));
                SetTagOf(d.txtUpdate(2), "41");
                // Row 11 means 12 months, and 12 * 100000 equals the principal of 1200000, so the
                // question about a larger total is not asked.
                d.CbCnt->setCurrentIndex(11);
                d.txtUpdate(5)->clear();
                d.txtUpdate(8)->clear();
                testsupport::TypeText(d.txtUpdate(5), "1200000");
                testsupport::TypeText(d.txtUpdate(8), "100000");
                return field == 13 ? static_cast<QWidget*>(d.txtUpdate13) : d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateHar>().BtnFunc_Click(0); },
              [] {
                if (Form* form = forms::Find("dlgUpdateHar")) form->Unload();
              },
              "Good_HarMst", QString::fromLatin1(f.column), "HarMstCd", QVariant(), f.text, false,
              f.text ? QStringList() : QStringList{QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.")}});
  }
}

TEST_F(InstalmentsHostileInputTest, ThePaymentEditorStoresItsMemoAsItsFieldHoldsIt) {
  SaveEach({[]() -> QWidget* {
              auto& d = forms::Get<dlgUpdateHarPay>();
              d.pboolAdd = true;
              d.pFrm.clear();
              d.SetPaidCnt("51");
              d.show();
              codepicker::WriteField(d.txtUpdate(3), {"03", "63", "계좌입금", {}});
              // SetPaidCnt has already proposed the contract's 100000, so the box is emptied
              // before the amount is typed.
              d.txtUpdate(1)->clear();
              testsupport::TypeText(d.txtUpdate(1), "100000");
              return d.txtUpdate2;
            },
            [] { forms::Get<dlgUpdateHarPay>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdateHarPay")) f->Unload();
            },
            "Good_HarSub", "Remark", "HarSubCd"});
}

}  // namespace
