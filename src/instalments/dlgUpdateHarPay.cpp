/*
 * Records or changes one payment on an instalment contract. SetPaidCnt comes first: it loads the
 * form, keeps the contract key in pHarCd, fills the instalment list and proposes the next
 * instalment and its amount. For a stored payment Sp_GetHarPay then puts the saved values over
 * those proposals and sets record.key. CheckRecord also decides whether a new payment closes the
 * contract and leaves the answer in paidOff_, which WriteRecord passes to the insert procedure, so
 * the check has to run before the write.
 */
#include "instalments/dlgUpdateHarPay.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "database/procedures/instalments.h"
#include "instalments/HarEditorFields.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateHarPay);

using namespace vb;

namespace {

// The picker's registration and BtnSelect_Click both use this name; they have to agree for the
// chosen method to arrive here.
const QString kHarPayEditorName = QStringLiteral("dlgUpdateHarPay");

// The method picker writes into txtUpdate(3).
const bool kHarPayPickerRow = [] {
  codepicker::RegisterField<dlgUpdateHarPay>(kHarPayEditorName, 3);
  return true;
}();

}  // namespace

dlgUpdateHarPay::dlgUpdateHarPay() : EditorForm(kHarPayEditorName, true) {
  SetCaption(QStringLiteral("할부금 납부등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = BoldLabel(QStringLiteral("할부금 납부등록"), QStringLiteral("Label6"));
  root->addWidget(Label6);
  Label5 = new QLabel(QStringLiteral("(할부금 납부등록시 자동으로 잔여개월 및 회차를 정산합니다.)"), this);
  root->addWidget(Label5);
  LblKey = NamedLabel(QStringLiteral("1. 납부정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  // Index 2 is left out because the memo is a multi-line box kept in txtUpdate2; its frame still
  // goes into PLtxtBack under 2.
  instalments::MakeFieldBoxes(this, txtUpdate, PLtxtBack, {0, 1, 3});
  txtUpdate2 = instalments::MakeMemo(this, PLtxtBack, 2, 255);
  // The day can be changed through the calendar but not typed, which is why CheckRecord has no
  // date test.
  txtUpdate(0)->setReadOnly(true);
  txtUpdate(0)->setAlignment(Qt::AlignCenter);
  KeepBoxWideFor(txtUpdate(0), 10);
  GreyField(txtUpdate(0));
  GreyField(txtUpdate(3));
  txtUpdate(3)->setMaxLength(100);
  // A character takes at least one byte, so this limit of 50 bytes is reached before the 100
  // characters allowed above.
  InstallByteLimit(txtUpdate(3), 50);
  {
    txtUpdate(1)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = txtUpdate(1)->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 192));
    txtUpdate(1)->setPalette(pal);
  }
  // The amount is whole won above 0: nothing but digits gets in.
  InstallWholeWonField(txtUpdate(1));
  InstallFocusTint(txtUpdate(1), PLtxtBack(1));
  InstallFocusTint(txtUpdate2, PLtxtBack(2));
  SetInputMode(txtUpdate2, InputMode::Korean);

  CbPayType = new QComboBox(this);
  CbPayType->setObjectName(QStringLiteral("CbPayType"));
  CbPayType->installEventFilter(this);
  PLGoodNm = new QLabel(this);
  PLGoodNm->setObjectName(QStringLiteral("PLGoodNm"));
  PLGoodNm->setFrameShape(QFrame::Box);

  BtnSelect.Set(0, new QPushButton(QStringLiteral("선택"), this));
  BtnSelect.Set(1, new QPushButton(QStringLiteral("취소"), this));
  BtnDtSelect.Set(0, new QPushButton(QStringLiteral("달력"), this));
  for (int i : {0, 1}) connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
  connect(BtnDtSelect(0), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(0); });

  auto* grid = new QGridLayout;
  int r = 0;
  // The title number is an index into LblTitle and not the place on the screen: r counts the grid
  // rows, so the order of the calls below sets the layout.
  auto row = [&](int title, const char* caption, QList<QWidget*> cells, const QString& hint = QString()) {
    LblTitle.Set(title, new QLabel(QString::fromUtf8(caption), this));
    grid->addWidget(LblTitle(title), r, 0);
    auto* cell = new QHBoxLayout;
    for (QWidget* w : cells) cell->addWidget(w, w == cells.first() ? 1 : 0);
    if (!hint.isEmpty()) cell->addWidget(new QLabel(hint, this));
    grid->addLayout(cell, r, 1);
    ++r;
  };
  row(0, "납입일시", {PLtxtBack(0), BtnDtSelect(0)});
  row(11, "납입회차", {CbPayType}, QStringLiteral("(최근납부회차 + 1)"));
  row(21, "납입방법", {PLtxtBack(3), BtnSelect(0), BtnSelect(1)}, QStringLiteral("(납입하신 방법)"));
  row(1, "납입금액", {PLtxtBack(1)});
  row(2, "메모사항", {PLtxtBack(2)});
  row(3, "할부상품", {PLGoodNm});
  root->addLayout(grid);

  MonthView = AddCalendarPanel();
  MonthView->installEventFilter(this);
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });

  AddSaveCloseRow(root);
}

