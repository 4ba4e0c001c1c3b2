/*
 * Runs the customer and partner search for several opener keys and checks both the list and what
 * the opener's fields receive. Open sets the key, shows the form modally and lets a script act in
 * it; a picked row then goes through the hand-back to the editor registered for that key. That
 * editor has to be loaded first, because the checks read its fields after the search has closed.
 * The second fixture builds on the first and keeps one order form open over several picks, so
 * later checks there depend on the state that earlier picks left behind.
 */
#include "customers/dlgSerchCustom.h"

#include "counsel/dlgUpdateCounsel.h"
#include "repair/dlgUpdateAS.h"
#include "customers/dlgUpdateCustomer.h"
#include "instalments/dlgUpdateHar.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class CustomerSearchTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // Returns the new row's key as the highest CustCd, which holds as long as keys are given out in
  // rising order. Status "0" is a current customer; the search leaves out a row with "1".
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
    // The script has to be in place before ShowModal, which returns when the form is done.
    // Capturing body by reference works because the script runs within this call.
    OnModal("dlgSerchCustom", [&](Form& f) { body(static_cast<dlgSerchCustom&>(f)); });
    d.ShowModal();
    // A body that neither selects nor closes leaves the form loaded. Unloading it here keeps its
    // rows, text and mode out of the next Open.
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
    // The layout table has no title for column 19; this text comes from the settings.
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
    // The combo stands on partners and is locked, so the user cannot leave the mode that the key
    // asks for.
    EXPECT_FALSE(d.CbSerch->isEnabled());
    EXPECT_EQ(d.BtnFunc(2)->text(), "거 래 처");
    EXPECT_EQ(d.BtnFunc(2)->property("Tag").toString(), "CORP");
  });
  // A text preset before the key still gets the mode of the key.
  Open("dlgUpdateCounsel", [](dlgSerchCustom& d) { EXPECT_FALSE(d.PartnerMode()); }, "홍");
}

TEST_F(CustomerSearchTest, SearchMatchesNamesAndNumbersAsTyped) {
  // The rows are chosen to clash: 탈퇴고객 has the phone number of 홍길동 but status "1", so a phone
  // search that listed both would fail. 100%렌탈 is there for the wildcard cases.
  const int hong = AddCustomer("홍길동", "800101-1234567", "010-1234-5678");
  AddCustomer("O'Brien", "900101-2234567", "010-9999-0000");
  AddCustomer("탈퇴고객", "700101-1234567", "010-1234-5678", "1");
  AddCustomer("100%렌탈", "", "");
  // The mobile number is stored without dashes and the other phone with them, so the cases below
  // can try both spellings against both forms.
  Exec("INSERT INTO Customer (CustNm, HPhoneNo, TelNo, CustStatus, OK_SMS, OK_Mail, OK_Point) "
       "VALUES ('전화고객', '01077778888', '02-555-1234', '0', '1', '1', '1')");
  // The consultation editor is loaded before the search, so the picked row has a form to be
  // written into.
  forms::Get<dlgUpdateCounsel>().Load();
  Open("dlgUpdateCounsel", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("   ");
    d.BtnSerch_Click();
    EXPECT_EQ(LastMessage().text, "대상찾기 : 검색어가 없습니다. 검색어를 입력하여 주십시오.!");
    EXPECT_EQ(LastMessage().title, "검색");
    struct Case {
      const char* text;
      QStringList names;
    };
    // The phones match by their digits, dashed or not on either side.
    for (const Case& c : {Case{"O'Brien", {"O'Brien"}}, Case{"8001011234567", {"홍길동"}},
                          Case{"01012345678", {"홍길동"}}, Case{"010-1234-5678", {"홍길동"}},
                          Case{"010-7777-8888", {"전화고객"}}, Case{"01077778888", {"전화고객"}},
                          Case{"02-555-1234", {"전화고객"}}, Case{"025551234", {"전화고객"}}, Case{"%", {"100%렌탈"}},
                          Case{"_", {}}}) {
      // "%" must find the one name that contains the sign, and "_" must find nothing. Read as LIKE
      // wildcards, both would match other customers too.
      d.TxtSerch->setText(QString::fromUtf8(c.text));
      d.BtnSerch_Click();
      QStringList names;
      for (int r = 1; r <= d.fpSpread->MaxRows(); ++r) names << d.fpSpread->GetText(2, r);
      EXPECT_EQ(names, c.names) << c.text;
    }
    d.TxtSerch->setText("홍길동");
    d.BtnSerch_Click();
    // The one row found is the customer added first, the one handed on.
    ASSERT_EQ(d.fpSpread->MaxRows(), 1);
    EXPECT_EQ(d.fpSpread->GetText(1, 1).trimmed(), QString::number(hong));
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(forms::Find("dlgSerchCustom"));
  });
  // The consultation record takes texts only, no key.
  auto* counsel = forms::Existing<dlgUpdateCounsel>();
  // Stops the test here if the editor is gone, because the lines below read through the pointer.
  ASSERT_TRUE(counsel);
  EXPECT_EQ(counsel->txtUpdate(3)->text(), "홍길동");
  EXPECT_EQ(counsel->txtUpdate(6)->text(), "010-1234-5678");
  // An invalid property means that the Tag was never set, which is stricter than comparing it with
  // an empty text.
  EXPECT_FALSE(counsel->txtUpdate(3)->property("Tag").isValid());
  counsel->Unload();
}

