/*
 * Edits the delivery details of one RentOrder row. The constructor builds the fields with their
 * defaults, Sp_GetSend fills them from a row and keeps its key in record, and Save writes them
 * back by that key, tells the opener and closes. The courier is held apart from what its box
 * shows: the code is the box's tag, the name is courierName_, and typed text merely searches the
 * picker. The date box is read-only and is filled from the floating calendar. While gBusy is set,
 * the buttons for saving, closing and picking a courier do nothing, and text set by code is not
 * cut to length.
 */
#include "rental_lists/dlgUpdateSend.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateSend);

using namespace vb;

namespace {
// BtnSelect_Click hands this same key to the picker, and the pick finds its way back here by it;
// the two must stay equal.
const QString kPickerKey = QStringLiteral("dlgUpdateSend_03");
const QString kUpdateSendGrey = QStringLiteral("#F7F7F7");
const QString kUpdateSendWhite = QStringLiteral("#FFFFFF");
const QString kFocus = QStringLiteral("#FFE0C0");  // &H00C0E0FF

// The constant exists to run the registration at program start. It must stay below kPickerKey,
// since constants of one source file are initialised from top to bottom.
const bool kUpdateSendPickerRows = [] {
  codepicker::RegisterTarget(kPickerKey, [](const codepicker::PickedCode& code) {
    // A pick that arrives when no dialog exists is dropped.
    if (auto* f = forms::Existing<dlgUpdateSend>()) f->SetCourier(code.key, code.name);
  });
  return true;
}();

void SetBackColour(QWidget* w, const QString& colour) {
  // The colour is kept as a property as well, so that eventFilter can compare it without reading
  // the style sheet back.
  w->setProperty("BackColor", colour);
  w->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
}
QString BackColourOf(const QWidget* w) { return w->property("BackColor").toString(); }

QString Day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

dlgUpdateSend::dlgUpdateSend() : Form(QStringLiteral("dlgUpdateSend")) {
  SetCaption(QStringLiteral("발송확인"));
  // Enter is routed field by field in eventFilter instead.
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("발송확인"), this));
  lblCustNm = new QLabel(QStringLiteral("(배송정보를 기재하여 주십시오.)"), this);
  lblCustNm->setObjectName(QStringLiteral("lblCustNm"));
  root->addWidget(lblCustNm);
  LblKey = new QLabel(QStringLiteral("1. 발송정보"), this);
  LblKey->setObjectName(QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  auto* grid = new QGridLayout;
  root->addLayout(grid);
  auto label = [this](int index, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("LblTitle(%1)").arg(index));
    LblTitle.Set(index, l);
    return l;
  };
  auto line = [this](int index) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("txtUpdate(%1)").arg(index));
    txtUpdate.Set(index, e);
    return e;
  };
  // A typed field sits on a frame panel coloured with it on focus.
  auto framed = [this](int index, QWidget* field) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("PLtxtBack(%1)").arg(index));
    auto* l = new QHBoxLayout(frame);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(field);
    PLtxtBack.Set(index, frame);
    SetBackColour(field, kUpdateSendWhite);
    SetBackColour(frame, kUpdateSendWhite);
    return frame;
  };

  grid->addWidget(label(0, QStringLiteral("발송일시(*)")), 0, 0);
  auto* dateRow = new QHBoxLayout;
  // line() creates a new box at each call, so it is called once per index and the box is reached
  // through txtUpdate afterwards.
  line(0)->setReadOnly(true);
  txtUpdate(0)->setAlignment(Qt::AlignCenter);
  SetBackColour(txtUpdate(0), kUpdateSendGrey);
  BtnDtSelect.Set(0, new QPushButton(QStringLiteral("..."), this));
  dateRow->addWidget(txtUpdate(0));
  dateRow->addWidget(BtnDtSelect(0));
  grid->addLayout(dateRow, 0, 1);

  grid->addWidget(label(11, QStringLiteral("발송여부")), 1, 0);
  CbPayType = new QComboBox(this);
  CbPayType->setObjectName(QStringLiteral("CbPayType"));
  grid->addWidget(CbPayType, 1, 1);

  grid->addWidget(label(21, QStringLiteral("택배회사")), 2, 0);
  auto* courierRow = new QHBoxLayout;
  // Grey like the date box, but open to typing, because its text serves as the picker's search.
  SetBackColour(line(3), kUpdateSendGrey);
  BtnSelect.Set(0, new QPushButton(QStringLiteral("선택"), this));
  BtnSelect.Set(1, new QPushButton(QStringLiteral("삭제"), this));
  courierRow->addWidget(txtUpdate(3));
  courierRow->addWidget(BtnSelect(0));
  courierRow->addWidget(BtnSelect(1));
  grid->addLayout(courierRow, 2, 1);

  grid->addWidget(label(1, QStringLiteral("운 송 장")), 3, 0);
  grid->addWidget(framed(1, line(1)), 3, 1);
  grid->addWidget(label(3, QStringLiteral("사용자정의")), 4, 0);
  grid->addWidget(framed(4, line(4)), 4, 1);
  grid->addWidget(label(4, QStringLiteral("사용자정의")), 5, 0);
  grid->addWidget(framed(5, line(5)), 5, 1);
  grid->addWidget(label(2, QStringLiteral("메모사항")), 6, 0);
  txtMemo = new QPlainTextEdit(this);
  // The memo bears the name of index 2 but is not in the txtUpdate array; code that needs it must
  // go through txtMemo.
  txtMemo->setObjectName(QStringLiteral("txtUpdate(2)"));
  grid->addWidget(framed(2, txtMemo), 6, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  buttons->addWidget(BtnFunc(0));
  buttons->addWidget(BtnFunc(1));
  root->addLayout(buttons);

  // The panel is in no layout, so it floats over the fields; BtnDtSelect_Click sizes and places it
  // each time it opens.
  PlMonthView = new QFrame(this);
  PlMonthView->setObjectName(QStringLiteral("PlMonthView"));
  PlMonthView->setFrameShape(QFrame::Box);
  auto* cal = new QVBoxLayout(PlMonthView);
  // The member has the same name as its class, so the class needs the leading colons.
  MonthView = new ::MonthView(PlMonthView);
  MonthView->show();  // shown and hidden with its panel
  cal->addWidget(MonthView);
  auto* calButtons = new QHBoxLayout;
  btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
  btnMonthView.Set(1, new QPushButton(QStringLiteral("닫기"), PlMonthView));
  calButtons->addWidget(btnMonthView(0));
  calButtons->addWidget(btnMonthView(1));
  cal->addLayout(calButtons);
  PlMonthView->hide();

  for (int i : {0, 1}) {
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    connect(BtnSelect(i), &QPushButton::clicked, this, [this, i] { BtnSelect_Click(i); });
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
  }
  connect(BtnDtSelect(0), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(0); });
  connect(MonthView, &::MonthView::DateClick, this, &dlgUpdateSend::MonthView_DateClick);
  // Pairs of field index and greatest length in bytes, not characters. Index 0 is absent because
  // that box is read-only.
  const QList<QPair<int, int>> limits{{1, 30}, {3, 50}, {4, 80}, {5, 80}};
  for (const auto& [index, bytes] : limits) {
    QLineEdit* box = txtUpdate(index);
    // The init capture copies the limit under its own name, because a structured binding cannot be
    // captured directly before C++20.
    connect(box, &QLineEdit::textChanged, this, [box, bytes = bytes] {
      if (gBusy == 0) LimitBytes(box, bytes);
    });
  }
  connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] {
    // Sp_GetSend sets the text with gBusy raised, so a stored memo is shown uncut; the limit
    // applies once the user edits it.
    if (gBusy == 0) LimitBytes(txtMemo, 255);
  });
  // What is typed into the courier field only searches the picker. Leaving
  // it for the pick button keeps the text for that button to read; the pick
  // puts the held courier back afterwards.
  connect(txtUpdate(3), &QLineEdit::editingFinished, this, [this] {
    if (QApplication::focusWidget() != BtnSelect(0)) ShowHeldCourier();
  });
  // A field missing from this list would lose its Enter step, and a typed field its focus colour
  // as well.
  for (QObject* o : {static_cast<QObject*>(txtUpdate(0)), static_cast<QObject*>(txtUpdate(1)),
                     static_cast<QObject*>(txtUpdate(3)), static_cast<QObject*>(txtUpdate(4)),
                     static_cast<QObject*>(txtUpdate(5)), static_cast<QObject*>(txtMemo),
                     static_cast<QObject*>(CbPayType), static_cast<QObject*>(MonthView)})
    o->installEventFilter(this);

  // The defaults of a new dialog.
  BusyGuard busy;
  TrapSilently([this] {
    // The item data, 1 or 2, is what Save writes to SendStatus; the index, 0 or 1, is used for
    // display alone.
    CbPayType->addItem(QStringLiteral("미발송"), 1);
    CbPayType->addItem(QStringLiteral("발송완료"), 2);
    CbPayType->setCurrentIndex(1);
    // heldDate_ is the day the calendar opens on.
    heldDate_ = Day(appclock::Today());
    txtUpdate(0)->setText(heldDate_);
    // The titles of the courier, the waybill and the two free fields come from the settings and
    // replace the texts given above.
    LblTitle(21)->setText(GetGoodEtc5());
    LblTitle(1)->setText(GetGoodEtc6());
    LblTitle(3)->setText(GetGoodEtc7());
    LblTitle(4)->setText(GetGoodEtc8());
  });
}

