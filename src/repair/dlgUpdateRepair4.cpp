/*
 * Registers or edits one trip of a vehicle to a site, a row of CarRepair4 tied to a row of Car.
 * SetCar fills in a vehicle for a new trip and Sp_GetCarRepair4 loads a stored trip with its
 * vehicle; both go through LoadCar to ShowCar. The vehicle's key travels in the Tag of PLRent(0),
 * where the check and the write read it. pboolAdd decides between insert and update, and an update
 * finds its row by record.key.
 */
#include "repair/dlgUpdateRepair4.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateRepair4);

using namespace vb;

namespace {

// The vehicle with its model and branch; a vehicle whose model is gone is
// still shown.
const QString kRepair4CarSql = QStringLiteral(
    "SELECT %1 C.CarID, C.CarNo, C.CarLongNo, C.CarColor, C.CarYear, M.CarSubNm, "
    "CASE WHEN C.AgentCd IS NULL THEN '' ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = C.AgentCd) END AS AgentNm "
    "FROM %2 LEFT JOIN CarCode M ON M.CarSubID = C.CarSubID WHERE %3 = ?");

}  // namespace

dlgUpdateRepair4::dlgUpdateRepair4() : EditorForm(QStringLiteral("dlgUpdateRepair4"), true) {
  SetCaption(QStringLiteral("현장출동 등록"));
  auto* root = new QVBoxLayout(this);
  auto* title = BoldLabel(QStringLiteral("현장출동 등록"));
  root->addWidget(title);
  root->addWidget(new QLabel(QStringLiteral("(현장출동은 보험가입기간을 기준으로 하여 카운팅을 합니다. )"), this));
  LblKey = NamedLabel(QStringLiteral("1. 차량정보"), QStringLiteral("LblKey"));
  root->addWidget(LblKey);
  auto* car = new QGridLayout;
  root->addLayout(car);
  static const char* const carLabels[] = {"차량번호", "차량모델", "연    식", "차대번호", "색    상", "영 업 소"};
  for (int i = 0; i < 6; ++i) {
    auto* p = new QLabel(this);
    // The index ties the box to its caption here and to a column in ShowCar, so carLabels and
    // columns must keep the same order. Two pairs share a row: index 3 lands in row 1, caption in
    // column 2 and box in column 3.
    p->setObjectName(forms::ControlName("PLRent", i));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setMinimumWidth(140);
    PLRent.Set(i, p);
    car->addWidget(new QLabel(QString::fromUtf8(carLabels[i]), this), i / 2, (i % 2) * 2);
    car->addWidget(p, i / 2, (i % 2) * 2 + 1);
  }

  root->addWidget(new QLabel(QStringLiteral("2. 출동내역"), this));
  for (int i = 0; i <= 2; ++i) {
    txtUpdate.Set(i, new QLineEdit(this));
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
  }
  txtRemark = new QPlainTextEdit(this);
  // The memo is no QLineEdit and cannot sit in the txtUpdate array, but it takes the name of index
  // 3 there.
  txtRemark->setObjectName(forms::ControlName("txtUpdate", 3));
  txtRemark->setFixedHeight(80);
  for (int i : {1, 2}) PLtxtBack.Set(i, FieldPanel(txtUpdate(i), this));
  PLtxtBack.Set(3, FieldPanel(txtRemark, this));
  for (int i : {1, 2, 3}) PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
  for (int i : {1, 2}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  InstallFocusTint(txtRemark, PLtxtBack(3));
  GreyField(txtUpdate(0));
  // The date is not typed: it comes from today's default, a stored record or the calendar.
  txtUpdate(0)->setReadOnly(true);
  txtUpdate(0)->setAlignment(Qt::AlignCenter);
  txtUpdate(1)->setAlignment(Qt::AlignCenter);
  BtnDtSelect.Set(1, new QPushButton(QStringLiteral("▼"), this));
  BtnDtCancel.Set(1, new QPushButton(QStringLiteral("×"), this));
  auto* move = new QGridLayout;
  root->addLayout(move);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(txtUpdate(0), 1);
  dateRow->addWidget(BtnDtSelect(1));
  dateRow->addWidget(BtnDtCancel(1));
  move->addWidget(new QLabel(QStringLiteral("출동일시"), this), 0, 0);
  move->addLayout(dateRow, 0, 1);
  move->addWidget(new QLabel(QStringLiteral("출동시간"), this), 0, 2);
  move->addWidget(PLtxtBack(1), 0, 3);
  move->addWidget(new QLabel(QStringLiteral("출동장소"), this), 1, 0);
  move->addWidget(PLtxtBack(2), 1, 1, 1, 3);
  move->addWidget(new QLabel(QStringLiteral("출동내용"), this), 2, 0);
  move->addWidget(PLtxtBack(3), 2, 1, 1, 3);

  MonthView = AddCalendarPanel();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  for (int i : {0, 1}) {
    BtnFunc(i)->setObjectName(forms::ControlName("BtnFunc", i));
    // Enter moves from field to field here and must not press a button in passing.
    BtnFunc(i)->setAutoDefault(false);
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);

  InstallNumericKeys(txtUpdate(1));
  // Masking waits for the fourth character, so 1230 becomes 12:30, which just fills the limit of
  // 5. While a record is loaded the stored text is left as it is.
  connect(txtUpdate(1), &QLineEdit::textChanged, this, [this] {
    if (gBusy != 0) return;
    if (txtUpdate(1)->text().trimmed().size() > 3) MaskDigitsInput(txtUpdate(1));
    LimitBytes(txtUpdate(1), 5);
  });
  InstallByteLimit(txtUpdate(2), 250);
  connect(txtRemark, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(txtRemark, 250);
  });
  SetInputMode(txtUpdate(2), InputMode::Korean);
  SetInputMode(txtRemark, InputMode::Korean);
  for (QWidget* w : {static_cast<QWidget*>(txtUpdate(0)), static_cast<QWidget*>(txtUpdate(1)),
                     static_cast<QWidget*>(txtUpdate(2)), static_cast<QWidget*>(txtRemark),
                     static_cast<QWidget*>(MonthView)})
    w->installEventFilter(this);
  connect(BtnDtSelect(1), &QPushButton::clicked, this, [this] { BtnDtSelect_Click(); });
  connect(BtnDtCancel(1), &QPushButton::clicked, this, [this] { BtnDtCancel_Click(); });
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  connect(MonthView, &QCalendarWidget::activated, this, [this](const QDate& d) { MonthView_DateClick(d); });
  resize(560, 440);
}