TEST_F(CustomerSearchTest, PartnerSearchAndUnknownKeys) {
  // Both names contain 상사 but only the first has status '1', so the wider search below shows
  // whether the stopped partner is left out. The number is stored with dashes and searched for
  // without them.
  Exec("INSERT INTO Company (CorpNm, CorpStatus, OwnRegNo) VALUES ('한빛상사', '1', '123-45-67890'), "
       "('멈춘상사', '0', '111-22-33333')");
  auto& har = forms::Get<dlgUpdateHar>();
  har.Load();
  Open("dlgUpdateHar", [&](dlgSerchCustom& d) {
    EXPECT_TRUE(d.PartnerMode());
    d.TxtSerch->setText("1234567890");
    d.BtnSerch_Click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 1);
    EXPECT_EQ(d.fpSpread->GetText(4, 1), "한빛상사");
    d.TxtSerch->setText("상사");
    d.BtnSerch_Click();
    EXPECT_EQ(d.fpSpread->MaxRows(), 1);  // a stopped partner is not offered
    d.BtnFunc_Click(0);
  });
  // The hand-back leaves two things in one field: the partner's name as its text and the CorpCd in
  // its Tag.
  EXPECT_EQ(har.txtUpdate(2)->text(), "한빛상사");
  EXPECT_EQ(har.txtUpdate(2)->property("Tag").toString(),
            Scalar("SELECT CorpCd FROM Company WHERE CorpNm = '한빛상사'").toString());

  // A key in other letters writes nothing, and the search still closes.
  AddCustomer("홍길동", "", "");
  auto& counsel = forms::Get<dlgUpdateCounsel>();
  counsel.Load();
  // The key differs from the registered one in case alone. The customer is found and selected as
  // usual, so the empty field afterwards comes from the key and not from an empty list.
  Open("dlgupdatecounsel", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("홍길동");
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
    EXPECT_FALSE(forms::Find("dlgSerchCustom"));
  });
  EXPECT_EQ(counsel.txtUpdate(3)->text(), "");
  counsel.Unload();
}

