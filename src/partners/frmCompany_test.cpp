/*
 * Drives the partner list through its own controls and checks the grid, the counters and the
 * messages that result. Each test first stores its kinds, partners and trades, and the login where
 * it matters, because opening the form already fills the grid. A changed filter is followed by a
 * click on search before the grid is read. Rows are found by partner name, as their place depends
 * on the sorting.
 */
#include "partners/frmCompany.h"

#include "partners/PartnerTest.h"
#include "partners/dlgUpdateCompany.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

class PartnerListTest : public PartnerTest {
 protected:
  frmCompany& Open() {
    auto& f = forms::Get<frmCompany>();
    f.Load();
    f.Activate();
    return f;
  }
  // Column 4 holds the partner's name; the names keep the grid's order.
  QStringList Names(frmCompany& f) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(4, r);
    return out;
  }
  // Grid rows count from 1. A name that is not listed gives -1 + 1 = 0, which is no row.
  int RowOf(frmCompany& f, const QString& name) { return int(Names(f).indexOf(name)) + 1; }
};

}  // namespace

TEST_F(PartnerListTest, KindTabsStatusAndSearchNarrowTheListAndTheCountersDoNot) {
  const qint64 supplier = AddCode("01", "매입처");
  // The last argument marks the kind as not in use; it must get its tab all the same, next to the
  // supplier kind and the first tab for all kinds.
  const qint64 finance = AddCode("01", "할부사", "0");
  const qint64 a = AddPartner("한빛상사", supplier, "123-45-67890");
  const qint64 b = AddPartner("대한캐피탈", finance);
  AddPartner("멈춘상사", supplier, QVariant(), "0");
  // A status that is neither in trade nor halted: it enters neither counter, so the four partners
  // count as 2 and 1.
  AddPartner("코드상사", supplier, QVariant(), "9");
  // The numbers are stored with dashes here and without below, and in different columns, so one
  // phone search has to cover both columns and both spellings. The blank ending Address1 must not
  // double the one that joins the two parts.
  Exec("UPDATE Company SET TelNo2 = '02-555-1234', Address1 = '서울시 ', Address2 = '강남구' WHERE CorpCd = ?", {a});
  Exec("UPDATE Company SET HPhoneNo = '0105551234' WHERE CorpCd = ?", {b});

  auto& f = Open();
  ASSERT_EQ(f.TabControl->Tabs(), 3);
  EXPECT_EQ(f.TabControl->tabText(2), "      할부사     ");  // in use or not
  EXPECT_EQ(f.PlMain(0)->text(), "총 정상거래 : 2 업체");
  EXPECT_EQ(f.PlMain(1)->text(), "총 거래중지 : 1 업체");
  EXPECT_EQ(Names(f), QStringList({"한빛상사", "대한캐피탈"}));  // in trade only, by kind then name
  EXPECT_EQ(f.fpSpread->GetText(19, 1), "서울시 강남구");

  // Status 0 lists every status, 1 those in trade and 2 the halted. Field 0 searches the name, 1
  // the registration number, 3 the phones and 4 the address. Phones are compared without dashes,
  // the registration number exactly as stored.
  const struct {
    int tab;
    int status;
    int field;
    const char* text;
    QStringList names;
  } cases[] = {
      {1, 1, 0, "", {"한빛상사"}},
      {2, 1, 0, "", {"대한캐피탈"}},
      {0, 2, 0, "", {"멈춘상사"}},
      {0, 0, 0, "상사", {"한빛상사", "멈춘상사", "코드상사"}},
      {0, 1, 3, "5551234", {"한빛상사", "대한캐피탈"}},  // dashes stored, none typed
      {0, 1, 3, "010-555", {"대한캐피탈"}},             // dashes typed, none stored
      {0, 1, 1, "1234567890", {}},                       // the number as stored
      {0, 1, 1, "45-678", {"한빛상사"}},
      {0, 1, 4, "강남", {"한빛상사"}},
      {0, 1, 0, "%", {}},                                // a wildcard is a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " tab " + std::to_string(c.tab));
    f.TabControl->SetTab(c.tab);
    f.CbCompanyType->setCurrentIndex(c.status);
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    f.BtnSerch_Click();
    QStringList expected = c.names;
    QStringList got = Names(f);
    // Both sides are sorted because the cases check only who is listed; the order was checked on
    // the first list above.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(f.PlMain(0)->text(), "총 정상거래 : 2 업체");
  }
  f.TxtSerch->clear();
  f.CbCompanyType->setCurrentIndex(0);
  f.BtnSerch_Click();
  // The partner with the unknown status shows only when every status is listed, hence the cleared
  // filters.
  const int row = RowOf(f, "코드상사");
  ASSERT_GT(row, 0);
  EXPECT_EQ(f.fpSpread->GetText(2, row), "코드에러");
}