// Fills the fields from the order's row. When the database does not open or the row does not
// exist, the fields and record.key stay as they were.
void dlgUpdateSend::Sp_GetSend(int RentKey) {
  if (gBusy != 0) return;
  // Setting the texts below fires textChanged; with gBusy raised, the length limits leave the
  // loaded values alone.
  BusyGuard busy;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    if (DBOpenRecordset(
            QStringLiteral("SELECT P.RentKey, P.SendDt, P.SendStatus, P.SendCoprCd, P.SendNo, P.Remark, P.UseRemark1, "
                           "P.UseRemark2, CASE WHEN P.SendCoprCd IS NULL THEN '' ELSE (SELECT Value1 FROM BasicCode "
                           "WHERE BasicCd = P.SendCoprCd) END AS SendCoprNm FROM RentOrder P WHERE P.RentKey = ?"),
            {qint64(RentKey)}) &&
        !gAdoRs->Eof()) {
      // A null column turns into an empty text here, so the tests below need no separate null
      // case.
      auto text = [](const char* column) { return gAdoRs->Value(QString::fromLatin1(column)).toString().trimmed(); };
      record.key = text("RentKey");
      const QString sent = text("SendDt");
      // An order without a send date shows today, and saving then stores that day.
      txtUpdate(0)->setText(sent.isEmpty() ? Day(appclock::Today()) : sent);
      txtUpdate(1)->setText(text("SendNo"));
      txtMemo->setPlainText(text("Remark"));
      // An order without a courier gives an empty code, which clears the tag, the name and the
      // box.
      SetCourier(text("SendCoprCd"), text("SendCoprNm"));
      txtUpdate(4)->setText(text("UseRemark1"));
      txtUpdate(5)->setText(text("UseRemark2"));
      // Only "2" is sent; "0", "1" and any other state show as not sent.
      CbPayType->setCurrentIndex(text("SendStatus") == QLatin1String("2") ? 1 : 0);
    }
    DBCloseAll();
  });
}

