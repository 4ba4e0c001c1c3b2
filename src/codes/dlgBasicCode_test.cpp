/*
 * Drives the code picker through its public handlers against a test database and checks the list,
 * the edit panel, the messages and the BasicCode rows. A test adds its rows first and then opens
 * the picker, since the list is filled on opening. Answers to questions are queued before the
 * click that asks, because the box is answered inside the handler. The grid is addressed by
 * literal columns: 3 is the name, 6 the edit button, 7 the delete button. A small editor form
 * receives the picked code through the caller key it registers.
 */
#include "codes/dlgBasicCode.h"

#include "codes/CodePickerTargets.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

// An editor standing in for the ones that open the picker.
class TestCodeTarget : public Form {
  Q_OBJECT
 public:
  // Two fields, so a test can tell the registered one (3) from a neighbour (5) that must stay
  // untouched. Both are children of the form and are destroyed with it.
  TestCodeTarget() : Form(QStringLiteral("TestCodeTarget")) {
    for (int i : {3, 5}) txtUpdate.Set(i, new QLineEdit(this));
  }
  ControlArray<QLineEdit> txtUpdate;
};

namespace {

// Registered once per program, as the editors do.
const bool kTargetRows = [] {
  // Runs while the program's statics are initialised, so the caller key is known before a test
  // body starts. The key names the form, the number the txtUpdate index that is written.
  codepicker::RegisterField<TestCodeTarget>("TestCodeTarget_03", 3);
  return true;
}();

// The tail of the required-field message; a test puts the field's title in front of it.
const QString kRequired = QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오.");

class CodePickerTest : public MarrowbyTest {
 protected:
  // The base set-up comes first, then the login.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);  // master login: every right
  }
  // Some tests leave the picker open on purpose, so both forms are closed here before the base
  // class tears down. Find gives null for a form that is already gone.
  void TearDown() override {
    if (auto* f = forms::Find(QStringLiteral("dlgBasicCode"))) f->Unload();
    if (auto* f = forms::Find(QStringLiteral("TestCodeTarget"))) f->Unload();
    MarrowbyTest::TearDown();
  }

  // Order and remark default to an invalid QVariant, which is stored as NULL. Note that the value
  // list follows the columns, not the parameters: remark comes before use and order.
  int AddCode(const QString& group, const QString& name, const QString& use = "1", const QVariant& order = {},
              const QVariant& remark = {}) {
    Exec("INSERT INTO BasicCode (BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (?, ?, ?, ?, ?, "
         "'2024-01-01 00:00:00')",
         {group, name, remark, use, order});
    // The highest key is the row just added, as nothing else inserts in between.
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toInt();
  }

  // Opens the picker as an editor does, without the modal loop.
  dlgBasicCode& Open(const QString& group, const QString& callerKey = {}, const QString& search = {}) {
    // Group, caller key and search text are set before Activate, which fills the list from them.
    // The search text is written even when empty, so no earlier text can narrow the list.
    auto& dlg = forms::Get<dlgBasicCode>();
    dlg.SetBasicType(group);
    dlg.nFrmNm = callerKey;
    dlg.TxtSerch->setText(search);
    dlg.Activate();
    return dlg;
  }

  // Reads the names in display order. Data rows start at 1; row 0 is the header.
  static QStringList Names(dlgBasicCode& dlg) {
    QStringList out;
    for (int r = 1; r <= dlg.fpSpread->MaxRows(); ++r) out << dlg.fpSpread->GetText(3, r);
    return out;
  }

  // Writes all three panel fields, so an argument left out clears its field.
  static void Fill(dlgBasicCode& dlg, const QString& name, const QString& remark = {}, const QString& order = {}) {
    dlg.txtUpdate(0)->setText(name);
    dlg.txtUpdate(1)->setText(remark);
    dlg.txtUpdate(2)->setText(order);
  }
};

}  // namespace