// Columns 15 and 16 count sales and purchases, and 17 adds both kinds: 1,000,000 + 500,000 +
// 200,000 = 1,700,000. The sale without a paid amount counts as wholly open.
TEST_F(PartnerListTest, TradeColumnsShowCountsTotalAndTheOpenBalance) {
  const qint64 a = AddPartner("한빛상사");
  AddPartner("대한렌탈");
  AddTrade(a, "0", 1000000, 300000);
  AddTrade(a, "0", 500000, QVariant());
  AddTrade(a, "1", 200000, 50000);
  Exec("UPDATE Company SET PayTax = '2', PayDay = 10 WHERE CorpCd = ?", {a});
  auto& f = Open();
  const int r = RowOf(f, "한빛상사");
  const int none = RowOf(f, "대한렌탈");
  ASSERT_GT(r, 0);
  EXPECT_EQ(f.fpSpread->GetText(15, r).remove(u','), "2");
  EXPECT_EQ(f.fpSpread->GetText(16, r).remove(u','), "1");
  EXPECT_EQ(f.fpSpread->GetText(17, r).remove(u','), "1700000");
  EXPECT_EQ(f.fpSpread->GetText(18, r).remove(u','), "1050000");  // 1,200,000 open on sales less 150,000 on purchases
  EXPECT_EQ(f.fpSpread->GetText(34, r), "10");
  EXPECT_EQ(f.fpSpread->GetText(35, r), "포함");
  // Without trades the counts and the total stay blank, but the open balance still reads 0.
  for (int c : {15, 16, 17}) EXPECT_TRUE(f.fpSpread->GetText(c, none).isEmpty()) << c;
  EXPECT_EQ(f.fpSpread->GetText(18, none), "0");
  EXPECT_TRUE(f.fpSpread->GetText(35, none).isEmpty());
}

TEST_F(PartnerListTest, ABranchUserSeesTheOwnBranchOnly) {
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산지점', '0'), ('대구지점', '0')");
  // The lowest key is taken for the first branch and the next number for the second, which needs
  // an empty Agent table and keys that rise by one.
  const int busan = Scalar("SELECT MIN(AgentCd) FROM Agent").toInt();
  const qint64 a = AddPartner("부산상사");
  const qint64 b = AddPartner("대구상사");
  AddPartner("본사상사");
  Exec("UPDATE Company SET AgentCd = ? WHERE CorpCd = ?", {busan, a});
  Exec("UPDATE Company SET AgentCd = ? WHERE CorpCd = ?", {busan + 1, b});
  LoginAs(0, "0", busan);
  auto& f = Open();
  EXPECT_EQ(f.CbAgent->currentText(), "부산지점");
  EXPECT_EQ(Names(f), QStringList{"부산상사"});
  // Choosing another branch does not lift the user's own limit: a partner exists there, yet none
  // is listed. The counter below still counts all three partners.
  f.CbAgent->setCurrentIndex(f.CbAgent->findText("대구지점"));
  f.BtnSerch_Click();
  EXPECT_TRUE(Names(f).isEmpty());
  EXPECT_EQ(f.PlMain(0)->text(), "총 정상거래 : 3 업체");
}

TEST_F(PartnerListTest, ADeleteIsRefusedWhileTradesNameThePartner) {
  const qint64 a = AddPartner("한빛상사");
  AddPartner("대한렌탈");
  AddTrade(a, "0", 1000, 0);
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, RowOf(f, "한빛상사"));
  Answer(vbYes);
  f.BtnFunc_Click(2);
  // The question comes first and the trades are counted after the yes, so the refusal is the last
  // message and not the first.
  EXPECT_EQ(Messages().at(0).text, "삭제확인 : 해당 거래처 한빛상사을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().text, "☞ : 거래처 삭제 : 해당 거래처에 거래내역 1건이 등록되어 있습니다. 삭제 하실수 없습니다. "
                                "거래하지 않는 거래처는 '거래중지'로 수정하시길 바랍니다.");
  EXPECT_EQ(Names(f).size(), 2);

  f.fpSpread->SetActiveCell(1, RowOf(f, "대한렌탈"));
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 거래처가 삭제 되었습니다.");
  EXPECT_EQ(Names(f), QStringList{"한빛상사"});
}

TEST_F(PartnerListTest, AnEditReturnsToTheSameRowAfterTheSave) {
  // All three share one kind, so the name alone decides their order.
  const qint64 kind = AddCode("01", "매입처");
  AddPartner("가상사", kind);
  AddPartner("나상사", kind);
  AddPartner("다상사", kind);
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, 2);
  // Registered before the click on edit, which opens the dialog and returns only once this handler
  // has saved it.
  OnModal("dlgUpdateCompany", [](Form& form) {
    auto& d = static_cast<dlgUpdateCompany&>(form);
    EXPECT_EQ(d.Caption(), "거래처 수정");
    EXPECT_EQ(d.Label6->text(), "거래처 수정");
    d.txtUpdate(1)->setText("하상사");
    d.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "정상적으로 하상사에 대한 거래처를  수정 하였습니다.");
  EXPECT_EQ(Names(f), QStringList({"가상사", "다상사", "하상사"}));
  // The row number is kept, not the partner: the renamed one moved to row 3, so row 2 now holds
  // the next name.
  EXPECT_EQ(f.fpSpread->ActiveRow(), 2);
  // Edit and delete on an empty grid do nothing.
  f.CbCompanyType->setCurrentIndex(2);
  // None of the three is halted, so this search leaves the grid empty.
  f.BtnSerch_Click();
  ClearMessages();
  f.BtnFunc_Click(1);
  f.BtnFunc_Click(2);
  EXPECT_TRUE(Messages().isEmpty());
}
