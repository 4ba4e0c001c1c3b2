/*
 * Drives the goods editor dialog through its own handlers and checks what the user sees and what
 * lands in Good_Sub. One fixture seeds shops, staff, rights and a three-level category tree and
 * logs in; a second one adds a stored item for the edit cases. A test opens the editor for a new
 * or an existing item, fills its widgets, runs a save, copy or pick, then reads the recorded
 * messages, the focus and the table. The editor comes from the form registry and stays loaded
 * after a save, so its state carries over until it is unloaded. Message answers and modal handlers
 * have to be set before the call that raises the box or dialog.
 */
#include "goods/dlgUpdateGood_Sub.h"

#include "bulletin/dlgFTPFileTrans.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/ModCompareCombo.h"
#include "core/UserAdminView.h"
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/ftp/testing/FtpTestServer.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>

using namespace vb;

// Readable texts in failure output.

// An opener that counts its refreshes.
class TestGoodsOpener : public Form {
  Q_OBJECT
 public:
  // The form name is what an opener is matched by: the refresh test hands this same name to the
  // editor when it connects the two.
  TestGoodsOpener() : Form(QStringLiteral("frmGood_Check")) {}
  Q_INVOKABLE void BtnSerch_Click() { ++refreshed; }
  int refreshed = 0;
};

namespace {

// The rights cache is read over the open tenant connection, as the login does.
class GoodsEditorTest : public MarrowbyTest {
 protected:
  // The base SetUp runs first because the inserts need its database. The login comes after the
  // staff and rights rows, since the rights are then loaded for staff 7.
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점'), (2, '해운대점')");
    // Staff 7 is the one logged in. Staff 8 differs in UseType and serves as the person who has
    // left but is still named by a stored item.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0'), "
         "(8, '박퇴사', 'park', '1')");
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate) VALUES (7, 'B0002', '1', '1', '1')");
    // The combo data of a category is the number inside its code, so G000000011 is found as 11.
    // ParentCd builds the tree: 카메라 has two children, and of these 미러리스 has two more; 조명 and 구형장비
    // have none. 구형장비 is out of use through IsUse '0'.
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
         "('G000000001', '카메라', 1, '1', 1, NULL), ('G000000002', '조명', 1, '1', 2, NULL), "
         "('G000000003', '구형장비', 1, '0', 3, NULL), "
         "('G000000011', '미러리스', 2, '1', 1, 'G000000001'), ('G000000012', 'DSLR', 2, '1', 2, 'G000000001'), "
         "('G000000021', '바디', 3, '1', 1, 'G000000011'), ('G000000022', '렌즈', 3, '1', 2, 'G000000011')");
    LoginAs(7, "1", 0, "김담당");
    LoadRights();
  }

  // Opens the editor for a new item. pboolAdd is set before Load so that the mode is known while
  // the form loads. A form still loaded from an earlier use keeps its state, so tests that want a
  // fresh one unload it first.
  dlgUpdateGood_Sub& NewEditor() {
    auto& d = forms::Get<dlgUpdateGood_Sub>();
    d.pboolAdd = true;
    d.Load();
    d.show();
    return d;
  }
  // An edit as the openers make it: Sp_GetGood shows the editor modally; the
  // handler leaves it hidden and loaded, as a user sees it after the load.
  dlgUpdateGood_Sub& EditEditor(int key) {
    // The modal handler must be registered before Sp_GetGood, which shows the editor itself. The
    // flag proves that the load got as far as showing it, so a key that finds no item fails here
    // and not in a later check.
    auto& d = forms::Get<dlgUpdateGood_Sub>();
    d.pboolAdd = false;
    bool shown = false;
    OnModal("dlgUpdateGood_Sub", [&](Form&) { shown = true; });
    d.Sp_GetGood(key);
    EXPECT_TRUE(shown);
    d.show();
    return d;
  }
  // Selects by stored data and not by position. When the data is not in the list, findData returns
  // -1 and the combo ends up with no selection.
  static void Choose(QComboBox* c, int data) { c->setCurrentIndex(c->findData(data)); }
  // Sets the two inputs a save insists on, the name and the large category, so that a test can
  // spoil or add one thing at a time.
  void FillMinimal(dlgUpdateGood_Sub& d, const QString& name = "A7 IV") {
    d.txtUpdate(3)->setText(name);
    Choose(d.CbGood(0), 1);
  }
  // Takes the column list and VALUES as text and binds the values. It returns the highest key,
  // which is the new row's key as long as keys are handed out in rising order.
  int Good(const QString& sql, const QVariantList& values) {
    Exec("INSERT INTO Good_Sub " + sql, values);
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toInt();
  }
  int Count() { return Scalar("SELECT COUNT(*) FROM Good_Sub").toInt(); }
};