// Of the five rows, one belongs to group 01 and one is out of use, which leaves three on the first
// tab. Their positions NULL, 0 and 2 give the expected order, whatever the order of insertion.
TEST_F(CodePickerTest, ListsTheGroupByUseStateAndSearchText) {
  AddCode("18", "지인소개", "1", 2);
  AddCode("18", "인터넷검색", "1", QVariant());
  AddCode("18", "인터넷광고", "1", 0, "배너");
  AddCode("18", "전단지", "0", 1);
  AddCode("01", "인터넷업체", "1", 0);

  auto& dlg = Open("18");
  EXPECT_EQ(dlg.Caption(), "[가입경로] 항목설정");
  EXPECT_EQ(dlg.LblTitle(0)->text(), "가입경로을 설정하여 주십시오.!");
  EXPECT_EQ(dlg.Label1(0)->text(), "가입경로을 입력하여 주십시오.");
  EXPECT_EQ(dlg.fpSpread->GetText(3, 0), "가입경로");
  // A missing position comes before position 0 and is shown as 0.
  EXPECT_EQ(Names(dlg), (QStringList{"인터넷검색", "인터넷광고", "지인소개"}));
  EXPECT_EQ(dlg.fpSpread->GetText(8, 1), "0");
  EXPECT_EQ(dlg.LblTotalCnt->text(), "총 3개");

  // Index 1 is the out-of-use tab, index 0 the in-use tab.
  dlg.BtnUse_Click(1);
  EXPECT_EQ(Names(dlg), QStringList{"전단지"});

  dlg.BtnUse_Click(0);
  // The blanks around the search text must be ignored, or neither name would match.
  dlg.TxtSerch->setText("  인터넷 ");
  dlg.BtnMainFunc_Click(1);
  EXPECT_EQ(Names(dlg), (QStringList{"인터넷검색", "인터넷광고"}));
  dlg.TxtSerch->setText("배너");  // the remark matches too
  dlg.BtnMainFunc_Click(1);
  EXPECT_EQ(Names(dlg), QStringList{"인터넷광고"});
  // A search without a match gives an empty list and a zero total, not a message.
  dlg.TxtSerch->setText("없는이름");
  dlg.BtnMainFunc_Click(1);
  EXPECT_EQ(dlg.LblTotalCnt->text(), "총 0개");
  EXPECT_TRUE(Messages().isEmpty());
}

// Titles differ by group, and some groups have their own label for the remark field. The picker is
// unloaded between groups so that the next one starts from a fresh form.
TEST_F(CodePickerTest, CaptionsOfSpacedAndDeliveryGroupsAndAPresetSearch) {
  AddCode("21", "한진택배", "1", 0, "https://track.example/?no=");
  AddCode("21", "우체국", "1", 1);
  // The search text set before opening already applies to the first list: one of the two rows is
  // shown.
  auto& dlg = Open("21", {}, "한진");
  EXPECT_EQ(dlg.Label3->text(), "운송장조회");
  EXPECT_EQ(dlg.fpSpread->GetText(4, 0), "운송장조회");
  EXPECT_EQ(Names(dlg), QStringList{"한진택배"});
  dlg.Unload();

  // A group titled by an empty setting still works, with an empty title.
  AddCode("16", "빨강");
  auto& colour = Open("16");
  EXPECT_EQ(colour.Caption(), "[] 항목설정");
  EXPECT_EQ(colour.LblTitle(0)->text(), "를 설정하여 주십시오.!");
  EXPECT_EQ(Names(colour), QStringList{"빨강"});
  colour.Unload();

  auto& area = Open("64");
  EXPECT_EQ(area.Caption(), "[지역] 항목설정");
  // The title label and the panel keep the blanks inside the title, while the window caption drops
  // them.
  EXPECT_EQ(area.LblTitle(1)->text(), "지    역");
  EXPECT_EQ(area.PlUpdate->title(), "지    역");
}