// Runs within Load, so LoadCar can put stored values over these defaults afterwards.
void dlgUpdateRepair4::Form_Load() {
  BusyGuard busy;
  MonthView->setSelectedDate(appclock::Today());
  txtUpdate(0)->setText(appclock::Today().toString(QStringLiteral("yyyy-MM-dd")));
}

// Needs an open connection. The where text is a column name written into the statement, so it must
// come from code, while key is bound. Returns false if the query fails or finds no row, and then
// the fields keep what they held.
bool dlgUpdateRepair4::ShowCar(const QString& where, const QVariant& key, bool withRecord) {
  // A dispatch is joined to its vehicle with INNER JOIN, so a trip whose Car row is gone counts as
  // not found; a missing model merely leaves its box empty.
  const QString sql = withRecord
                          ? kRepair4CarSql.arg(QStringLiteral("R.CarRpID, R.MoveDt, R.MoveTime, R.MoveArea, R.Remark,"),
                                               QStringLiteral("CarRepair4 R INNER JOIN Car C ON C.CarID = R.CarID"), where)
                          : kRepair4CarSql.arg(QString(), QStringLiteral("Car C"), where);
  if (!DBOpenRecordset(sql, {key})) return false;
  adodb::Recordset& rs = *gAdoRs;
  if (rs.Eof()) {
    DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
    return false;
  }
  auto v = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
  PLRent(0)->setProperty("Tag", v("CarID"));
  static const char* const columns[] = {"CarNo", "CarSubNm", "CarYear", "CarLongNo", "CarColor", "AgentNm"};
  for (int i = 0; i < 6; ++i) PLRent(i)->setText(v(columns[i]));
  // Without the record part the date, time, place and memo stay, so another vehicle can be set
  // after they were filled in.
  if (withRecord) {
    record.key = v("CarRpID");
    txtUpdate(0)->setText(v("MoveDt"));
    txtUpdate(1)->setText(v("MoveTime"));
    txtUpdate(2)->setText(v("MoveArea"));
    txtRemark->setPlainText(v("Remark"));
  }
  return true;
}

void dlgUpdateRepair4::SetCar(int nCarID) { LoadCar(QStringLiteral("C.CarID"), nCarID, false); }