TEST_F(GoodsEditorTest, NewItemStartsEmptyAndSavesOneRowWithTheNextNumber) {
  // Key 41 with a number of another form tells the two sources apart: the next item must be
  // C000000042, which is key 42 padded to nine digits.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm) VALUES (41, 'HAND-9', '수기번호')");
  gAgentCd = 1;
  auto& d = NewEditor();
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.CbStatus->currentText(), "정상");
  EXPECT_EQ(d.CbTax->currentText(), "없음");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.CbGood(i)->currentIndex(), 0);
  EXPECT_EQ(d.CbGood(0)->itemText(0), "    --   대분류   --");
  EXPECT_EQ(d.CbGood(0)->findData(3), -1);  // out of use: not offered
  EXPECT_EQ(d.CbAdmin->currentIndex(), 0);
  EXPECT_EQ(d.CbAgent->currentData().toInt(), 1);
  EXPECT_FALSE(d.BtnAutoInsert->isEnabled());
  EXPECT_TRUE(d.BtnSerchJuSo->isEnabled());

  FillMinimal(d);
  // The money format is applied on a plain setText too, so the field reads 10,000 while the row
  // must hold 10000.
  d.txtAmt(3)->setText("10000");
  EXPECT_EQ(d.txtAmt(3)->text(), "10,000");
  d.txtUpdate(16)->setText("15000");
  // Overrides the shop preset from gAgentCd. The title entry stands for the head office and must
  // be stored as NULL in GoodAgentCd.
  Choose(d.CbAgent, kComboTitleData);  // head office
  d.CbStatus->setCurrentIndex(5);
  // F2 takes the same path as the save button, so this covers the shortcut and the insert
  // together.
  d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);

  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  EXPECT_EQ(LastMessage().text, "정상적으로 렌탈상품 등록 하였습니다.");
  EXPECT_EQ(LastMessage().icon, vbInformation);
  // The checks below go by position in this list, so a column added in the middle shifts the
  // indexes after it.
  const auto row = Query("SELECT GoodMNo, GoodStatus, MstCd_1, MstCd_2, GoodNm, SerialNo, GoodCnt, BuyAmt, SaleAmt1, "
                         "AmtT6, AmtD1, AmtY3, GoodAgentCd, BuyVat, ImgPath, AdminCd, RegDt, EditDt "
                         "FROM Good_Sub WHERE GoodCd <> 41");
  ASSERT_EQ(row.rows.size(), 1);
  const QVariantList& v = row.rows[0];
  EXPECT_EQ(v[0].toString(), "C000000042");  // from the key, not the hand-typed number
  EXPECT_EQ(v[1].toString(), "5");
  EXPECT_EQ(v[2].toString(), "G000000001");
  EXPECT_TRUE(v[3].isNull());
  EXPECT_EQ(v[4].toString(), "A7 IV");
  // These are SerialNo, GoodCnt, BuyAmt, GoodAgentCd, ImgPath and EditDt. Left blank they are
  // stored as NULL, whereas blank rates such as AmtT6 and AmtY3 are stored as 0.
  for (int i : {5, 6, 7, 12, 14, 17}) EXPECT_TRUE(v[i].isNull()) << i;
  EXPECT_EQ(v[8].toLongLong(), 15000);
  EXPECT_EQ(v[9].toLongLong(), 0);
  EXPECT_EQ(v[10].toLongLong(), 10000);
  EXPECT_EQ(v[11].toLongLong(), 0);
  EXPECT_EQ(v[13].toString(), "0");
  EXPECT_EQ(v[15].toInt(), 7);
  EXPECT_FALSE(v[16].toString().isEmpty());
  // Hidden, still loaded for its next use.
  EXPECT_TRUE(forms::Find("dlgUpdateGood_Sub"));
  EXPECT_FALSE(d.isVisible());
}

