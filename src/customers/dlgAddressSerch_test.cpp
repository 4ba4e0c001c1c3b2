/*
 * Drives the postcode search through its handlers and checks what ends up in the editor that
 * opened it. The fixture seeds three address rows; a test then scripts the modal dialog with
 * OnModal, opens it, and reads the opener's fields once the dialog is done. Most tests go in
 * through the settings dialog, the others through the customer, partner and reservation editors.
 * The script has to be registered before the dialog is shown, since the opening call returns only
 * afterwards.
 */
#include "customers/dlgAddressSerch.h"

#include "core/InstallSettings.h"
#include "customers/dlgUpdateCustomer.h"
#include "orders/dlgUpdateOrderCorlin.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/dlgSetup.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class AddressSearchTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // Two rows share a dong and differ in postcode and lot range, so a search for it offers a
    // choice. The third has a village (ri) and another area code.
    AddRow("06236", "역삼동", "", "736~755", "02");
    AddRow("06220", "역삼동", "", "677~700", "02");
    AddRow("46034", "기장읍", "대라리", "1~199", "051");
  }
  // An empty ri is stored as NULL, the case in which the address text ends in a blank. The kind is
  // passed on to Exec; "tenant" seeds the table that the licensee test reads.
  void AddRow(const QString& zip, const QString& dong, const QString& ri, const QString& bunji, const QString& area,
              const QString& kind = "address") {
    Exec("INSERT INTO ZIPCODE (ZIPCODE, SIDO, GUGUN, DONG, ri, BUNJI, AREACODE) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {zip, "서울특별시", "강남구", dong, ri.isEmpty() ? QVariant() : QVariant(ri), bunji, area}, kind);
  }
  // The settings dialog's postcode button, with the search driven by `body`.
  dlgSetup& FromSettings(std::function<void(dlgAddressSerch&)> body) {
    // The three fields start with known old values, so a test can tell a written field from an
    // untouched one.
    auto& setup = forms::Get<dlgSetup>();
    for (int i : {5, 6, 7}) setup.txtUpdate(i)->setText("old " + QString::number(i));
    // The Tag check shows that the button has set the opener's key by the time the dialog is up;
    // without the key no editor would receive the address.
    OnModal("dlgAddressSerch", [&](Form& f) {
      auto& d = static_cast<dlgAddressSerch&>(f);
      EXPECT_EQ(d.lblAddrType->property("Tag").toString(), "SETUP");
      body(d);
    });
    setup.BtnSerchJuSo_Click();
    return setup;
  }
};

}  // namespace

