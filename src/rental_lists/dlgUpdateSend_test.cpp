/*
 * Drives the delivery editor with orders and couriers written to the tables by the helpers, and
 * reads back what it stored. The round trip goes through the delivery list's own command, so the
 * list's refresh is tested too; the other tests take the dialog straight from the form registry
 * and load it with Sp_GetSend. A handler for a modal form is set before the call that opens the
 * form, since that call runs the handler. Expected dates rest on a fixed clock, 2024-05-10 14:30.
 */
#include "rental_lists/dlgUpdateSend.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"
#include "rental_lists/RentalListTestFixture.h"
#include "rental_lists/frmRent_Send.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace vb;

namespace {

class DeliveryEditorTest : public RentalListTest {
 protected:
  qint64 Delivery(const QString& sendStatus = QStringLiteral("0")) {
    const qint64 key = AddOrder({});
    Exec("UPDATE RentOrder SET InShip = '1', SendStatus = ? WHERE RentKey = ?", {sendStatus, key});
    return key;
  }
  // Returns the new row's code, read as the highest BasicCd, so it must run right after the
  // insert.
  qint64 Courier(const QString& name) {
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse) VALUES ('21', ?, '1')", {name});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  }
  // The delivery list's command on the order's row, the editor driven by `edit`.
  void Deliver(frmRent_Send& list, qint64 key, std::function<void(dlgUpdateSend&)> edit) {
    // The list's command works on the active row, so the order's row is made active first.
    list.fpSpread->SetActiveCell(1, RowOf(list.fpSpread, key));
    // Without this flag a dialog that never opened would skip every expectation in `edit`, and the
    // test would pass.
    bool shown = false;
    OnModal("dlgUpdateSend", [&](Form& f) {
      shown = true;
      edit(static_cast<dlgUpdateSend&>(f));
    });
    list.BtnFunc_Click(1);
    EXPECT_TRUE(shown);
  }
  // Callers index the result by the order of this SELECT: 1 is SendStatus, 2 SendCoprCd, 3 SendNo.
  // An order that is gone gives an empty list.
  QVariantList Row(qint64 key) {
    return Query("SELECT SendDt, SendStatus, SendCoprCd, SendNo, Remark, UseRemark1, UseRemark2, UpdateAdminCd, "
                 "EditDt FROM RentOrder WHERE RentKey = ?",
                 {key})
        .rows.value(0);
  }
};

TEST_F(DeliveryEditorTest, ARoundTripStoresWhatWasTypedAndRefreshesTheList) {
  const qint64 key = Delivery();
  const qint64 hanjin = Courier("한진택배");
  auto& list = Open<frmRent_Send>();
  Deliver(list, key, [&](dlgUpdateSend& d) {
    EXPECT_EQ(d.lblCustNm->text(), "(홍길동님의 배송건을 처리합니다.)");
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024-05-10");  // no date stored: today
    EXPECT_EQ(d.CbPayType->currentText(), "미발송");
    // The blanks around the number are gone in the stored value, while its leading zeros stay, as
    // it is kept as text.
    d.txtUpdate(1)->setText(" 00123-A ");
    d.txtUpdate(4)->setText("문 앞");
    d.txtMemo->setPlainText("오후 배송");
    OnModal("dlgBasicCode", [](Form& f) {
      auto& picker = static_cast<dlgBasicCode&>(f);
      EXPECT_EQ(picker.nFrmNm, "dlgUpdateSend_03");
      // Only one courier exists, so one row is expected; the assertion leaves the handler before a
      // row that is not there is double-clicked.
      ASSERT_EQ(picker.fpSpread->MaxRows(), 1);
      picker.fpSpread_DblClick(3, 1);
    });
    d.BtnSelect_Click(0);
    EXPECT_EQ(d.txtUpdate(3)->text(), "한진택배");
    // A typed name never stands beside another code.
    d.txtUpdate(3)->setText("대한통운");
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  });
  EXPECT_EQ(LastMessage().text, "배송처리 : 정상적으로 배송처리를 완료 하였습니다.");
  EXPECT_EQ(LastMessage().title, "배송처리");
  const QVariantList r = Row(key);
  EXPECT_EQ(r[0].toString(), "2024-05-10");
  // The state was left on 미발송, row 0 of the combo, and is stored as "1" in place of the order's
  // "0"; row 1 is stored as "2" further down.
  EXPECT_EQ(r[1].toString(), "1");
  EXPECT_EQ(r[2].toLongLong(), hanjin);
  EXPECT_EQ(r[3].toString(), "00123-A");
  EXPECT_EQ(r[4].toString(), "오후 배송");
  EXPECT_EQ(r[5].toString(), "문 앞");
  // A user field left empty is stored as NULL, not as an empty text.
  EXPECT_TRUE(r[6].isNull());
  EXPECT_TRUE(r[7].isNull());  // the master login
  EXPECT_EQ(r[8].toString(), "2024-05-10 14:30:00");
  const int row = RowOf(list.fpSpread, key);
  // The test runs no search of its own: the list took the new courier and number from the dialog's
  // save.
  EXPECT_EQ(list.fpSpread->GetText(8, row), "한진택배");
  EXPECT_EQ(list.fpSpread->GetText(9, row), "00123-A");
  EXPECT_EQ(list.fpSpread->GetText(2, row), "미발송");
  EXPECT_FALSE(forms::Find("dlgUpdateSend"));

  // Again: sent, and the courier cleared.
  Deliver(list, key, [&](dlgUpdateSend& d) {
    EXPECT_EQ(d.txtUpdate(3)->text(), "한진택배");
    EXPECT_EQ(d.txtUpdate(1)->text(), "00123-A");
    d.BtnSelect_Click(1);
    d.CbPayType->setCurrentIndex(1);
    d.BtnFunc_Click(0);
  });
  EXPECT_TRUE(Row(key)[2].isNull());
  EXPECT_EQ(Row(key)[1].toString(), "2");
}

TEST_F(DeliveryEditorTest, StatesShownAndTheCalendar) {
  // Only "2" shows as 발송완료. The unknown "9" falls back to 미발송 like "0" and "1".
  const struct {
    const char* stored;
    const char* shown;
  } states[] = {{"0", "미발송"}, {"1", "미발송"}, {"2", "발송완료"}, {"9", "미발송"}};
  for (const auto& s : states) {
    SCOPED_TRACE(s.stored);
    const qint64 key = Delivery(QString::fromLatin1(s.stored));
    auto& d = forms::Get<dlgUpdateSend>();
    // The default differs from what most of the rows expect, so a load that left the combo alone
    // would be noticed.
    EXPECT_EQ(d.CbPayType->currentText(), "발송완료");  // a new dialog's default
    d.Load();
    d.Sp_GetSend(int(key));
    EXPECT_EQ(d.CbPayType->currentText(), QString::fromUtf8(s.shown));
    d.Unload();
  }
  auto& d = forms::Get<dlgUpdateSend>();
  d.ShowModeless();
  d.BtnDtSelect_Click(0);
  EXPECT_TRUE(d.PlMonthView->isVisible());
  d.MonthView->ClickDate(QDate(2024, 6, 3));
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024-06-03");
  EXPECT_FALSE(d.PlMonthView->isVisible());
  d.BtnDtSelect_Click(0);
  // The calendar opens again on the day picked before, not on today.
  EXPECT_EQ(d.MonthView->Value(), QDate(2024, 6, 3));
  d.BtnDtSelect_Click(0);  // the second press hides it
  EXPECT_FALSE(d.PlMonthView->isVisible());

  // The tracking number keeps to 30 bytes: a Korean character is 2.
  d.txtUpdate(1)->setText(QString(29, u'1') + QStringLiteral("가"));
  EXPECT_EQ(d.txtUpdate(1)->text(), QString(29, u'1'));
  d.txtUpdate(1)->setText(QString(30, u'1'));
  EXPECT_EQ(d.txtUpdate(1)->text().size(), 30);
}

// Enter in the courier field, and a click on the pick button (which takes
// the focus out of the field first), search the picker with what was typed;
// a picker closed without a choice leaves the held courier.
TEST_F(DeliveryEditorTest, TheCourierPickSearchesWithWhatWasTyped) {
  const qint64 key = Delivery();
  const qint64 code = Courier("로젠택배");
  Courier("우체국");
  Exec("UPDATE RentOrder SET SendCoprCd = ? WHERE RentKey = ?", {code, key});
  auto& d = forms::Get<dlgUpdateSend>();
  d.ShowModeless();
  d.Sp_GetSend(int(key));
  EXPECT_EQ(d.txtUpdate(3)->text(), "로젠택배");
  d.activateWindow();
  // Focus moves between fields only in an active window, and the click case depends on the field
  // losing its focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "Enter");
    d.txtUpdate(3)->setFocus();
    // Selecting the held name lets the typed text replace it, so the search text is "우체" alone.
    d.txtUpdate(3)->selectAll();
    testsupport::TypeText(d.txtUpdate(3), "우체");
    QString searched;
    // The handler reads the search text and picks nothing, which stands for a picker closed
    // without a choice.
    OnModal("dlgBasicCode", [&](Form& f) { searched = static_cast<dlgBasicCode&>(f).TxtSerch->text(); });
    if (click) {
      QTest::mouseClick(d.BtnSelect(0), Qt::LeftButton);
    } else {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(d.txtUpdate(3), &enter);
    }
    EXPECT_EQ(searched, "우체");
    EXPECT_EQ(d.txtUpdate(3)->text(), "로젠택배");
    // The name and the code behind it are both checked, as a restored name over a changed code
    // would store another courier.
    EXPECT_EQ(codepicker::Tag(d.txtUpdate(3)), QString::number(code));
  }