// The one place where the tag, the held name and the shown text change together. A blank code
// drops the name too, so a name is not shown without a code to save: code " 12 " is held as "12",
// while an empty code with a name leaves the box empty.
void dlgUpdateSend::SetCourier(const QString& code, const QString& name) {
  codepicker::SetTag(txtUpdate(3), code.trimmed());
  courierName_ = code.trimmed().isEmpty() ? QString() : name;
  txtUpdate(3)->setText(courierName_);
}

void dlgUpdateSend::ShowHeldCourier() {
  // The comparison leaves the cursor and selection alone when the text is already right, since
  // setText would reset both.
  if (txtUpdate(3)->text() != courierName_) txtUpdate(3)->setText(courierName_);
}

void dlgUpdateSend::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) Save();
  else Unload();
}

// One statement; a key that updates no row (no order loaded, or the order
// deleted meanwhile) is a failure, and nothing says it was done.
void dlgUpdateSend::Save() {
  // Search text that led to no pick is dropped first, so the box agrees with the code about to be
  // written.
  ShowHeldCourier();
  bool written = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    // The code comes from the tag; the text in the box is not saved.
    const QString code = codepicker::Tag(txtUpdate(3)).trimmed();
    // The values must follow the order of the question marks. A blank courier code and a gAdminCd
    // of 0 are written as null, and the last value is the key from record, where an empty key
    // becomes 0.
    written = DBExecuteChanged(
        QStringLiteral("UPDATE RentOrder SET SendDt = ?, SendStatus = ?, SendCoprCd = ?, SendNo = ?, Remark = ?, "
                       "UseRemark1 = ?, UseRemark2 = ?, UpdateAdminCd = ?, EditDt = getdate() WHERE RentKey = ?"),
        {TextOrNull(txtUpdate(0)->text()), CbPayType->currentData().toString(),
         code.isEmpty() ? QVariant() : QVariant(code.toLongLong()), TextOrNull(txtUpdate(1)->text()),
         TextOrNull(txtMemo->toPlainText()), TextOrNull(txtUpdate(4)->text()), TextOrNull(txtUpdate(5)->text()),
         gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant(),
         QVariant(record.key.trimmed().toLongLong())});
    SetMousePointer(vbDefault);
  });
  // Stands outside the first trap, so the connection is closed even when the update has failed.
  TrapSilently([] { DBCloseAll(); });
  // After a failure the dialog stays open with what was entered.
  if (!written) return;
  // The opener is told before the message waits for an answer and before the dialog unloads.
  link_.Tell(pFrm, [this] { emit saved(record.key); });
  MsgBox(QStringLiteral("배송처리 : 정상적으로 배송처리를 완료 하였습니다."), vbOKOnly + vbInformation,
         QStringLiteral("배송처리"));
  Unload();
}