TEST_F(CodePickerTest, AddAsksBeforeADuplicateNameAndStoresTrimmedValues) {
  AddCode("64", "서울");
  auto& dlg = Open("64");

  dlg.BtnMainFunc_Click(0);
  ASSERT_FALSE(dlg.PlUpdate->isHidden());
  // Blanks alone count as an empty name, so the save stops at the required-field message.
  Fill(dlg, "   ");
  dlg.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "지역" + kRequired);
  EXPECT_EQ(LastMessage().title, "지역");
  ClearMessages();

  Fill(dlg, " 서울 ");
  // The name is compared after trimming, so " 서울 " meets the stored "서울". Answering no closes the
  // panel and leaves the single row as it was.
  Answer(vbNo);
  dlg.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "중복등록 : 이미 등록된 [서울] 라는 명칭이 있습니다. 그래도 계속 등록하시겠습니까?");
  EXPECT_EQ(LastMessage().title, "중복등록");
  EXPECT_EQ(LastMessage().icon, vbQuestion);
  EXPECT_TRUE(dlg.PlUpdate->isHidden());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '64'").toInt(), 1);

  ClearMessages();
  dlg.BtnMainFunc_Click(0);
  // A remark of blanks and an empty position are both expected as NULL, not as empty text or 0.
  // The yes answer lets a second row with the same name in.
  Fill(dlg, " 서울 ", "   ", "");
  Answer(vbYes);
  dlg.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 지    역를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "지    역 등록완료");
  EXPECT_EQ(LastMessage().icon, vbInformation);
  const auto rows = Query("SELECT Value1, Value2, IsUse, OrderKey, RegDt FROM BasicCode WHERE BasicType = '64' ORDER BY BasicCd");
  ASSERT_EQ(rows.rows.size(), 2);
  EXPECT_EQ(rows.rows[1][0].toString(), "서울");
  EXPECT_TRUE(rows.rows[1][1].isNull());
  EXPECT_EQ(rows.rows[1][2].toString(), "1");
  EXPECT_TRUE(rows.rows[1][3].isNull());
  EXPECT_FALSE(rows.rows[1][4].toString().isEmpty());
  // The list is read again after the save and shows both rows of that name.
  EXPECT_EQ(dlg.fpSpread->MaxRows(), 2);
}

TEST_F(CodePickerTest, EditRenamesWithoutAskingAndRefusesAPositionOutOfRange) {
  AddCode("05", "국산", "1", 1);
  AddCode("05", "중국", "1", 2);
  auto& dlg = Open("05");
  // Row 2 is 중국, because the list is sorted by position.
  dlg.fpSpread_ButtonClicked(6, 2, 0);  // "수정" on 중국
  EXPECT_FALSE(dlg.IsNewCode());
  EXPECT_EQ(dlg.txtUpdate(0)->text(), "중국");
  EXPECT_EQ(dlg.txtUpdate(2)->text(), "2");

  // A fraction, a lone sign and a number that is too large are refused. The panel stays open on
  // the same code, so the loop can go on and the valid save below still updates 중국.
  for (const char* bad : {"1.5", "-", "256"}) {
    ClearMessages();
    dlg.txtUpdate(2)->setText(QString::fromLatin1(bad));
    dlg.BtnUpdateFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "우선순위") << bad;
  }
  // The new name equals that of the other code, which an update accepts. The text "007" is stored
  // as the number 7, which the query below uses to find the row.
  Fill(dlg, "국산", "", "007");
  // Option 0 means out of use and option 1 in use.
  dlg.Option1(0)->setChecked(true);
  ClearMessages();
  dlg.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 원산지를 수정 하였습니다.");
  EXPECT_EQ(Messages().size(), 1);  // no duplicate question on an update
  const auto row = Query("SELECT Value1, IsUse, OrderKey FROM BasicCode WHERE BasicType = '05' AND OrderKey = 7");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][1].toString(), "0");
  EXPECT_EQ(Names(dlg), QStringList{"국산"});  // the renamed code left the in-use tab
}

// F2 acts like the add button: the first press opens the panel for a new code with "in use"
// preset, the second closes it. The edit button on a row also closes an open panel instead of
// loading the row into it.
TEST_F(CodePickerTest, AddAndEditToggleThePanel) {
  AddCode("13", "일반");
  auto& dlg = Open("13");
  dlg.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_FALSE(dlg.PlUpdate->isHidden());
  EXPECT_TRUE(dlg.Option1(1)->isChecked());
  dlg.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(dlg.PlUpdate->isHidden());
  dlg.BtnMainFunc_Click(0);
  dlg.fpSpread_ButtonClicked(6, 1, 0);
  EXPECT_TRUE(dlg.PlUpdate->isHidden());
}

