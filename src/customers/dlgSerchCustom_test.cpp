#include "customers/dlgSerchCustom.h"

#include "customers/dlgUpdateCustomer.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Stands for an editor that is not built yet: it records what the search
// handed it.
struct Received {
  QString key;
  QStringList cells;
};
QList<Received>& Log() {
  static QList<Received> log;
  return log;
}

class CustomerSearchTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Log().clear();
    for (const char* key : {"dlgUpdateCounsel", "dlgUpdateGood_Sub"})
      customerpicker::RegisterTarget(QString::fromLatin1(key), [key](const customerpicker::PickedRow& row) {
        Log().append({QString::fromLatin1(key), row.cells});
      });
  }
  void TearDown() override {
    for (const char* key : {"dlgUpdateCounsel", "dlgUpdateGood_Sub"})
      handback::Unregister(customerpicker::KindOf(QString::fromLatin1(key)), QString::fromLatin1(key));
    MarrowbyTest::TearDown();
  }
  int AddCustomer(const QString& name, const QString& jumin, const QString& phone, const char* status = "0") {
    Exec("INSERT INTO Customer (CustNm, JuminNo, HPhoneNo, CustStatus, OK_SMS, OK_Mail, OK_Point) "
         "VALUES (?, ?, ?, ?, '1', '1', '1')",
         {name, jumin, phone, status});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toInt();
  }
  // Opens the search for a key; `body` runs while it is shown.
  void Open(const QString& key, std::function<void(dlgSerchCustom&)> body, const QString& preset = QString()) {
    auto& d = forms::Get<dlgSerchCustom>();
    if (!preset.isEmpty()) d.TxtSerch->setText(preset);  // before the key, as some openers do
    d.nType = key;
    OnModal("dlgSerchCustom", [&](Form& f) { body(static_cast<dlgSerchCustom&>(f)); });
    d.ShowModal();
    if (Form* f = forms::Find("dlgSerchCustom")) f->Unload();
  }
};

}  // namespace

TEST_F(CustomerSearchTest, CustomerAndPartnerModesHaveTheirLayouts) {
  Open("dlgUpdateOrderStep2", [](dlgSerchCustom& d) {
    EXPECT_FALSE(d.PartnerMode());
    EXPECT_EQ(d.Caption(), "고객찾기");
    EXPECT_EQ(d.Label1(0)->text(), "고객명+주민번호+전화번호+주소+회사명☞");
    EXPECT_EQ(d.fpSpread->MaxCols(), 33);
    EXPECT_EQ(d.fpSpread->GetText(19, 0), "보 증 인");
    EXPECT_EQ(d.CbType->itemText(0), "    --  고객 구분  --");
    EXPECT_EQ(d.BtnFunc(2)->property("Tag").toString(), "");
  });
  Open("dlgUpdateGood_Sub", [](dlgSerchCustom& d) {
    EXPECT_TRUE(d.PartnerMode());
    EXPECT_EQ(d.Caption(), "거래처 찾기");
    EXPECT_EQ(d.Label1(0)->text(), "거래처명+사업자번호 : ");
    EXPECT_EQ(d.fpSpread->MaxCols(), 24);
    EXPECT_EQ(d.CbSerch->currentIndex(), 1);
    EXPECT_FALSE(d.CbSerch->isEnabled());
    EXPECT_EQ(d.BtnFunc(2)->text(), "거 래 처");
    EXPECT_EQ(d.BtnFunc(2)->property("Tag").toString(), "CORP");
  });
  // A text preset before the key still gets the mode of the key.
  Open("dlgUpdateCounsel", [](dlgSerchCustom& d) { EXPECT_FALSE(d.PartnerMode()); }, "홍");
}

TEST_F(CustomerSearchTest, SearchMatchesNamesAndNumbersAsTyped) {
  const int hong = AddCustomer("홍길동", "800101-1234567", "010-1234-5678");
  AddCustomer("O'Brien", "900101-2234567", "010-9999-0000");
  AddCustomer("탈퇴고객", "700101-1234567", "010-1234-5678", "1");
  AddCustomer("100%렌탈", "", "");
  Open("dlgUpdateCounsel", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("   ");
    d.BtnSerch_Click();
    EXPECT_EQ(LastMessage().text, "대상찾기 : 검색어가 없습니다. 검색어를 입력하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "검색");
    struct Case {
      const char* text;
      QStringList names;
    };
    for (const Case& c : {Case{"O'Brien", {"O'Brien"}}, Case{"8001011234567", {"홍길동"}},
                          Case{"01012345678", {"홍길동"}}, Case{"%", {"100%렌탈"}}, Case{"_", {}}}) {
      d.TxtSerch->setText(QString::fromUtf8(c.text));
      d.BtnSerch_Click();
      QStringList names;
      for (int r = 1; r <= d.fpSpread->MaxRows(); ++r) names << d.fpSpread->GetText(2, r);
      EXPECT_EQ(names, c.names) << c.text;
    }
    d.TxtSerch->setText("홍길동");
    d.BtnSerch_Click();
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(forms::Find("dlgSerchCustom"));
  });
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].key, "dlgUpdateCounsel");
  EXPECT_EQ(Log()[0].cells.value(0), QString::number(hong));
  EXPECT_EQ(Log()[0].cells.value(1), "홍길동");
  EXPECT_EQ(Log()[0].cells.value(4), "010-1234-5678");
}

TEST_F(CustomerSearchTest, PartnerSearchAndUnknownKeys) {
  Exec("INSERT INTO Company (CorpNm, CorpStatus, OwnRegNo) VALUES ('한빛상사', '1', '123-45-67890'), "
       "('멈춘상사', '0', '111-22-33333')");
  Open("dlgUpdateGood_Sub", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("1234567890");
    d.BtnSerch_Click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 1);
    EXPECT_EQ(d.fpSpread->GetText(4, 1), "한빛상사");
    d.TxtSerch->setText("상사");
    d.BtnSerch_Click();
    EXPECT_EQ(d.fpSpread->MaxRows(), 1);  // a stopped partner is not offered
    d.BtnFunc_Click(0);
  });
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].cells.value(3), "한빛상사");

  // A key in other letters writes nothing, and the search still closes.
  AddCustomer("홍길동", "", "");
  Open("dlgupdatecounsel", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("홍길동");
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
    EXPECT_FALSE(forms::Find("dlgSerchCustom"));
  });
  EXPECT_EQ(Log().size(), 1);
}

TEST_F(CustomerSearchTest, NewRecordOpensTheCustomerEditorForTheSearch) {
  bool opened = false;
  OnModal("dlgUpdateCustomer", [&](Form& f) {
    auto& e = static_cast<dlgUpdateCustomer&>(f);
    opened = true;
    EXPECT_TRUE(e.pboolAdd);
    EXPECT_EQ(e.pFrm, "Serch");
  });
  Open("dlgUpdateOrderStep2", [&](dlgSerchCustom& d) {
    d.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
    EXPECT_TRUE(forms::Find("dlgSerchCustom"));  // the search stays open
    d.BtnFunc_Click(0);                           // no rows: select does nothing
    EXPECT_TRUE(forms::Find("dlgSerchCustom"));
  });
  EXPECT_TRUE(opened);
}