void dlgUpdateSend::BtnSelect_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    // An empty code clears the held courier, and Save then writes null for it.
    SetCourier(QString(), QString());
    return;
  }
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("21"));
    picker.nFrmNm = kPickerKey;
    // The text is handed over before the picker opens, because the box may lose focus then and
    // fall back to the held name.
    picker.TxtSerch->setText(txtUpdate(3)->text());
    picker.ShowModal();
  });
  // After a pick this shows the new courier, which SetCourier has already stored; after a
  // cancelled search it brings the previous name back.
  ShowHeldCourier();
  txtUpdate(1)->setFocus();
}

void dlgUpdateSend::BtnDtSelect_Click(int) {
  // A second press of the button closes the calendar without changing the date.
  if (!PlMonthView->isHidden()) {
    PlMonthView->hide();
    return;
  }
  // The tag names the field the chosen day goes to; WriteDate acts on "0" alone.
  PlMonthView->setProperty("Tag", QStringLiteral("0"));
  const QDate held = QDate::fromString(heldDate_, QStringLiteral("yyyy-MM-dd"));
  if (held.isValid()) MonthView->SetValue(held);
  PlMonthView->adjustSize();
  // The panel is a child of the form, so the lower left corner of the date box is converted to the
  // form's coordinates.
  PlMonthView->move(txtUpdate(0)->mapTo(this, QPoint(0, txtUpdate(0)->height())));
  PlMonthView->show();
  PlMonthView->raise();
  MonthView->setFocus();
}