TEST_F(CodePickerTest, DeleteIsRefusedForACodeThatRecordsStore) {
  const int cash = 63;  // a seeded payment method
  // One payment that refers to the code is enough to block its deletion.
  Exec("INSERT INTO OrderPayment (RentKey, PaidType, PaidAmt) VALUES (1, ?, 1000)", {cash});
  const int level = AddCode("15", "VIP");
  Exec("INSERT INTO Customer (CustNm, CustLevel) VALUES ('홍길동', ?)", {level});
  const int spare = AddCode("15", "일반");

  auto& pay = Open("03");
  // The yes goes to the confirmation; the refusal comes after it and leaves the row in place.
  Answer(vbYes);
  pay.fpSpread_ButtonClicked(7, 1, 0);  // 계좌입금, the first by position
  EXPECT_EQ(LastMessage().title, "삭제불가!");
  EXPECT_EQ(LastMessage().text, "기초코드 삭제 : 계좌입금으로 등록된 입금타입이 있습니다. 삭제 하실수 없습니다.\r\n\r\n"
                                "비사용시 '사용안함'으로 수정하시길 바랍니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicCd = ?", {cash}).toInt(), 1);
  pay.Unload();

  ClearMessages();
  auto& levels = Open("15");
  const QStringList names = Names(levels);
  // The list index counts from 0 and grid rows from 1, hence the + 1. The row is looked up by name
  // because neither code has a position to fix their order.
  const int vipRow = int(names.indexOf("VIP")) + 1;
  Answer(vbYes);
  levels.fpSpread_ButtonClicked(7, vipRow, 0);
  EXPECT_EQ(Messages()[0].text, "삭제확인 : VIP을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().text, "기초코드 삭제 : VIP(으)로 등록된 고객이(가) 있습니다. 삭제 하실수 없습니다.\r\n\r\n"
                                "비사용시 '사용안함'으로 수정하시길 바랍니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicCd = ?", {level}).toInt(), 1);

  // Nothing refers to this code, so the same steps now remove it.
  ClearMessages();
  Answer(vbYes);
  levels.fpSpread_ButtonClicked(7, int(Names(levels).indexOf("일반")) + 1, 0);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicCd = ?", {spare}).toInt(), 0);

  ClearMessages();
  // Declining the confirmation ends the deletion there: the question is the sole message.
  Answer(vbNo);
  levels.fpSpread_ButtonClicked(7, 1, 0);
  EXPECT_EQ(Messages().size(), 1);
}