// The day goes into the text, which is saved, and into the Tag, on which the calendar opens. The
// instalment list is not filled here because it depends on the contract, which SetPaidCnt
// supplies.
void dlgUpdateHarPay::Form_Load() {
  BusyGuard busy(this);
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  txtUpdate(0)->setText(today);
  SetTagOf(txtUpdate(0), today);
  PlMonthView->hide();
}

// Proposes the instalment after the number of stored payments, held within the list. With 60
// instalments and 1 payment, row 1 is chosen, which is instalment 2; with 60 payments, min(60, 59)
// keeps the last row. A blank key leaves the form untouched.
void dlgUpdateHarPay::SetPaidCnt(const QString& nHarCd) {
  if (nHarCd.trimmed().isEmpty()) return;
  // Loads first, so that Form_Load has set its defaults before the contract's values are written.
  Load();
  pHarCd = nHarCd;
  // The zeros stand when the query fails or finds no contract; the list then stays empty and no
  // amount is proposed.
  qint64 harCnt = 0, paidCnt = 0, monthAmt = 0;
  DBOpenConnectionWithRetry();
  if (DBOpenRecordset(QStringLiteral("SELECT COALESCE(M.HarCnt, 0) AS HarCnt, COALESCE(M.HarMonthAmt, 0) AS HarMonthAmt, "
                                     "(SELECT COUNT(*) FROM Good_HarSub S WHERE S.HarMstCd = M.HarMstCd) AS PaidCnt "
                                     "FROM Good_HarMst M WHERE M.HarMstCd = ?"),
                      {nHarCd.trimmed().toLongLong()}) &&
      !gAdoRs->Eof()) {
    harCnt = gAdoRs->Value(QStringLiteral("HarCnt")).toLongLong();
    paidCnt = gAdoRs->Value(QStringLiteral("PaidCnt")).toLongLong();
    monthAmt = gAdoRs->Value(QStringLiteral("HarMonthAmt")).toLongLong();
  }
  // The values were copied out of the shared recordset above, so the connection can be closed
  // before the widgets are filled.
  DBCloseAll();
  // A payment is proposed at the contract's monthly amount; a stored one's
  // own amount replaces it when it is loaded.
  if (monthAmt > 0 && txtUpdate(1)->text().trimmed().isEmpty()) {
    BusyGuard busy(this);
    txtUpdate(1)->setText(Won(monthAmt));
  }
  CbPayType->clear();
  for (qint64 n = 1; n <= harCnt; ++n) CbPayType->addItem(QString::number(n) + QStringLiteral("회차"));
  // With an empty list there is no row to select, and CheckRecord then skips its question about
  // the last instalment.
  if (harCnt <= 0) return;
  // The instalment after those paid; with every one paid, the last.
  CbPayType->setCurrentIndex(int(harCnt == 1 ? 0 : std::min(paidCnt, harCnt - 1)));
}

// Needs the list that SetPaidCnt fills, or the stored instalment could not be selected. The
// method's name is looked up by its code and comes back empty when BasicCode has no such row,
// while the payment itself still loads.
void dlgUpdateHarPay::Sp_GetHarPay(qint32 harSubCd) {
  LoadRecord(
      QStringLiteral("SELECT S.HarSubCd, S.PaidDt, S.PaidCount, S.PaidCd, "
                     "COALESCE((SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = S.PaidCd), '') "
                     "AS PaidNm, S.PaidAmt, S.Remark FROM Good_HarSub S WHERE S.HarSubCd = ?"),
      {harSubCd}, database::instalments::kPaymentGoneMessage,
      [&](adodb::Recordset& rs) {
        const auto text = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
        record.key = text("HarSubCd");
        txtUpdate(0)->setText(text("PaidDt"));
        txtUpdate(1)->setText(Won(rs.Value(QStringLiteral("PaidAmt")).toLongLong()));
        txtUpdate2->setPlainText(text("Remark"));
        txtUpdate(3)->setText(text("PaidNm"));
        codepicker::SetTag(txtUpdate(3), text("PaidCd"));
        // The list starts at instalment 1, so instalment 5 is row 4.
        CbPayType->setCurrentIndex(text("PaidCount").toInt() - 1);
      },
      [this] { record.key.clear(); });
}

void dlgUpdateHarPay::BtnSelect_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    // Name and code are cleared together; a code left behind in the Tag would still be saved under
    // an empty box.
    txtUpdate(3)->clear();
    codepicker::SetTag(txtUpdate(3), QString());
    return;
  }
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("03"));
    picker.nFrmNm = kHarPayEditorName;
    // What the box holds becomes the search text, so a typed part of a name carries over.
    picker.TxtSerch->setText(txtUpdate(3)->text());
    picker.ShowModal();
  });
  txtUpdate(1)->setFocus();
}