TEST_F(GoodsEditorTest, RefusalsShowTheirMessageKeepTheInputAndWriteNothing) {
  const QString required = "은(는) 필수항목입니다. 반드시 입력하여 주십시오.";
  // One refused save: spoil breaks a single input of an otherwise valid form, and focus names the
  // widget the user must be sent back to.
  struct Case {
    const char* what;
    std::function<void(dlgUpdateGood_Sub&)> spoil;
    QString title;
    QString text;
    std::function<QWidget*(dlgUpdateGood_Sub&)> focus;
  };
  // The dates cover two kinds of fault: 2012-13-01 has the right shape but no such month, and
  // 20120101 lacks the hyphens. The quantities 0 and 1000 sit just outside the allowed 1 to 999,
  // and 1/2 and -2 are texts that are no plain count.
  const QList<Case> cases = {
      {"no name", [](auto& d) { d.txtUpdate(3)->clear(); }, "상품명칭", "상품명칭" + required,
       [](auto& d) { return d.txtUpdate(3); }},
      {"no large category", [](auto& d) { d.CbGood(0)->setCurrentIndex(0); }, "대분류",
       "필수항목 : 상품 대분류는 필수항목입니다. 반드시 선택하여 주십시오.!!!", [](auto& d) { return d.CbGood(0); }},
      {"purchase date", [](auto& d) { d.txtUpdate(12)->setText("2012-13-01"); }, "잘못된 날짜형식",
       "잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.", [](auto& d) { return d.txtUpdate(12); }},
      {"manufacture date", [](auto& d) { d.txtUpdate(13)->setText("20120101"); }, "잘못된 날짜형식",
       "잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.", [](auto& d) { return d.txtUpdate(13); }},
      {"purchase price", [](auto& d) { d.txtUpdate(15)->setText("1-2"); }, "매입금액",
       "매입금액 : 금액은 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtUpdate(15); }},
      {"one-day rate", [](auto& d) { d.txtAmt(3)->setText("1/2"); }, "1일 요금",
       "1일 요금 : 금액은 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtAmt(3); }},
      {"quantity 0", [](auto& d) { d.txtUpdate(1)->setText("0"); }, "상품수량",
       "상품수량 : 수량은 1부터 999까지의 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtUpdate(1); }},
      {"quantity 1000", [](auto& d) { d.txtUpdate(1)->setText("1000"); }, "상품수량",
       "상품수량 : 수량은 1부터 999까지의 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtUpdate(1); }},
      {"quantity 1/2", [](auto& d) { d.txtUpdate(1)->setText("1/2"); }, "상품수량",
       "상품수량 : 수량은 1부터 999까지의 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtUpdate(1); }},
      {"quantity -2", [](auto& d) { d.txtUpdate(1)->setText("-2"); }, "상품수량",
       "상품수량 : 수량은 1부터 999까지의 숫자로 기재하여 주십시오.", [](auto& d) { return d.txtUpdate(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts from a newly loaded editor, because the one before was unloaded at the end
    // of its round. Otherwise the fault of one case would still be there in the next.
    auto& d = NewEditor();
    FillMinimal(d);
    // A field no case spoils. Its text shows afterwards that the refusal did not reset the form.
    d.txtUpdate(9)->setText("입력 유지");
    c.spoil(d);
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(LastMessage().icon, vbCritical);
    // focusWidget of the form gives the child that last took the focus within it, so the check
    // does not depend on the window being active on the desktop.
    EXPECT_EQ(d.focusWidget(), c.focus(d));
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtUpdate(9)->text(), "입력 유지");
    d.Unload();
  }

  // Without the goods module's insert right nothing is checked or written.
  Exec("UPDATE AdminView SET IsInsert = '0' WHERE AdminCd = 7");
  // Rights are cached, so the changed row has no effect until they are read again.
  LoadRights();
  auto& d = NewEditor();
  FillMinimal(d);
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains("상품관리") && LastMessage().text.contains("[등록권한]"))
      << LastMessage().text.toStdString();
  EXPECT_EQ(Count(), 0);
}

TEST_F(GoodsEditorTest, SerialWarningNoKeepsTheFocusYesWrites) {
  // The same serial is already held by another item, which makes the next save ask before it
  // writes.
  const int old = Good("(GoodMNo, GoodNm, SerialNo, MstCd_1) VALUES ('C000000001', 'A7 IV', 'SN-1', 'G000000001')", {});
  auto& d = NewEditor();
  FillMinimal(d);
  d.txtUpdate(4)->setText("SN-1");
  // The answer is queued ahead, since the box opens and is answered inside the click handler.
  Answer(vbNo);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "기 등록된 시리얼넘버");
  EXPECT_EQ(LastMessage().text, "이미 등록된 시리얼넘버입니다. 그래도 등록을 계속 진행하시겠습니까?");
  EXPECT_EQ(LastMessage().buttons, vbYesNo);
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(4));
  EXPECT_EQ(Count(), 1);

  // The same form is saved again without refilling it, so this also shows that a No leaves the
  // input usable.
  Answer(vbYes);
  d.BtnFunc_Click(0);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");

  // The stored item never matches itself.
  d.Unload();
  ClearMessages();
  // Leaves the first item as the sole holder of SN-1. A question during its edit could then come
  // only from comparing the item with itself.
  Exec("DELETE FROM Good_Sub WHERE GoodCd <> ?", {old});
  auto& e = EditEditor(old);
  e.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "렌탈상품 수정완료");
}

TEST_F(GoodsEditorTest, QuantityThreeWritesThreeNumberedRowsOrNone) {
  auto& d = NewEditor();
  FillMinimal(d);
  d.txtUpdate(1)->setText("3");
  // The second insert fails: every row carries the same quantity.
  Exec("CREATE UNIQUE INDEX UX_Test_GoodCnt ON Good_Sub (GoodCnt)");
  Answer(vbYes);
  d.BtnFunc_Click(0);
  EXPECT_EQ(Messages().first().title, "상품등록");
  EXPECT_EQ(Messages().first().text, "상품일괄등록 : 해당 기재하신 수량만큼 상품이 등록이 됩니다. 계속 하시겠습니까?");
  EXPECT_NE(LastMessage().title, "렌탈상품 등록완료");
  // The first of the three inserts meets no conflict, so a count of 0 shows that it was undone
  // together with the failed one.
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.txtUpdate(1)->text(), "3");

  // The retry writes the quantity once, not on top of a part.
  Exec("DROP INDEX UX_Test_GoodCnt");
  ClearMessages();
  Answer(vbYes);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  const auto rows = Query("SELECT GoodMNo, GoodCnt FROM Good_Sub ORDER BY GoodCd");
  ASSERT_EQ(rows.rows.size(), 3);
  QStringList numbers;
  for (const auto& r : rows.rows) {
    numbers << r[0].toString();
    EXPECT_EQ(r[1].toInt(), 3);
  }
  // Three numbers of their own, in the order of the rows. They follow the
  // key sequence, which a server does not wind back after the failed attempt,
  // so they need not be 1 to 3 there.
  ASSERT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 3);
  // A number is the letter C and nine digits. With a fixed width, comparing the texts below gives
  // the same order as comparing the numbers.
  for (const QString& n : numbers) EXPECT_TRUE(QRegularExpression("^C[0-9]{9}$").match(n).hasMatch()) << n.toStdString();
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
  // On the other database the failed attempt leaves no gap in the keys, so the exact numbers can
  // be checked.
  if (!TestOnPostgres()) EXPECT_EQ(numbers, (QStringList{"C000000001", "C000000002", "C000000003"}));

  // No writes nothing; a blank or single quantity asks nothing.
  d.Unload();
  auto& e = NewEditor();
  FillMinimal(e);
  e.txtUpdate(1)->setText("2");
  ClearMessages();
  Answer(vbNo);
  e.BtnFunc_Click(0);
  EXPECT_EQ(Count(), 3);
  // The No above left the form open with its input, so only the quantity changes. No answer is
  // queued here because a quantity of 1 must not raise the question.
  e.txtUpdate(1)->setText("1");
  e.BtnFunc_Click(0);
  EXPECT_EQ(Count(), 4);
}

// Adds one fully filled item to the base data, for tests that open, change or copy a stored row.
class GoodsEditTest : public GoodsEditorTest {
 protected:
  void SetUp() override {
    GoodsEditorTest::SetUp();
    // Code 502 is out of use, so an item naming it shows whether a retired code still displays and
    // survives a save.
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '세트A', '1'), "
         "(502, '04', '캐논', '0'), (503, '16', '검정', '1')");
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (31, '대한상사')");
    // The values are chosen for their effect on loading: a rate of 0 next to one of 20000, a
    // middle category without a small one, a quantity above 1, and a maker code that is out of
    // use. Staff and shop differ from the title entries, so a combo left at its default would be
    // noticed.
    item_ = Good("(GoodMNo, GoodStatus, MstCd_1, MstCd_2, GoodNm, GoodCnt, SerialNo, BarCode, GoodType, "
                 "GoodEtc1, MakeCorp, BuyCorpCd, GoodAdminCd, GoodAgentCd, SaleAmt3, AmtD1, AmtD2, BuyVat, "
                 "AdminCd, RegDt) VALUES ('C000000007', '1', 'G000000001', 'G000000011', 'A7 IV', 5, 'SN-7', "
                 "'BC-7', 501, 503, 502, 31, 7, 2, 15000, 0, 20000, '2', 7, '2026-01-02 10:00:00')",
                 {});
  }
  // Key of the seeded item. It is filled in SetUp, and the expected numbers of later items are
  // computed from it.
  int item_ = 0;
};