void dlgUpdateRepair4::Sp_GetCarRepair4(int nRepair4Key) {
  LoadCar(QStringLiteral("R.CarRpID"), nRepair4Key, true);
}

// Load comes before the query, because Form_Load writes today's date and would otherwise cover the
// stored one. DBCloseAll stands outside the trapped block, so a failed connection or query reaches
// it too.
void dlgUpdateRepair4::LoadCar(const QString& where, int key, bool withRecord) {
  if (gBusy != 0) return;
  Load();
  BusyGuard busy(this);
  Trap([&] {
    if (DBOpenConnectionWithRetry()) ShowCar(where, key, withRecord);
  });
  DBCloseAll();
}

// The first fault ends the check. Place and memo are not checked and may stay empty.
bool dlgUpdateRepair4::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("출동일시"))) return false;
  if (PLRent(0)->property("Tag").toString().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("차량선택 : 출동 차량을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("차량선택"));
    return false;
  }
  return CheckTimeText(txtUpdate(1));
}

bool dlgUpdateRepair4::WriteRecord() {
  // These five values open the parameter lists of both statements, so their order must match the
  // first five columns of each.
  const QVariantList fields{PLRent(0)->property("Tag").toString().trimmed().toLongLong(),
                            TextOrNull(txtUpdate(0)->text()), TextOrNull(txtUpdate(1)->text()),
                            TextOrNull(txtUpdate(2)->text()), TextOrNull(txtRemark->toPlainText())};
  // The trip is booked on the user's branch, not the vehicle's; branch 0 is stored as NULL.
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO CarRepair4 (CarID, MoveDt, MoveTime, MoveArea, Remark, AgentCd, "
                                    "AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, getdate())"),
                     fields + QVariantList{gAgentCd == 0 ? QVariant() : QVariant(gAgentCd), gAdminCd});
  // AgentCd is left out, so an edit by a user of another branch does not move the trip. If the row
  // is gone, this fails instead of passing as a save.
  return DBExecuteChanged(QStringLiteral("UPDATE CarRepair4 SET CarID = ?, MoveDt = ?, MoveTime = ?, MoveArea = ?, "
                                         "Remark = ?, UpdateAdminCd = ?, EditDt = getdate() WHERE CarRpID = ?"),
                          fields + QVariantList{gAdminCd, record.key.trimmed().toLongLong()});
}

void dlgUpdateRepair4::SaySaved() {
  SayDone(QStringLiteral("해당 차량에 대한 현장출동 내역을 "), QStringLiteral("현장출동"));
}

void dlgUpdateRepair4::BtnDtSelect_Click() {
  // The Tag tells MonthView_DateClick which field the calendar was opened for; a pick without it
  // is dropped.
  PlMonthView->setProperty("Tag", QStringLiteral("1"));
  ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(0)->text().trimmed());
}

void dlgUpdateRepair4::BtnDtCancel_Click() {
  if (gBusy != 0) return;
  txtUpdate(0)->clear();
}

void dlgUpdateRepair4::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  PlMonthView->hide();
  if (PlMonthView->property("Tag").toString() != QLatin1String("1")) return;
  txtUpdate(0)->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
  txtUpdate(1)->setFocus();
}

void dlgUpdateRepair4::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView->setSelectedDate(appclock::Today());
    MonthView_DateClick(appclock::Today());
  } else {
    PlMonthView->hide();
  }
}

// Leads Enter through the form: the date opens the calendar, a day chosen there moves on to the
// time, then come place and memo, where Enter is handled as a new line. Returning true ends the
// key press here, so it has no second effect.
bool dlgUpdateRepair4::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == txtUpdate(0)) {
      BtnDtSelect_Click();
    } else if (watched == MonthView) {
      MonthView_DateClick(MonthView->selectedDate());
    } else if (watched == txtUpdate(1) || watched == txtUpdate(2)) {
      QWidget* next = watched == txtUpdate(1) ? static_cast<QWidget*>(txtUpdate(2)) : txtRemark;
      next->setFocus();
      if (next == txtUpdate(2)) SelectAllText(txtUpdate(2));
      else SelectAllText(txtRemark);
    } else if (watched == txtRemark) {
      int k = kKeyEnter;
      EnterNewLine(k, txtRemark);
    } else {
      return Form::eventFilter(watched, e);
    }
    return true;
  }
  return Form::eventFilter(watched, e);
}