// The repair editor takes the customer's name, key and numbers.
TEST_F(CustomerSearchTest, TheRepairEditorTakesTheCustomer) {
  // The numbers all differ, so a value that lands in the wrong label is noticed.
  Exec("INSERT INTO Customer (CustNm, CustType, JuminNo, CorpNm, HPhoneNo, TelNo, FaxNo, CustStatus) VALUES "
       "('홍길동', '1', '123-45-67890', '한빛상사', '010-1234-5678', '02-555-1234', '02-555-9999', '0')");
  const QString key = Scalar("SELECT MAX(CustCd) FROM Customer").toString();
  auto& repair = forms::Get<dlgUpdateAS>();
  repair.pboolAdd = true;
  repair.Load();
  Open("dlgUpdateAS", [&](dlgSerchCustom& d) {
    d.TxtSerch->setText("홍길동");
    d.BtnSerch_Click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 1);
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(repair.TxtSerch(0)->text(), "홍길동");
  EXPECT_EQ(repair.TxtSerch(0)->property("Tag").toString(), key);
  // Label 3 expects the number as stored. The list masks column 3, so this also checks that Select
  // puts the whole number back before handing the row over.
  const struct {
    int index;
    const char* text;
  } labels[] = {{3, "123-45-67890"}, {6, "한빛상사"}, {7, "02-555-1234"}, {8, "010-1234-5678"}, {10, "02-555-9999"}};
  for (const auto& l : labels) EXPECT_EQ(repair.PLRent(l.index)->text(), l.text) << l.index;
  repair.Unload();
}

TEST_F(CustomerSearchTest, NewRecordOpensTheCustomerEditorForTheSearch) {
  // Set by the script, so the test fails if F3 opens no editor, instead of passing with the checks
  // inside never run.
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

#include "orders/dlgUpdateOrderStep2.h"

#include <QApplication>

namespace {

// Keeps an order form open while customers are picked for it one after another.
class OrderHandOffTest : public CustomerSearchTest {
 protected:
  dlgUpdateOrderStep2& NewOrder() {
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.pboolAdd = true;
    f.Load();
    // The form is modeless, so the call returns and the modal search can be opened over it again
    // and again.
    f.ShowModeless();
    return f;
  }
  void TearDown() override {
    // The form goes before the base class tears down what SetUp prepared.
    if (Form* f = forms::Find("dlgUpdateOrderStep2")) f->Unload(vbAppWindows);  // as on exit: nothing asked
    CustomerSearchTest::TearDown();
  }
  // Picks the customer of that name for the order form.
  void Pick(const QString& name) {
    Open("dlgUpdateOrderStep2", [&](dlgSerchCustom& d) {
      d.TxtSerch->setText(name);
      d.BtnSerch_Click();
      // One match is required, since the select below takes whatever row is active. A failed
      // ASSERT ends this script alone; Open still closes the search.
      ASSERT_EQ(d.fpSpread->MaxRows(), 1);
      d.BtnFunc_Click(0);
    });
  }
  // Adds a customer of the given level with a guarantor. Each call adds a coupon type of 10 uses,
  // but links it to the customer at level 54 alone. Without a value, used is stored as NULL, a
  // coupon not used so far. BTelNo is NULL so that the guarantor's mobile number has to step in.
  int Customer(const QString& name, int level, const QVariant& used = {}, int total = 10) {
    Exec("INSERT INTO BasicCoupon (CpNm, CpAmt, CpCnt) VALUES ('10회권', 150000, 10)");
    const int coupon = Scalar("SELECT MAX(CpCd) FROM BasicCoupon").toInt();
    Exec("INSERT INTO Customer (CustNm, CustType, CustStatus, CustLevel, Coupon, TCpCnt, CurCpCnt, TaxType, BCustNm, "
         "BTelNo, BHPhoneNo) VALUES (?, '1', '0', ?, ?, ?, ?, '2', '김보증', NULL, '010-7777-8888')",
         {name, level, level == 54 ? QVariant(coupon) : QVariant(), total, used});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toInt();
  }
};

}  // namespace

TEST_F(OrderHandOffTest, CouponUsesLevelsAndGuarantors) {
  // Levels 53, 54 and 70 are the flat-rate, coupon and ordinary cases. ON CONFLICT lets a code
  // that is already there stand.
  Exec("INSERT INTO BasicCode (BasicType, BasicCd, Value1, IsUse, OrderKey) VALUES ('15', 53, '월정액제', '1', 1), "
       "('15', 54, '쿠폰제', '1', 2), ('15', 70, 'VIP', '1', 3) ON CONFLICT DO NOTHING");
  // Level 70 gets a rate of 10, the figure expected in field 15 at the end.
  Exec("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate) VALUES ('1', 70, 10)");
  const int first = Customer("첫쿠폰", 54);
  Customer("아홉번", 54, 9);
  const int spent = Customer("열번", 54, 10);
  Customer("월정액", 53);
  Customer("우수고객", 70);
  // 김보증 is a sub-person here and also the guarantor stored with the customer, so the name has to
  // appear once in the list of guarantors.
  Exec("INSERT INTO CustomerSub (CustCd, SubNm) VALUES (?, '이부장'), (?, '김보증')", {first, first});
  auto& f = NewOrder();

  // First use: the coupon's amount, 1 of 10, save allowed; the sub-persons offered.
  Answer(vbYes);
  // The Yes given beforehand answers the question about the rental type, which moves CbType to 3.
  // It stays there for the picks that follow.
  Pick("첫쿠폰");
  EXPECT_EQ(Messages()[0].text, "쿠폰렌탈 : 쿠폰제 고객입니다. 대여구분을 쿠폰렌탈로 변경 하시겠습니까?");
  EXPECT_EQ(f.CbType->currentIndex(), 3);
  EXPECT_EQ(f.txtUpdate(2)->text(), "첫쿠폰");
  EXPECT_EQ(f.txtUpdate(2)->property("Tag").toString(), QString::number(first));
  EXPECT_EQ(f.CbCustType->currentIndex(), 1);
  EXPECT_EQ(f.CbTax->currentIndex(), 2);
  EXPECT_EQ(f.txtUpdate(14)->text(), "150,000");
  EXPECT_EQ(f.txtUpdate(17)->text(), "150,000");
  EXPECT_EQ(f.PLCoupon(0)->text(), "10");
  // This label counts the use about to be made, used + 1: NULL gives 1, 9 gives 10, and 10 gives
  // 11, which is over the total of 10.
  EXPECT_EQ(f.PLCoupon(1)->text(), "1");
  EXPECT_TRUE(f.BtnFunc(0)->isEnabled());
  EXPECT_EQ(f.txtUpdate(9)->text(), "010-7777-8888");  // the mobile when the phone is empty
  QStringList guarantors;
  for (int i = 0; i < f.BCustNm->count(); ++i) guarantors << f.BCustNm->itemText(i);
  EXPECT_EQ(guarantors, QStringList({"김보증", "이부장"}));

  // 9 of 10 used: the last use.
  ClearMessages();
  Pick("아홉번");  // already coupon rental: no question
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "쿠폰제 : 이용 쿠폰의 마지막 회차입니다. 확인 하여 주십시오.!!!");
  // 9 + 1 reaches the total without passing it, so there is a warning but save stays enabled.
  EXPECT_EQ(f.PLCoupon(1)->text(), "10");
  EXPECT_TRUE(f.BtnFunc(0)->isEnabled());

  // 10 of 10: refused, save disabled, the customer opens in its editor.
  ClearMessages();
  int opened = 0;
  // Answers the customer editor that the refusal opens: it notes which customer was loaded and
  // closes the editor so that the pick can finish.
  OnModal("dlgUpdateCustomer", [&](Form& e) {
    auto& editor = static_cast<dlgUpdateCustomer&>(e);
    opened = editor.record.key.toInt();
    EXPECT_EQ(editor.Caption(), "고객 수정");
    EXPECT_EQ(editor.pFrm, "dlgSerchCustom");
    EXPECT_FALSE(editor.pboolAdd);
    editor.Unload();
  });
  Pick("열번");
  ASSERT_GE(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "쿠폰제 : 이용 쿠폰의 사용 횟수를 초과 합니다. 대여를 하실수가 없습니다. 쿠폰 갱신 또는 "
                                "고객등급을 변경하여 주십시오.!!!");
  EXPECT_EQ(Messages()[0].title, "이용횟수 초과");
  EXPECT_EQ(f.PLCoupon(1)->text(), "11");
  EXPECT_FALSE(f.BtnFunc(0)->isEnabled());
  // The noted key shows that the editor opened on the refused customer and not on a new record.
  EXPECT_EQ(opened, spent);

  // A flat-rate customer is asked about the monthly rental; No keeps the type.
  ClearMessages();
  Answer(vbNo);
  Pick("월정액");
  EXPECT_EQ(Messages()[0].text, "월렌탈 : 월 정액제 고객입니다. 대여구분을 월렌탈로 변경 하시겠습니까?");
  // The type is still 3 from the coupon picks, so answering No leaves it there.
  EXPECT_EQ(f.CbType->currentIndex(), 3);
  EXPECT_TRUE(f.BtnFunc(0)->isEnabled());  // this pick's own outcome

  // An ordinary level applies its rate.
  f.CbType->setCurrentIndex(0);
  // The type has been set back to 0, so this pick does not start from the coupon rental that the
  // earlier ones left.
  ClearMessages();
  Pick("우수고객");
  EXPECT_TRUE(Messages().isEmpty());
  // The level's key goes into the Tag of field 5, and the rate seeded for level 70 into field 15.
  EXPECT_EQ(f.txtUpdate(5)->property("Tag").toString(), "70");
  EXPECT_EQ(f.txtUpdate(15)->text(), "10");
}