TEST_F(GoodsEditTest, EditLoadsNamesAndAmountsAndSavesTheAuditColumns) {
  auto& d = EditEditor(item_);
  EXPECT_EQ(d.txtUpdate(0)->text(), "C000000007");
  // The key decides which row a save updates, so it has to be that of the item just loaded.
  EXPECT_EQ(d.record.key, QString::number(item_));
  EXPECT_EQ(d.txtUpdate(6)->text(), "세트A");
  // A picker field shows a name and carries the code as its tag. The save writes the code, so both
  // have to be loaded.
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(6)), "501");
  EXPECT_EQ(d.txtUpdate(21)->text(), "캐논");  // out of use, shown as stored
  EXPECT_EQ(d.txtUpdate(14)->text(), "대한상사");
  EXPECT_EQ(d.txtUpdate(23)->text(), "15,000");
  // A stored rate of 0 is shown as an empty field. Saving the empty field gives 0 again, which the
  // AmtD1 check after the save confirms.
  EXPECT_EQ(d.txtAmt(3)->text(), "");
  EXPECT_EQ(d.txtAmt(4)->text(), "20,000");
  EXPECT_EQ(d.txtUpdate(1)->text(), "5");
  EXPECT_EQ(d.CbStatus->currentIndex(), 1);
  EXPECT_EQ(d.CbTax->currentText(), "별도");
  EXPECT_EQ(d.CbGood(1)->currentData().toInt(), 11);
  // The item has no small category, so the title stays selected while the list already offers 바디
  // and 렌즈: one title and two children make three.
  EXPECT_EQ(d.CbGood(2)->currentIndex(), 0);
  EXPECT_EQ(d.CbGood(2)->count(), 3);  // the children of the middle category
  EXPECT_EQ(d.CbAdmin->currentData().toInt(), 7);
  EXPECT_EQ(d.CbAgent->currentData().toInt(), 2);
  EXPECT_EQ(d.LblRegDt(0)->text(), "(등록자 : 김담당), 등록일시 : 2026-01-02 10:00:00");
  EXPECT_EQ(d.LblRegDt(1)->text(), "");
  // Copying needs a stored item and loading a template needs a new one, so the two buttons are
  // enabled the other way round from a new item.
  EXPECT_TRUE(d.BtnAutoInsert->isEnabled());
  EXPECT_FALSE(d.BtnSerchJuSo->isEnabled());

  d.txtUpdate(3)->setText("A7 IV 바디");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "렌탈상품 수정완료");
  EXPECT_EQ(LastMessage().text, "정상적으로 렌탈상품 수정 하였습니다.");
  const auto r = Query("SELECT GoodNm, GoodMNo, AdminCd, RegDt, UpdateAdminCd, EditDt, GoodCnt, MakeCorp, GoodType, "
                       "MstCd_2, SaleAmt3, AmtD1, AmtD2, GoodAgentCd FROM Good_Sub WHERE GoodCd = ?",
                       {item_});
  const QVariantList& v = r.rows.at(0);
  EXPECT_EQ(v[0].toString(), "A7 IV 바디");
  EXPECT_EQ(v[1].toString(), "C000000007");
  // AdminCd and RegDt belong to the registration and must survive the edit. The edit itself is
  // recorded in UpdateAdminCd and EditDt.
  EXPECT_EQ(v[2].toInt(), 7);
  EXPECT_EQ(v[3].toString(), "2026-01-02 10:00:00");
  EXPECT_EQ(v[4].toInt(), 7);
  EXPECT_FALSE(v[5].toString().isEmpty());
  EXPECT_EQ(v[6].toInt(), 5);  // an edit asks nothing about the quantity
  EXPECT_EQ(v[7].toInt(), 502);
  EXPECT_EQ(v[8].toInt(), 501);
  EXPECT_EQ(v[9].toString(), "G000000011");
  EXPECT_EQ(v[10].toLongLong(), 15000);
  EXPECT_EQ(v[11].toLongLong(), 0);
  EXPECT_EQ(v[12].toLongLong(), 20000);
  EXPECT_EQ(v[13].toInt(), 2);
  EXPECT_EQ(Count(), 1);

  // Reopened, the editor shows the second audit line.
  auto& again = EditEditor(item_);
  EXPECT_TRUE(again.LblRegDt(1)->text().startsWith("(수정자 : 김담당), 수정일시 : "));
}

TEST_F(GoodsEditTest, RetiredCategoryAndStaffAreShownAndKept) {
  // Both values are missing from the normal choices. If the load did not add them to the lists,
  // the save would replace them with the title entry and lose the stored codes.
  Exec("UPDATE Good_Sub SET MstCd_1 = 'G000000003', MstCd_2 = NULL, GoodAdminCd = 8 WHERE GoodCd = ?", {item_});
  auto& d = EditEditor(item_);
  EXPECT_EQ(d.CbGood(0)->currentText(), "구형장비");
  EXPECT_EQ(d.CbAdmin->currentText(), "박퇴사");
  EXPECT_EQ(d.CbGood(1)->count(), 1);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "렌탈상품 수정완료");
  EXPECT_EQ(Scalar("SELECT MstCd_1 FROM Good_Sub WHERE GoodCd = ?", {item_}).toString(), "G000000003");
  EXPECT_EQ(Scalar("SELECT GoodAdminCd FROM Good_Sub WHERE GoodCd = ?", {item_}).toInt(), 8);
}