// Updates heldDate_ and the box together, so that the calendar next opens on the chosen day, then
// moves on to the status field.
void dlgUpdateSend::WriteDate(const QDate& date) {
  if (PlMonthView->property("Tag").toString() == QLatin1String("0")) {
    heldDate_ = Day(date);
    txtUpdate(0)->setText(heldDate_);
    CbPayType->setFocus();
  }
}

void dlgUpdateSend::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  WriteDate(date);
  PlMonthView->hide();
}

void dlgUpdateSend::btnMonthView_Click(int index) {
  if (index == 0) {
    // Today is taken at once, without a further click on the calendar; the other button just
    // closes the panel.
    MonthView->SetValue(appclock::Today());
    WriteDate(appclock::Today());
  }
  PlMonthView->hide();
}

bool dlgUpdateSend::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

// Does two jobs: it colours a typed field and its frame as the focus comes and goes, and it gives
// Enter its meaning in each field. Focus events are passed on after colouring, whereas a handled
// Enter ends here.
bool dlgUpdateSend::eventFilter(QObject* watched, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(watched);
  const bool typed = w && (w == txtUpdate(1) || w == txtUpdate(4) || w == txtUpdate(5) || w == txtMemo);
  // The colour test keeps the style sheet from being set again when the field already has its
  // focus colour.
  if (typed && e->type() == QEvent::FocusIn && BackColourOf(w) == kUpdateSendWhite) {
    // The memo maps to 2, the other fields to their own index, as framed() registered them.
    const int index = w == txtMemo ? 2 : (w == txtUpdate(1) ? 1 : (w == txtUpdate(4) ? 4 : 5));
    SetBackColour(w, kFocus);
    SetBackColour(PLtxtBack(index), kFocus);
  } else if (typed && e->type() == QEvent::FocusOut && BackColourOf(w) != kUpdateSendWhite) {
    const int index = w == txtMemo ? 2 : (w == txtUpdate(1) ? 1 : (w == txtUpdate(4) ? 4 : 5));
    SetBackColour(w, kUpdateSendWhite);
    SetBackColour(PLtxtBack(index), kUpdateSendWhite);
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool enter = (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier;
    // Enter walks from the date to the status, the courier, the waybill, the two free fields and
    // the memo. At the courier it opens the picker, and BtnSelect_Click itself moves on to the
    // waybill. Because the key is consumed, the courier box does not emit editingFinished for it,
    // which would wipe the search text before the picker reads it.
    if (enter) {
      auto next = [](QLineEdit* box) {
        box->setFocus();
        box->selectAll();
      };
      if (w == txtUpdate(0)) CbPayType->setFocus();
      else if (w == CbPayType) {
        // While gBusy is set, Enter is still swallowed but the focus stays.
        if (gBusy == 0) txtUpdate(3)->setFocus();
      } else if (w == txtUpdate(3)) BtnSelect_Click(0);
      else if (w == txtUpdate(1)) next(txtUpdate(4));
      else if (w == txtUpdate(4)) next(txtUpdate(5));
      else if (w == txtUpdate(5)) {
        txtMemo->setFocus();
        txtMemo->selectAll();
      } else if (w == txtMemo) {
        // EnterNewLine takes the key code from a variable; 13 is the code of Enter.
        int keyAscii = 13;
        EnterNewLine(keyAscii, txtMemo);
      } else if (w == MonthView) {
        // Enter on the calendar counts as a click on its current day.
        if (gBusy == 0) MonthView_DateClick(MonthView->Value());
      } else {
        return Form::eventFilter(watched, e);
      }
      // Reporting the key as handled keeps the field from acting on it too, for instance the memo
      // from adding a line break of its own.
      return true;
    }
  }
  return Form::eventFilter(watched, e);
}