  // Enter in the memo adds a line at its end.
  d.txtMemo->setPlainText("첫줄");
  // With the cursor at the start, a plain Enter would give "\n첫줄"; the expected text has the new
  // line at the end.
  d.txtMemo->moveCursor(QTextCursor::Start);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(d.txtMemo, &again);
  EXPECT_EQ(d.txtMemo->toPlainText(), "첫줄\n");
}

// No row updated is a failure: the user is told, nothing claims success and
// the dialog keeps what was typed.
TEST_F(DeliveryEditorTest, AnOrderGoneOrNoneLoadedFailsTheSave) {
  const qint64 key = Delivery();
  auto& d = forms::Get<dlgUpdateSend>();
  // The order is loaded while it still exists and deleted afterwards, so the save runs with a key
  // that matches no row.
  d.Sp_GetSend(int(key));
  d.ShowModeless();
  d.txtUpdate(1)->setText("777");
  Exec("DELETE FROM RentOrderSub WHERE RentKey = ?", {key});
  Exec("DELETE FROM RentOrder WHERE RentKey = ?", {key});
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text.contains(kNoRowChangedMessage), true) << LastMessage().text.toStdString();
  EXPECT_FALSE(MessageTexts().contains("배송처리 : 정상적으로 배송처리를 완료 하였습니다."));
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(d.txtUpdate(1)->text(), "777");
  // The busy count is back at zero after the failed save, or the window would go on ignoring
  // commands.
  EXPECT_EQ(gBusy, 0);
  d.Unload();

  ClearMessages();
  // Sp_GetSend is not called on this dialog, so its save has no order to write to.
  auto& none = forms::Get<dlgUpdateSend>();
  none.ShowModeless();
  none.BtnFunc_Click(0);
  EXPECT_FALSE(MessageTexts().contains("배송처리 : 정상적으로 배송처리를 완료 하였습니다."));
  EXPECT_TRUE(none.IsLoaded());
}

}  // namespace