TEST_F(GoodsEditTest, FailedLoadAfterAnEditDoesNotOverwriteTheEarlierItem) {
  auto& d = EditEditor(item_);
  d.txtUpdate(3)->setText("바뀐 이름");
  // Hidden but not unloaded, the form still holds the first item's key and text. That leftover
  // state is what a failed load has to clear.
  d.Hide();
  // The next opener asks for an item that is gone: nothing is shown.
  d.Sp_GetGood(item_ + 100);
  // The editor is checked for three things: it is not shown, it has no key, and its old input is
  // gone.
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.record.key, "");
  EXPECT_EQ(d.txtUpdate(3)->text(), "");
  d.txtUpdate(3)->setText("덮어쓰기");
  // Gives the form a name and a category again so that the save is not stopped by a required
  // field. With no key and pboolAdd still false it must neither update the old item nor insert
  // another.
  Choose(d.CbGood(0), 2);
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT GoodNm FROM Good_Sub WHERE GoodCd = ?", {item_}).toString(), "A7 IV");
  EXPECT_EQ(Count(), 1);

  // A blank key, or a busy program, loads nothing either.
  d.Sp_GetGood(0);
  EXPECT_EQ(d.record.key, "");
}

TEST_F(GoodsEditTest, PickerFieldsTakeTheirKeyOnlyFromAPick) {
  // Three ways a picker field changes follow each other on one editor: a pick from the code list,
  // a pick from the partner search, and typing. A single save at the end then shows which keys
  // were kept.
  auto& d = EditEditor(item_);
  // The code picker fills the field of its group.
  OnModal("dlgBasicCode", [](Form& f) {
    auto& p = static_cast<dlgBasicCode&>(f);
    EXPECT_EQ(p.nFrmNm, "dlgUpdateGood_Sub");
    EXPECT_EQ(p.BasicType(), "16");
    ASSERT_EQ(p.fpSpread->MaxRows(), 1);
    p.fpSpread_DblClick(3, 1);
  });
  // Text and key are both emptied, so the values seen after the pick can come only from the
  // picker.
  d.txtUpdate(18)->clear();
  codepicker::SetTag(d.txtUpdate(18), "");
  // Button 6 stands for code group 16 and fills field 18. The focus then moves on to the next
  // field.
  d.BtnSelect_Click(6);
  EXPECT_EQ(d.txtUpdate(18)->text(), "검정");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(18)), "503");
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(19));

  // The partner search: typed text becomes its search word; it writes back by name.
  d.BtnCancel_Click(5);
  d.txtUpdate(14)->setText("대한");
  OnModal("dlgSerchCustom", [&](Form& f) {
    auto& search = static_cast<dlgSerchCustom&>(f);
    EXPECT_EQ(search.nType, "dlgUpdateGood_Sub");
    EXPECT_EQ(search.TxtSerch->text(), "대한");
    EXPECT_EQ(search.CbSerch->currentIndex(), 1);
    // The handler acts as the user inside the modal dialog: it runs the search and accepts the one
    // row. The click handler of the editor returns only after that.
    search.BtnSerch_Click();
    ASSERT_EQ(search.fpSpread->MaxRows(), 1);
    search.BtnFunc_Click(0);
  });
  d.BtnSelect_Click(5);
  EXPECT_EQ(d.txtUpdate(14)->text(), "대한상사");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(14)), "31");

  // Typing over a picked name drops its key.
  d.txtUpdate(6)->setFocus();
  d.txtUpdate(6)->selectAll();
  QTest::keyClicks(d.txtUpdate(6), "ab");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(6)), "");
  // The typed ab has no key behind it, so GoodType is stored as NULL, while the two picked fields
  // keep 503 and 31.
  d.BtnFunc_Click(0);
  EXPECT_TRUE(Scalar("SELECT GoodType FROM Good_Sub WHERE GoodCd = ?", {item_}).isNull());
  EXPECT_EQ(Scalar("SELECT GoodEtc1 FROM Good_Sub WHERE GoodCd = ?", {item_}).toInt(), 503);
  EXPECT_EQ(Scalar("SELECT BuyCorpCd FROM Good_Sub WHERE GoodCd = ?", {item_}).toInt(), 31);
}

TEST_F(GoodsEditTest, BulkCopiesMakeQuantityMinusOneCopiesAndUnloadTheEditor) {
  auto& d = EditEditor(item_);
  auto* opener = new TestGoodsOpener;
  opener->Load();
  // As a list opens it.
  d.ConnectOpener(opener, opener->Name(), [opener](const QString&) { opener->BtnSerch_Click(); });
  // The quantity counts the stored item as one of the pieces: 3 means two new rows.
  d.txtUpdate(1)->setText("3");
  d.txtUpdate(3)->setText("저장 안 한 이름");
  Answer(vbYes);
  d.BtnAutoInsert_Click();
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  EXPECT_EQ(LastMessage().text, "정상적으로 렌탈상품 일괄등록 하였습니다.");
  // The copy run takes the editor out of the registry, so d is not used after it and the next part
  // asks for the form again.
  EXPECT_FALSE(forms::Find("dlgUpdateGood_Sub"));
  EXPECT_EQ(opener->refreshed, 1);
  const auto copies = Query("SELECT GoodMNo, GoodNm, SerialNo, BarCode, AdminCd, GoodType, AmtD2, RegDt, EditDt "
                            "FROM Good_Sub WHERE GoodCd <> ? ORDER BY GoodCd",
                            {item_});
  ASSERT_EQ(copies.rows.size(), 2);
  // The numbers continue from the item's own key. With item_ at 1, the copies are C000000002 and
  // C000000003.
  EXPECT_EQ(copies.rows[0][0].toString(), QString("C%1").arg(item_ + 1, 9, 10, QChar('0')));
  EXPECT_EQ(copies.rows[1][0].toString(), QString("C%1").arg(item_ + 2, 9, 10, QChar('0')));
  // A copy takes over names, codes and rates but not the serial and the bar code, which tell
  // single pieces apart. It has its own registration date and no edit date.
  for (const auto& c : copies.rows) {
    EXPECT_EQ(c[1].toString(), "A7 IV");  // from the stored item, not the unsaved input
    EXPECT_TRUE(c[2].isNull());
    EXPECT_TRUE(c[3].isNull());
    EXPECT_EQ(c[4].toInt(), 7);
    EXPECT_EQ(c[5].toInt(), 501);
    EXPECT_EQ(c[6].toLongLong(), 20000);
    EXPECT_FALSE(c[7].toString().isEmpty());
    EXPECT_TRUE(c[8].isNull());
  }

  // A quantity of one copies nothing and still closes.
  auto& e = EditEditor(item_);
  e.txtUpdate(1)->setText("1");
  ClearMessages();
  Answer(vbYes);
  e.BtnAutoInsert_Click();
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  // The item and its two earlier copies, with nothing added by the second run.
  EXPECT_EQ(Count(), 3);
  EXPECT_FALSE(forms::Find("dlgUpdateGood_Sub"));
}

