// Hostile text in the partner screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "codes/CodePickerTargets.h"
#include "partners/PartnerTest.h"
#include "partners/dlgUpdateCompany.h"
#include "partners/dlgUpdateCompanyTrade.h"
#include "partners/frmCompany.h"
#include "partners/frmCompanyTrade.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Works on two partners, one named kWildName and one kPlainName, each with a single purchase whose
// remark repeats the name. The search test runs over these rows, while the editor tests take the
// kind, the item and the last partner's key from here as valid choices.
class PartnersHostileInputTest : public HostileInputOn<PartnerTest> {
 protected:
  void SetUp() override {
    HostileInputOn<PartnerTest>::SetUp();
    // The clock stands fifteen days after the trades' day, 2026-12-05, so the tests do not depend
    // on the day they are run.
    FixClock("2026-12-20 10:00");
    kind_ = AddCode("01", "매입처");
    item_ = AddCode("02", "복사용지");
    // corp_ is overwritten on each pass and ends as the key of the kPlainName partner; the trade
    // editor test relies on this order when it shows that name beside the key.
    for (const QString& name : {kWildName, kPlainName}) {
      corp_ = AddPartner(name, kind_, name);
      // Every searched column holds the name.
      Exec("UPDATE Company SET RepreNm = ?, TelNo1 = ?, Address1 = ?, UpTae = ?, JongMok = ?, staffNm = ?, "
           "AccountNo = ?, DepJuminNo = ?, Depositer = ?, Remark = ? WHERE CorpCd = ?",
           {name, name, name, name, name, name, name, name, name, name, corp_});
      const qint64 trade = AddTrade(corp_, "1", 1000, 0, "2026-12-05");
      Exec("UPDATE CompanyTrade SET TradeRemark = ? WHERE CTradeCd = ?", {name, trade});
    }
  }
  void TearDown() override {
    // The forms are unloaded before the base fixture is torn down, and one that Find does not
    // return is skipped.
    for (const char* name : {"dlgUpdateCompanyTrade", "dlgUpdateCompany", "frmCompanyTrade", "frmCompany"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputOn<PartnerTest>::TearDown();
  }
  qint64 kind_ = 0, item_ = 0, corp_ = 0;
};

TEST_F(PartnersHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmCompany>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  SearchEachField<frmCompanyTrade>({0, 1, 2});  // the partner, its number, the description
}

// Every text field of a new partner, the others holding a name of its own
// and the kind, so that only the field under test can refuse.
TEST_F(PartnersHostileInputTest, ThePartnerEditorStoresEachFieldAsItHoldsItOrRefusesIt) {
  // Pairs the number of an editor field with the Company column its text is saved in.
  const struct {
    int field;
    const char* column;
  } fields[] = {{1, "CorpNm"},      {3, "OwnRegNo"},    {4, "RepreNm"},     {5, "UpTae"},      {6, "JongMok"},
                {7, "ZipCode"},     {9, "Address1"},    {10, "Address2"},   {11, "TelNo1"},    {12, "TelNo2"},
                {13, "HPhoneNo"},   {14, "FaxNo"},      {15, "HomePage"},   {16, "EMail"},     {17, "OpenDt"},
                {18, "LeaveDt"},    {19, "Remark"},     {20, "staffNm"},    {23, "staffEMail"}, {24, "staffTelNo"},
                {25, "staffHPhoneNo"}, {27, "Depositer"}, {28, "DepJuminNo"}, {29, "AccountNo"}};
  // Counts the editor's openings over the whole test. It is captured by reference, so the name
  // does not start again with the next field: 새상사1, 새상사2 and so on.
  int n = 0;
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const qint64 kind = kind_;
    const int field = f.field;
    // SaveEach gets its steps as callables: fill the editor and return the widget under test,
    // press save, unload. The last argument is false for fields 17 and 18 (OpenDt, LeaveDt) and
    // true for the others.
    SaveEach({[&n, kind, field]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateCompany>();
                d.pboolAdd = true;
                d.pFrm.clear();
                d.Load();
                d.txtUpdate(1)->setText(QStringLiteral("새상사%1").arg(++n));
                codepicker::HandBack("dlgUpdateCompany_02", {"01", QString::number(kind), "매입처", ""});
                // Field 19 is a member of its own, not reached through txtUpdate(field); the
                // declared QWidget* return type lets one lambda return either.
                if (field == 19) return d.txtUpdate19;
                return d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateCompany>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateCompany")) f->Unload();
              },
              "Company", QString::fromLatin1(f.column), "CorpCd", QVariant(), field != 17 && field != 18});
  }
}

// A new purchase of 3,000 with its item and account chosen, so that only the
// field under test can refuse.
TEST_F(PartnersHostileInputTest, TheTradeEditorStoresItsTextsAsItsFieldsHoldThem) {
  const struct {
    int field;  // 7 the description
    const char* column;
  } fields[] = {{7, "TradeRemark"}, {9, "TUnit"}, {10, "TSize"}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    // Local copies, so that the lambda holds plain values and needs no `this`.
    const qint64 corp = corp_, item = item_;
    const int field = f.field;
    SaveEach({[corp, item, field]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateCompanyTrade>();
                d.Load();
                d.pboolAdd = true;
                d.partnerKey = QString::number(corp);
                d.lblCompanyNm->setText(kPlainName);
                d.pFrmNm.clear();
                // click() emits clicked, which setChecked would not, so a handler on that signal
                // runs before the fields below are filled.
                d.OptType(1)->click();
                d.txtUpdate(0)->setText("복사용지");
                // The item's key goes in the tag; the text holds only its name.
                codepicker::SetTag(d.txtUpdate(0), QString::number(item));
                // Chosen by its data, not its position. findData gives -1 when 11 is absent, which
                // would leave the box without a choice.
                d.CbType->setCurrentIndex(d.CbType->findData(11));  // 상품구매
                d.txtUpdate(3)->setText("3000");
                if (field == 7) return d.txtUpdate7;
                return d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateCompanyTrade>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateCompanyTrade")) f->Unload();
              },
              "CompanyTrade", QString::fromLatin1(f.column), "CTradeCd"});
  }
}

}  // namespace