void dlgUpdateHarPay::BtnDtSelect_Click(int) {
  if (gBusy != 0) return;
  // The calendar opens on the day the window was opened.
  ToggleCalendarPanel(PlMonthView, MonthView, TagOf(txtUpdate(0)));
}

// Writes text and Tag together, so the calendar next opens on the day just chosen. It has no busy
// test of its own: a click in the calendar is tested in MonthView_DateClick, while the today
// button comes straight here.
void dlgUpdateHarPay::WriteDate(const QDate& date) {
  const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
  SetTagOf(txtUpdate(0), day);
  txtUpdate(0)->setText(day);
  PlMonthView->hide();
  CbPayType->setFocus();
}

void dlgUpdateHarPay::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  WriteDate(date);
}

void dlgUpdateHarPay::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView->SetValue(appclock::Today());
    WriteDate(appclock::Today());
  } else {
    PlMonthView->hide();
  }
}

// The question about paying off stands last, so it is asked only for a payment that has passed the
// other checks.
bool dlgUpdateHarPay::CheckRecord() {
  if (!CheckRequired(txtUpdate(1), QStringLiteral("납입금액"))) return false;
  if (WholeWonValue(txtUpdate(1)->text()).value_or(0) <= 0) {
    MsgBox(QStringLiteral("납입금액 : 납입금액은 0보다 커야 합니다."), vbOKOnly + vbCritical, QStringLiteral("납입금액"));
    txtUpdate(1)->setFocus();
    return false;
  }
  if (!CheckRequiredPicked(txtUpdate(3), QStringLiteral("납입방식"))) return false;
  // A payment whose load found no row is never written as a new one.
  if (!pboolAdd && record.key.isEmpty()) {
    DBErrorMessage(adodb::kErrProcedure, database::instalments::kPaymentGoneMessage);
    return false;
  }
  // Set anew at each check, so an earlier Yes does not linger. It is asked for a new payment on
  // the last row, such as row 59 of 60. A No still saves the payment, just without closing the
  // contract.
  paidOff_ = pboolAdd && CbPayType->count() > 0 && CbPayType->currentIndex() == CbPayType->count() - 1 &&
             MsgBox(QStringLiteral("할부금 : 할부대금 납입 마지막 회차입니다. 할부금 정보를 완납으로 설정 "
                                   "하시겠습니까?"),
                    vbYesNo + vbQuestion, QStringLiteral("완납처리")) == vbYes;
  return true;
}

void dlgUpdateHarPay::SaySaved() {
  SayDone(txtUpdate(0)->text() + QStringLiteral("일에 납부한 할부금 내역을 "), QStringLiteral("납입내역"));
}

// One procedure call: the payment, its cash-book row and, when the last
// instalment pays the contract off, its status are written together or not
// at all.
bool dlgUpdateHarPay::WriteRecord() {
  const bool paidOff = paidOff_;
  const QVariant staff = gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant();
  // Both procedures take these five values in this order after a leading key. The insert leads
  // with the contract's key and ends with the paid-off flag and the staff number, 8 in all; the
  // change leads with the payment's key and ends with the staff number, 7 in all.
  const QVariantList fields = {TextOrNull(txtUpdate(0)->text()), CbPayType->currentIndex() + 1,
                               codepicker::Tag(txtUpdate(3)).trimmed().toLongLong(),
                               WholeWonValue(txtUpdate(1)->text()).value_or(0), TextOrNull(txtUpdate2->toPlainText())};
  if (pboolAdd)
    return DBExecute(QStringLiteral("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?"),
                     QVariantList{pHarCd.trimmed().toLongLong()} + fields +
                         QVariantList{paidOff ? QStringLiteral("1") : QStringLiteral("0"), staff});
  return DBExecute(QStringLiteral("EXEC sU_HarPay ?, ?, ?, ?, ?, ?, ?"),
                   QVariantList{record.key.toLongLong()} + fields + QVariantList{staff});
}

// Enter runs day, instalment, method (the picker), amount, memo; in the
// memo it starts a new line at the end.
bool dlgUpdateHarPay::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == MonthView) {
      MonthView_DateClick(MonthView->Value());
    } else if (watched == txtUpdate(0)) {
      CbPayType->setFocus();
    } else if (watched == CbPayType) {
      txtUpdate(3)->setFocus();
    } else if (watched == txtUpdate(3)) {
      // The focus goes on to the amount from within BtnSelect_Click once the picker closes.
      BtnSelect_Click(0);
    } else if (watched == txtUpdate(1)) {
      txtUpdate2->setFocus();
      SelectAllText(txtUpdate2);
    } else if (watched == txtUpdate2) {
      int ascii = kKeyEnter;
      EnterNewLine(ascii, txtUpdate2);
    } else {
      // Enter in another widget gets the base class's handling; the branches above have dealt with
      // the key and end in true, which stops it there.
      return Form::eventFilter(watched, e);
    }
    return true;
  }
  return Form::eventFilter(watched, e);
}