TEST_F(GoodsEditTest, SaveRefreshesALoadedOpenerByPFrmAndLeavesOthersAlone) {
  auto* opener = new TestGoodsOpener;
  opener->Load();
  auto& d = EditEditor(item_);
  // The name is passed with a blank on both sides and the opener must still be refreshed, so
  // matching ignores the padding.
  d.ConnectOpener(opener, " frmGood_Check ", [opener](const QString&) { opener->BtnSerch_Click(); });
  d.BtnFunc_Click(0);
  EXPECT_EQ(opener->refreshed, 1);

  auto& e = EditEditor(item_);
  // The name now fits no loaded form. The earlier opener is still loaded, and its counter must
  // stay at 1.
  e.pFrm = "DocPane3";
  e.BtnFunc_Click(0);
  EXPECT_EQ(opener->refreshed, 1);

  // An opener that is not loaded is not created by the refresh.
  opener->Unload();
  auto& f = EditEditor(item_);
  // Names a form that is not loaded. The save has to succeed without loading it, which a lookup
  // through forms::Get might do.
  f.pFrm = "frmGoodBuy";
  f.BtnFunc_Click(0);
  EXPECT_FALSE(forms::Find("frmGoodBuy"));
  EXPECT_EQ(LastMessage().title, "렌탈상품 수정완료");
}

TEST_F(GoodsEditorTest, DayRateFillWritesTheDayRatesFromTheOneDayRate) {
  auto& d = NewEditor();
  d.BtnRentAmtDt_Click();
  EXPECT_EQ(LastMessage().text, "요금 자동부여 : 1일 대여료를 입력하신후 사용하시길 바랍니다");
  EXPECT_EQ(LastMessage().title, "대여요금");
  EXPECT_EQ(d.focusWidget(), d.txtAmt(3));

  // Fields 0 and 12 lie outside the range to be filled, fields 4 to 11. Their amounts show that
  // the fill does not touch the rates around it.
  d.txtAmt(0)->setText("3000");
  d.txtAmt(12)->setText("200000");
  d.txtAmt(3)->setText("10,000");
  // The one-day rate is valid, so the question comes up, and a No leaves the first target field
  // empty.
  Answer(vbNo);
  d.BtnRentAmtDt_Click();
  EXPECT_EQ(d.txtAmt(4)->text(), "");

  Answer(vbYes);
  d.BtnRentAmtDt_Click();
  EXPECT_EQ(LastMessage().text, "요금 자동부여 : 1일요금 * 일수 형식으로 요금을 자동 등록하시겠습니까?");
  // The rate of 10,000 is multiplied by 2, 3, 4, 5, 6, 7, 10 and 15 days for fields 4 to 11, so
  // the last steps are not consecutive: field 11 is 10,000 * 15 = 150,000. The last two entries
  // are the amounts set outside the range.
  const struct {
    int field;
    const char* text;
  } filled[] = {{4, "20,000"}, {5, "30,000"},  {6, "40,000"},  {7, "50,000"},  {8, "60,000"},
                {9, "70,000"}, {10, "100,000"}, {11, "150,000"}, {0, "3,000"}, {12, "200,000"}};
  for (const auto& f : filled) EXPECT_EQ(d.txtAmt(f.field)->text(), f.text) << f.field;

  // Zero times any number of days is 0, which the fields show as empty, so the old amounts are
  // cleared.
  d.txtAmt(3)->setText("0");
  Answer(vbYes);
  d.BtnRentAmtDt_Click();
  for (int i = 4; i <= 11; ++i) EXPECT_EQ(d.txtAmt(i)->text(), "") << i;

  // A text that is no number gets a message, not an error.
  d.txtAmt(3)->setText("1-2");
  ClearMessages();
  d.BtnRentAmtDt_Click();
  EXPECT_EQ(LastMessage().text, "요금 자동부여 : 1일 대여료는 숫자로 기재하여 주십시오.");
}

TEST_F(GoodsEditorTest, TypingRulesOfDatesMoneyAndLimits) {
  auto& d = NewEditor();
  d.txtUpdate(12)->setFocus();
  // Typed digits get their hyphens once the eighth is in, and the focus moves to the next date
  // field. The refusal cases show that setText with plain digits is left as it is.
  QTest::keyClicks(d.txtUpdate(12), "20120510");
  EXPECT_EQ(d.txtUpdate(12)->text(), "2012-05-10");
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(13));
  // Eight digits with month 13 are checked at once: the field is emptied and keeps the focus.
  QTest::keyClicks(d.txtUpdate(13), "20121310");
  EXPECT_EQ(LastMessage().title, "잘못된 일시");
  EXPECT_EQ(LastMessage().text, "올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)");
  EXPECT_EQ(d.txtUpdate(13)->text(), "");
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(13));
  // Seven digits are not yet a full date, so they are neither formatted nor refused.
  QTest::keyClicks(d.txtUpdate(13), "2012051");
  EXPECT_EQ(d.txtUpdate(13)->text(), "2012051");

  d.txtUpdate(15)->setFocus();
  // The letters are dropped while typing and the remaining digits 1234567 are grouped.
  QTest::keyClicks(d.txtUpdate(15), "12ab34567");
  EXPECT_EQ(d.txtUpdate(15)->text(), "1,234,567");
  d.txtUpdate(7)->setFocus();
  // The field takes three characters; the rest of the typing is ignored.
  QTest::keyClicks(d.txtUpdate(7), "ABCDE");
  EXPECT_EQ(d.txtUpdate(7)->text(), "ABC");

  // Enter in the last rate field saves.
  FillMinimal(d);
  // The seven digits left from above would make the save refuse the date.
  d.txtUpdate(13)->clear();
  d.txtAmt(19)->setFocus();
  QTest::keyClick(d.txtAmt(19), Qt::Key_Return);
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  EXPECT_EQ(Count(), 1);
}