TEST_F(AddressSearchTest, SearchFillsTheRowsAndApplyWritesTheSettingsFields) {
  auto& setup = FromSettings([&](dlgAddressSerch& d) {
    EXPECT_EQ(d.Caption(), "주소찾기");
    // The blanks around the text are dropped, and a part of the dong's name is enough to match.
    d.txtAddress->setText(" 역삼 ");
    d.Form_KeyDown(Qt::Key_F5, Qt::NoModifier);  // F5 searches, it does not apply
    ASSERT_TRUE(forms::Find("dlgAddressSerch"));
    Spread* s = d.fpSpread1;
    ASSERT_EQ(s->MaxRows(), 2);
    EXPECT_EQ(s->GetText(2, 1), "서울특별시 강남구 역삼동  736~755");  // no village: two blanks
    EXPECT_EQ(s->GetText(3, 2), "06220");
    // City, district, dong and village are joined with blanks. The empty village leaves the blank
    // at the end, and the lot range stays in the list.
    EXPECT_EQ(d.txtPostAddress->text(), "서울특별시 강남구 역삼동 ");
    // The first row is taken as soon as the search fills the list, without a click.
    EXPECT_EQ(d.Label2->text(), "06236");
    // The handler is called directly, so the active cell is moved by hand first. Row 2 then
    // replaces the choice that the search made.
    s->SetActiveCell(2, 2);
    d.fpSpread1_Click(2, 2);
    EXPECT_EQ(d.Label2->text(), "06220");
    d.txtLastAddress->setText("677-1 3층");
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(forms::Find("dlgAddressSerch"));
  });
  EXPECT_EQ(setup.txtUpdate(5)->text(), "06220");
  EXPECT_EQ(setup.txtUpdate(6)->text(), "서울특별시 강남구 역삼동 ");
  EXPECT_EQ(setup.txtUpdate(7)->text(), "677-1 3층");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(AddressSearchTest, EmptyTextNoMatchAndApplyWithoutAChoice) {
  auto& setup = FromSettings([&](dlgAddressSerch& d) {
    d.txtAddress->setText("   ");
    d.BtnAddressSerch_Click();
    EXPECT_EQ(LastMessage().text, "검색하시고자 하는 해당동을 입력하여 주십시오.");
    EXPECT_EQ(LastMessage().title, "주소 검색");
    d.txtAddress->setText("%");  // taken literally
    d.BtnAddressSerch_Click();
    EXPECT_EQ(LastMessage().text, "검색된 동이 없습니다.");
    EXPECT_EQ(LastMessage().title, "주소찾기");
    EXPECT_EQ(LastMessage().icon, vbExclamation);
    EXPECT_EQ(d.fpSpread1->MaxRows(), 0);
    // Typed detail alone is no choice: applying now must leave the opener's fields as they were,
    // which the loop after the dialog checks.
    d.txtLastAddress->setText("typed");
    d.BtnAddressApply_Click();
  });
  for (int i : {5, 6, 7}) EXPECT_EQ(setup.txtUpdate(i)->text(), "old " + QString::number(i)) << i;
}

TEST_F(AddressSearchTest, ANoMatchKeepsTheEarlierChoiceAndAVillageIsPartOfTheAddress) {
  auto& setup = FromSettings([&](dlgAddressSerch& d) {
    d.txtAddress->setText("기장");
    d.BtnAddressSerch_Click();
    EXPECT_EQ(d.txtPostAddress->text(), "서울특별시 강남구 기장읍 대라리");
    // This search finds nothing and leaves 46034 chosen, so the apply after it still writes that
    // row.
    d.txtAddress->setText("없는동");
    d.BtnAddressSerch_Click();
    d.BtnAddressApply_Click();
  });
  EXPECT_EQ(setup.txtUpdate(5)->text(), "46034");
  EXPECT_EQ(setup.txtUpdate(6)->text(), "서울특별시 강남구 기장읍 대라리");
}

TEST_F(AddressSearchTest, CorlinLicenseeReadsTheTenantTable) {
  // With this setting the search reads the tenant rows: 역삼동, which SetUp put into the address
  // database, is no longer found, while 코를린동 is.
  SetInstallSetting("CorlinRegNo", "123-45-67890");
  AddRow("99999", "코를린동", "", "1", "02", "tenant");
  FromSettings([&](dlgAddressSerch& d) {
    d.txtAddress->setText("역삼");
    d.BtnAddressSerch_Click();
    EXPECT_EQ(LastMessage().text, "검색된 동이 없습니다.");
    d.txtAddress->setText("코를린");
    d.BtnAddressSerch_Click();
    EXPECT_EQ(d.Label2->text(), "99999");
  });
}

TEST_F(AddressSearchTest, UnreachableAddressDatabaseNeverShowsItsPassword) {
  // Nothing is expected to listen on port 1 of the local machine, so the search fails while
  // connecting.
  SetInstallSetting("AddressDbHost", "127.0.0.1");
  SetInstallSetting("AddressDbPort", "1");
  SetInstallSetting("AddressDbName", "zipdb");
  SetInstallSetting("AddressDbUser", "zipuser");
  SetInstallSetting("AddressDbPassword", "Very$ecret42");
  FromSettings([&](dlgAddressSerch& d) {
    d.txtAddress->setText("역삼");
    d.BtnAddressSerch_Click();
    // The count is asserted first because the next line indexes the list.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_FALSE(Messages()[0].text.contains("Very$ecret42"));
    EXPECT_TRUE(forms::Find("dlgAddressSerch"));
  });
}

TEST_F(AddressSearchTest, CustomerEditorReceivesPostcodeAndAddress) {
  auto& editor = forms::Get<dlgUpdateCustomer>();
  // The add mode is set before Load, so the editor comes up for a new customer.
  editor.pboolAdd = true;
  editor.Load();
  OnModal("dlgAddressSerch", [&](Form& f) {
    auto& d = static_cast<dlgAddressSerch&>(f);
    EXPECT_EQ(d.lblAddrType->property("Tag").toString(), "Customer");
    d.txtAddress->setText("역삼");
    d.BtnAddressSerch_Click();
    d.txtLastAddress->setText("736");
    d.BtnAddressApply_Click();
  });
  editor.BtnSerchJuSo_Click();
  EXPECT_EQ(editor.txtUpdate(9)->text(), "06236");
  EXPECT_EQ(editor.txtUpdate(10)->text(), "서울특별시 강남구 역삼동 ");
  EXPECT_EQ(editor.txtUpdate(11)->text(), "736");
}

#include "partners/dlgUpdateCompany.h"
#include "tests/support/FakeForm.h"

// The partner editor receives its three fields, and the area code goes only
// into a phone field that is still empty.
TEST_F(AddressSearchTest, ThePartnerEditorReceivesItsFieldsAndTheAreaCode) {
  auto& editor = forms::Get<dlgUpdateCompany>();
  editor.pboolAdd = true;
  editor.Load();
  // Field 11 is filled and field 12 left empty: the area code 02 must leave the first alone and
  // put "02-" into the second.
  editor.txtUpdate(11)->setText("031-123-4567");
  OnModal("dlgAddressSerch", [&](Form& f) {
    auto& s = static_cast<dlgAddressSerch&>(f);
    EXPECT_EQ(s.lblAddrType->property("Tag").toString(), "Company");
    s.txtAddress->setText("역삼");
    s.BtnAddressSerch_Click();
    s.txtLastAddress->setText("736");
    s.BtnAddressApply_Click();
  });
  editor.BtnSerchJuSo_Click();
  EXPECT_EQ(editor.txtUpdate(7)->text(), "06236");
  EXPECT_EQ(editor.txtUpdate(9)->text(), "서울특별시 강남구 역삼동 ");
  EXPECT_EQ(editor.txtUpdate(10)->text(), "736");
  EXPECT_EQ(editor.txtUpdate(11)->text(), "031-123-4567");
  EXPECT_EQ(editor.txtUpdate(12)->text(), "02-");
  editor.Unload();
}

// The client firm's reservation form.
TEST_F(AddressSearchTest, TheReservationFormReceivesItsFields) {
  auto& target = forms::Get<dlgUpdateOrderCorlin>();
  target.Load();
  auto& d = forms::Get<dlgAddressSerch>();
  // The key is set here by hand instead of by an opener's button, on the same instance that
  // ShowModal shows below.
  d.lblAddrType->setProperty("Tag", QStringLiteral("dlgUpdateOrderCorlin"));
  OnModal("dlgAddressSerch", [&](Form& f) {
    auto& s = static_cast<dlgAddressSerch&>(f);
    s.txtAddress->setText("역삼");
    s.BtnAddressSerch_Click();
    s.txtLastAddress->setText("736");
    s.BtnAddressApply_Click();
  });
  d.ShowModal();
  EXPECT_EQ(target.txtUpdate(5)->text(), "06236");
  EXPECT_EQ(target.txtUpdate(6)->text(), "서울특별시 강남구 역삼동 ");
  EXPECT_EQ(target.txtUpdate(7)->text(), "736");
  target.CbStatus->setCurrentIndex(1);  // closes without asking about goods
  target.Unload();
}