// Whoever can open the picker can change the group: no rights are asked.
TEST_F(CodePickerTest, UpkeepAsksNoRights) {
  // The login gets a read right for one module and nothing else, so a rights check in the picker
  // would show up as a refusal message.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead) VALUES (7, 'G0000', '1')");
  LoginAs(7, "1", 0, "김직원");
  // The rights are loaded over an open connection, which is closed again before the picker opens.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  AddCode("13", "일반");

  auto& dlg = Open("13");
  dlg.BtnMainFunc_Click(0);
  Fill(dlg, "대형");
  dlg.BtnUpdateFunc_Click(0);
  // The texts are joined so that the refusal is found in whichever message it appears; -1 means it
  // is in none.
  EXPECT_EQ(MessageTexts().join(u'|').indexOf("사용권한이 없습니다"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '13'").toInt(), 2);
  const int row = int(Names(dlg).indexOf("대형")) + 1;
  // A missing name gives index -1 and so row 0, the header; the test stops before clicking there.
  ASSERT_GT(row, 0);
  ClearMessages();
  Answer(vbYes);
  dlg.fpSpread_ButtonClicked(7, row, 0);
  EXPECT_EQ(MessageTexts().join(u'|').indexOf("사용권한이 없습니다"), -1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '13' AND Value1 = '대형'").toInt(), 0);
}

TEST_F(CodePickerTest, HandBackWritesNameAndKeyIntoTheRegisteredField) {
  const int old = AddCode("13", "구형", "0");
  const int key = AddCode("13", "대형");
  auto& target = forms::Get<TestCodeTarget>();
  // The editor has to be loaded before the pick, as it is the form whose field gets written.
  target.Load();

  // The editor's button: preset search from an empty field, modal picker.
  target.txtUpdate(3)->setText("대");
  // The callback must be in place before ShowModal, which runs it once the list is filled. The
  // double-click hands the code back and closes the picker, so dlg is not used after ShowModal
  // returns.
  OnModal("dlgBasicCode", [](Form& f) {
    auto& dlg = static_cast<dlgBasicCode&>(f);
    // The preset "대" leaves 대형 alone; 구형 is out of use and does not contain it.
    ASSERT_EQ(dlg.fpSpread->MaxRows(), 1);
    dlg.fpSpread_DblClick(3, 1);
  });
  auto& dlg = forms::Get<dlgBasicCode>();
  dlg.SetBasicType("13");
  dlg.nFrmNm = "TestCodeTarget_03";
  dlg.TxtSerch->setText(target.txtUpdate(3)->text());
  dlg.ShowModal();
  EXPECT_EQ(target.txtUpdate(3)->text(), "대형");
  // The field shows the name, while its tag carries the key as decimal text.
  EXPECT_EQ(codepicker::Tag(target.txtUpdate(3)), QString::number(key));
  EXPECT_FALSE(forms::Find("dlgBasicCode"));

  // Picking again replaces both, from the out-of-use tab as well.
  auto& again = Open("13", "TestCodeTarget_03");
  again.BtnUse_Click(1);
  // F12 hands back the active row, here the single row of the out-of-use tab.
  again.Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(target.txtUpdate(3)->text(), "구형");
  EXPECT_EQ(codepicker::Tag(target.txtUpdate(3)), QString::number(old));
  // Field 5 has no registration, so neither pick may have tagged it.
  EXPECT_EQ(codepicker::Tag(target.txtUpdate(5)), QString());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CodePickerTest, HandBackWithoutKeyOrRowsStaysOpenAndAnUnknownKeyWritesNothing) {
  AddCode("20", "필터");
  auto& empty = Open("20");
  // Without a caller key there is nobody to write to, so the picker stays open.
  empty.BtnFunc_Click(0);
  EXPECT_TRUE(forms::Find("dlgBasicCode"));
  // A double-click on the edit or delete cell hands nothing back.
  empty.nFrmNm = "dlgUpdateSupply";
  empty.fpSpread_DblClick(6, 1);
  EXPECT_TRUE(forms::Find("dlgBasicCode"));
  // The consumables key only maintains the group: closes, writes nothing.
  empty.BtnFunc_Click(0);
  EXPECT_FALSE(forms::Find("dlgBasicCode"));
  EXPECT_TRUE(Messages().isEmpty());

  // A key that no editor registered, or one that differs in case: nothing written, the picker closes.
  for (const char* key : {"dlgNoSuchEditor_01", "dlgupdatesupply"}) {
    // The previous pass closed the picker, so this opens a new one for the next key. Keys are
    // compared with case.
    auto& unknown = Open("20", key);
    unknown.BtnFunc_Click(0);
    EXPECT_FALSE(forms::Find("dlgBasicCode")) << key;
  }
  EXPECT_TRUE(Messages().isEmpty());

  ClearMessages();
  Exec("DELETE FROM BasicCode WHERE BasicType = '20'");
  // With no row there is nothing to pick, so even a known caller key leaves the picker open.
  auto& none = Open("20", "dlgUpdateSupply");
  none.BtnFunc_Click(0);
  EXPECT_TRUE(forms::Find("dlgBasicCode"));
}

// The address is trimmed and its scheme compared without case, but the accepted text keeps its
// spelling. Other schemes and text without a scheme give an empty result.
TEST(CodePickerWaybill, OnlyHttpAddressesAreTakenFromTheRemark) {
  const struct {
    const char* remark;
    const char* accepted;
  } cases[] = {
      {"https://track.example/?no=", "https://track.example/?no="},
      {" http://track.example/x ", "http://track.example/x"},
      {"HTTPS://Track.Example/", "HTTPS://Track.Example/"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"track.example/x", ""},
      {"ftp://track.example/", ""},
      {"", ""},
  };
  // The remark is added to a failure so that the case can be told from the others.
  for (const auto& c : cases)
    EXPECT_EQ(codepicker::AcceptedWaybillAddress(QString::fromUtf8(c.remark)), QString::fromUtf8(c.accepted)) << c.remark;
}

#include "dlgBasicCode_test.moc"