// Each lower list holds its title and the children of the choice above it. A new large category
// must also reset the small list, or it would offer children of a category that is no longer
// chosen.
TEST_F(GoodsEditorTest, CategoryCascadeRefillsTheLowerLists) {
  auto& d = NewEditor();
  Choose(d.CbGood(0), 1);
  EXPECT_EQ(d.CbGood(1)->count(), 3);
  Choose(d.CbGood(1), 11);
  EXPECT_EQ(d.CbGood(2)->count(), 3);
  Choose(d.CbGood(0), 2);
  // 조명 has no children, so both lower lists shrink to their titles.
  EXPECT_EQ(d.CbGood(1)->count(), 1);
  EXPECT_EQ(d.CbGood(2)->count(), 1);
  Choose(d.CbGood(0), 1);
  Choose(d.CbGood(1), 11);
  d.CbGood(0)->setCurrentIndex(0);
  EXPECT_EQ(d.CbGood(1)->count(), 1);
  EXPECT_EQ(d.CbGood(2)->count(), 1);
}

TEST_F(GoodsEditorTest, CalendarPicksDatesAndOffersTheFollowingYears) {
  // A fixed day is needed because the calendar falls back to today when the field holds no date.
  FixClock("2026-12-16 10:00");
  auto& d = NewEditor();
  d.txtUpdate(12)->setText("2012-05-10");
  d.BtnDtSelect_Click(0);
  EXPECT_TRUE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.MonthView->selectedDate(), QDate(2012, 5, 10));
  // The buttons count on from the year shown: for 2012 the first is 2013 and the seventh 2019.
  // Button 2 therefore leads to 2015, with month and day kept.
  EXPECT_EQ(d.BtnYear(0)->text(), "2013년");
  EXPECT_EQ(d.BtnYear(6)->text(), "2019년");
  d.BtnYear_Click(2);
  EXPECT_EQ(d.MonthView->selectedDate(), QDate(2015, 5, 10));
  d.MonthView->setSelectedDate(QDate(2015, 3, 4));
  d.MonthView_DateClick();
  EXPECT_EQ(d.txtUpdate(12)->text(), "2015-03-04");
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(13));

  // The text cannot be read as a date, so the calendar opens on the fixed day and raises no error.
  d.txtUpdate(13)->setText("엉터리");
  d.BtnDtSelect_Click(1);
  EXPECT_EQ(d.MonthView->selectedDate(), QDate(2026, 12, 16));
  d.BtnDtSelect_Click(1);  // the same button closes it
  EXPECT_FALSE(d.PlMonthView->isVisible());
  d.BtnDtSelect_Click(1);
  // Button 0 takes the date the calendar shows, here the fallback day, and moves the focus on as a
  // click on a date does.
  d.btnMonthView_Click(0);
  EXPECT_EQ(d.txtUpdate(13)->text(), "2026-12-16");
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(14));
  d.BtnDtSelect_Click(0);
  d.btnMonthView_Click(1);
  EXPECT_EQ(d.txtUpdate(12)->text(), "2015-03-04");
  d.BtnDtCancel_Click(0);
  EXPECT_EQ(d.txtUpdate(12)->text(), "");
  EXPECT_FALSE(d.PlMonthView->isVisible());
}

TEST_F(GoodsEditTest, AnExistingItemStartsANewOneWithItsOwnNumber) {
  auto& d = NewEditor();
  OnModal("dlgGoodSelect", [&](Form& f) {
    auto& picker = static_cast<dlgGoodSelect&>(f);
    EXPECT_EQ(picker.nType, 0);
    EXPECT_EQ(picker.nFrm, "dlgUpdateGood_Sub0");
    EXPECT_TRUE(picker.BtnFunc(2)->isHidden());
    picker.CbStatus->setCurrentIndex(1);  // the item is in repair
    picker.TxtSerch->setText("A7 IV");
    picker.BtnSerch_Click();
    ASSERT_EQ(picker.fpSpread->MaxRows(), 1);
    picker.BtnFunc_Click(0);  // the current row goes to the editor's loader
  });
  d.BtnSerchJuSo_Click();
  // The template fills the fields, but the editor stays in new mode and the number is still to be
  // given. Otherwise the save would overwrite the template.
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.txtUpdate(3)->text(), "A7 IV");
  EXPECT_EQ(d.focusWidget(), d.txtUpdate(3));
  EXPECT_FALSE(d.BtnSerchJuSo->isEnabled());
  EXPECT_TRUE(d.pboolAdd);
  // The new item shows none of its template's history.
  Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, GoodCd, S_Dt, RegDt) VALUES (91, 'A91', '0', ?, '2026-03-01', "
       "'2026-03-01')",
       {item_});
  // The repair row belongs to the template's key. An empty list shows that this key was not taken
  // over with the fields.
  d.OptTab_Click(1);
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  d.OptTab_Click(0);
  // The copied serial is still held by the template and would raise the duplicate question on
  // save.
  d.txtUpdate(4)->clear();
  d.txtUpdate(5)->clear();
  d.BtnFunc_Click(0);  // the copied quantity asks nothing
  EXPECT_EQ(LastMessage().title, "렌탈상품 등록완료");
  // The template's quantity of 5 came along with the other fields but still makes a single new
  // row.
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Scalar("SELECT GoodMNo FROM Good_Sub WHERE GoodCd <> ?", {item_}).toString(),
            QString("C%1").arg(item_ + 1, 9, 10, QChar('0')));

  // Loading is for new items only.
  auto& e = EditEditor(item_);
  ClearMessages();
  e.BtnSerchJuSo_Click();
  EXPECT_EQ(LastMessage().text, "상품등록 : 기존 상품정보는 등록시에만 가능합니다.");
}

// The local path uses just the last part of the stored path, whichever slash separates it, and
// puts it in a folder named after the item. An empty name or a .. part gives an empty path, so a
// stored value cannot lead out of that folder.
TEST_F(GoodsEditorTest, PicturePathsAreSplitSafelyAndTheAddressUsesSlashes) {
  EXPECT_TRUE(dlgUpdateGood_Sub::LocalPicturePath("7", "/Good/20120510_a\\a.jpg").endsWith("/temp/G7/a.jpg"));
  EXPECT_TRUE(dlgUpdateGood_Sub::LocalPicturePath("7", "Good/b.gif").endsWith("/temp/G7/b.gif"));
  EXPECT_EQ(dlgUpdateGood_Sub::LocalPicturePath("7", "Good\\..\\..\\x.jpg"), "");
  EXPECT_EQ(dlgUpdateGood_Sub::LocalPicturePath("7", "Good\\"), "");
  EXPECT_EQ(dlgUpdateGood_Sub::LocalPicturePath("7", ".."), "");
  // The host is cut at its first backslash, so the folder behind it is not part of the address. A
  // folder inside the picture path stays, as the WWW case shows.
  EXPECT_EQ(dlgUpdateGood_Sub::PictureAddress("files.example.kr\\www", "\\Good\\2012\\a.jpg"),
            "http://files.example.kr/Good/2012/a.jpg");
  EXPECT_EQ(dlgUpdateGood_Sub::PictureAddress("files.example.kr", "\\WWW\\a.jpg"), "http://files.example.kr/WWW/a.jpg");
  EXPECT_EQ(dlgUpdateGood_Sub::PictureAddress("", "\\a.jpg"), "");
}

TEST_F(GoodsEditorTest, AChosenPictureIsUploadedOnceAndStored) {
  FtpTestServer server;
  ASSERT_TRUE(server.Running()) << server.Error().toStdString();
  // The store folder is named from the day and the file name, giving 20260101_camera, so the day
  // has to be fixed.
  FixClock("2026-01-01 09:00");
  // The password goes in protected, as the settings are expected to hold it. GetSetupData has to
  // run after this insert, or the editor would not know the test server.
  Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_PORT, RFTP_USER, RFTP_PASS, RFTP_PASSIVE) VALUES (1, ?, ?, 'shop', ?, "
       "'1')",
       {server.Host(), QString::number(server.Port()), ProtectSetupSecret("s3cret")});
  GetSetupData();
  const QString file = Home() + "/camera.jpg";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 4096 bytes is exactly 4 KB, the size the transfer dialog is expected to show.
  f.write(QByteArray(4096, 'x'));
  f.close();

  auto& d = NewEditor();
  ASSERT_TRUE(d.FileServerReady());
  // The item has no name yet, so the click must end in a message. No file answer is queued at this
  // point.
  d.BtnPic_Click(0);
  EXPECT_EQ(LastMessage().text, "상품사진 : 상품명을 입력하신후 상품사진을 선택하여 주십시오.!");
  FillMinimal(d);
  testhooks::QueueFileAnswer(file);
  d.BtnPic_Click(0);
  // The chosen local file is kept as the tag of the picture, while the path in the store is the
  // tag of PlImgSource. A local path there means a file still to be sent.
  EXPECT_EQ(codepicker::Tag(d.PicImage(0)), file);

  // The file-store transfer dialog sends it into the goods' store.
  int uploads = 0;
  // Runs for each transfer dialog. It counts the uploads and reads the finished state, so the
  // transfer is already complete when the handler looks.
  auto upload = [&](Form& f) {
    ++uploads;
    auto& ftp = static_cast<dlgFTPFileTrans&>(f);
    EXPECT_EQ(ftp.pAction, 0);
    EXPECT_EQ(ftp.pFrm, "dlgUpdateGood_Sub");
    EXPECT_EQ(ftp.LblFileNm->text(), file);
    EXPECT_EQ(ftp.LblFileSize->text(), "4KB");
    EXPECT_EQ(ftp.lblStatusNm->text(), "파일 전송완료!!!");
  };
  OnModal("dlgFTPFileTrans", upload, false);
  // A first save fails after the upload: the file leaves the store at once,
  // and the retry sends it again.
  Exec("CREATE UNIQUE INDEX UX_Test_Name ON Good_Sub (GoodNm)");
  // This row has the name FillMinimal uses, so with the unique index the insert fails, but only
  // after the file has been sent.
  Exec("INSERT INTO Good_Sub (GoodNm) VALUES ('A7 IV')");
  d.BtnFunc_Click(0);
  EXPECT_EQ(uploads, 1);
  EXPECT_FALSE(QFile::exists(server.Path("Good/20260101_camera/camera.jpg")));
  // With the store path still set, the retry could save a path whose file has just been removed.
  EXPECT_TRUE(codepicker::Tag(d.PlImgSource(0)).isEmpty());
  // Removes the conflicting row. The index stays and no longer matters, as the retry writes the
  // only row.
  Exec("DELETE FROM Good_Sub");
  d.BtnFunc_Click(0);
  EXPECT_EQ(uploads, 2);
  EXPECT_EQ(Scalar("SELECT ImgPath FROM Good_Sub").toString(), "/Good/20260101_camera/camera.jpg");
  EXPECT_EQ(QFileInfo(server.Path("Good/20260101_camera/camera.jpg")).size(), 4096);

  // "사진 삭제" then a save stores no path.
  const int key = Scalar("SELECT GoodCd FROM Good_Sub").toInt();
  auto& e = EditEditor(key);
  EXPECT_EQ(codepicker::Tag(e.PlImgSource(0)), "/Good/20260101_camera/camera.jpg");
  // Button 1 takes the picture off the form. The save then stores NULL and removes the file, with
  // no further upload.
  e.BtnPic_Click(1);
  e.BtnFunc_Click(0);
  EXPECT_TRUE(Scalar("SELECT ImgPath FROM Good_Sub").isNull());
  EXPECT_EQ(uploads, 2);
  EXPECT_FALSE(QFile::exists(server.Path("Good/20260101_camera/camera.jpg")));  // no row names it now
}

}  // namespace

#include "dlgUpdateGood_Sub_test.moc"
