// The client firm's reservation: its save through orders::WriteOrder, the
// approval of its lines and the messages to the approving branches and the
// customer.
#include "orders/dlgUpdateOrderCorlin.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/OrderNotices.h"
#include "orders/OrderDialogKit.h"
#include "orders/OrderWrite.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

using namespace vb;

namespace {

// Grid column of the approver's branch code. An empty cell means the head office holds the item,
// which both OrderValues and SendApprovalRequests rely on.
constexpr int kCorlinSaveApproverCol = 8;

// Goes through appclock, so a clock fixed by a test also governs the dates that the save stamps.
QString CorlinSaveToday() { return appclock::Today().toString(QStringLiteral("yyyy-MM-dd")); }

// A new reservation's date before today: the user may go on.
bool CorlinAcceptPast(QLineEdit* box, const QString& what, const QString& title) {
  // Without the dashes both sides are eight digits, so comparing them as text orders them as
  // dates: 2030-03-09 becomes 20300309, which is below 20300310, and the question comes up.
  const QString day = QString(box->text()).remove(u'-').trimmed();
  if (day >= appclock::Today().toString(QStringLiteral("yyyyMMdd"))) return true;
  if (MsgBox(QStringLiteral("과거일시 : 선택하신 ") + what +
                 QStringLiteral("이 현재일시보다 과거일시입니다. 그래도 계속 진행 하시겠습니까?"),
             vbYesNo + vbExclamation, title) == vbYes)
    return true;
  // A refusal empties the box and puts the cursor there for a new date; the false then ends the
  // save.
  box->clear();
  box->setFocus();
  return false;
}

}  // namespace

void dlgUpdateOrderCorlin::BtnFunc_Click(int index) {
  // A click during a running save is dropped here, since Save holds the busy flag. Without it a
  // second press could write a second order.
  if (gBusy) return;
  switch (index) {
    case 0: Save(); break;
    case 1: Unload(); break;
    case 2:
      // The date has to be in the panel before Save, because OrderValues takes it from there. It
      // reaches undated lines of the user's own branch and leaves lines already dated as they are.
      PlApproveDt->setText(CorlinSaveToday());
      Save();
      break;
    default: break;
  }
}

void dlgUpdateOrderCorlin::BtnSMS_Click(int index) {
  if (gBusy) return;
  Trap([&] {
    if (index == 0) {
      // The name box carries the customer's code in its Tag, beside the name it shows.
      SendSMSOne(TagOf(txtUpdate(0)), txtUpdate(0)->text(), txtUpdate(4)->text());
    } else if (index == 1) {
      // The null grid and the zero row numbers go with a message to one addressee, whose name and
      // mail address follow.
      CallScreenService(QStringLiteral("ModMessaging"), "SendEMailGrid",
                        {QVariant::fromValue<QObject*>(nullptr), 0, 0, txtUpdate(0)->text(), txtUpdate(8)->text(),
                         QStringList(20)});
    }
  });
}

bool dlgUpdateOrderCorlin::CheckBeforeSave() {
  // The checks run from here in order and the first failure ends the save with its own message, so
  // a user sees one fault at a time.
  if (fpSpreadRent->MaxRows() == 0) {
    MsgBox(QStringLiteral("렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"), vbCritical,
           QStringLiteral("렌탈접수"));
    return false;
  }
  // An edit skips these questions, since a stored order may well have begun before today.
  if (pboolAdd) {
    if (!CorlinAcceptPast(txtSDt(0), QStringLiteral("대여 예정일"), QStringLiteral("과거 대여 예정일"))) return false;
    // An end date that is not yet ten characters long is left to the period check below.
    if (txtEDt(0)->text().trimmed().size() == 10 &&
        !CorlinAcceptPast(txtEDt(0), QStringLiteral("반납 예정일"), QStringLiteral("과거 반납 예정일")))
      return false;
  }
  // Every save, edits too, needs the whole period with its end after its start.
  orders::PeriodRules rules;
  rules.requireAll = true;
  rules.reservationTexts = true;
  if (!orders::CheckPeriodBoxes(Period(), true, rules)) return false;
  if (!CheckRequired(txtUpdate(0), QStringLiteral("고객성명"))) return false;
  // With this setting at "1" a telephone or a mobile number is required; either one of them is
  // enough.
  if (GetStpType2() == QLatin1String("1") && txtUpdate(3)->text().trimmed().isEmpty() &&
      txtUpdate(4)->text().trimmed().isEmpty()) {
    txtUpdate(3)->setFocus();
    MsgBox(QStringLiteral("필수항목 : 연락처가 없습니다. 전화번호 또는 휴대번호중 하나를 입력하여 주십시오.!") + kCrlf +
               kCrlf + QStringLiteral("※ 필수항목 해제는 [환경설정]-[프로그램 설정]에서 하실수가 있습니다."),
           vbCritical, QStringLiteral("필수항목"));
    return false;
  }
  return true;
}

// A line is approved once it has a date. The head office's lines are
// approved at the save; a branch's lines by a user of that branch with a
// date in the approval panel. The order is approved while all its lines are.
orders::OrderWrite dlgUpdateOrderCorlin::OrderValues(QHash<int, QString>& stamps) const {
  orders::OrderWrite w;
  w.isNew = pboolAdd;
  w.corlin = IsCorlinLicensee();
  const int status = CbStatus->currentData().toInt();
  const QString today = CorlinSaveToday();
  const QString panel = PlApproveDt->text().trimmed();
  // Empty for a head-office user, who therefore matches no branch's line below.
  const QString own = gAgentCd != 0 ? QString::number(gAgentCd) : QString();
  int approved = 0;
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) {
    QString date = GetCellText(fpSpreadRent, 3, r);
    const QString code = GetCellText(fpSpreadRent, kCorlinSaveApproverCol, r);
    // Status 3 is a finished order, whose undated lines stay undated. Otherwise, for a user of
    // branch 7 with a panel date, a line without a code gets today, a line of 7 gets the panel's
    // date, and a line of 8 stays open.
    if (date.isEmpty() && status != 3) {
      if (code.isEmpty()) date = today;
      else if (!own.isEmpty() && code == own && !panel.isEmpty()) date = panel;
      // The new dates are only collected here. WriteForm puts them into the grid once the write
      // has succeeded, so a failed save leaves the grid as it was.
      if (!date.isEmpty()) stamps.insert(r, date);
    }
    if (!date.isEmpty()) ++approved;
    orders::OrderLine line;
    line.GoodCd = TextOrNull(GetCellText(fpSpreadRent, 1, r));
    line.GoodNm = GetCellText(fpSpreadRent, 2, r);
    line.RBarCode = TextOrNull(GetCellText(fpSpreadRent, 6, r));
    // The cell holds display text with thousands separators, such as "1,235", hence ReadWon.
    line.GoodVat = ReadWon(GetCellText(fpSpreadRent, 5, r));
    line.ApproveAgentCd = code.isEmpty() ? QVariant() : QVariant(code.toLongLong());
    line.LineApproveDt = TextOrNull(date);
    w.lines << line;
  }
  // CheckBeforeSave has already refused an empty grid, so an order without lines cannot pass as
  // approved through 0 == 0.
  const bool allApproved = approved == fpSpreadRent->MaxRows();
  QString approveDt;
  // A finished order keeps its date. An approved one keeps its first approval date or takes today.
  // With two of three lines dated the text stays empty, and the order loses the approval date it
  // had.
  if (status == 3) approveDt = storedApproveDt_;
  else if (allApproved) approveDt = storedApproveDt_.isEmpty() ? today : storedApproveDt_;

  orders::OrderCustomer& c = w.customer;
  // Null when no stored customer stands behind the typed name. WriteForm puts the code returned by
  // the write into the Tag.
  c.CustCd = TextOrNull(TagOf(txtUpdate(0)));
  // A combo box without a selection has index -1, which is stored as 0.
  c.CustType = QString::number(qMax(0, CbCustType->currentIndex()));
  c.CustNm = TextOrNull(txtUpdate(0)->text());
  c.CorpNm = TextOrNull(txtUpdate(1)->text());
  c.RePreNm = TextOrNull(txtUpdate(2)->text());
  c.TelNo = TextOrNull(txtUpdate(3)->text());
  c.HPhoneNo = TextOrNull(txtUpdate(4)->text());
  c.Zipcode = TextOrNull(txtUpdate(5)->text());
  c.Address1 = TextOrNull(txtUpdate(6)->text());
  c.Address2 = TextOrNull(txtUpdate(7)->text());
  c.MailAddr = TextOrNull(txtUpdate(8)->text());
  // Index 2 is VAT included; the other two modes are both kept as "1" on the customer, while the
  // order's own RTaxType below keeps the exact index.
  c.TaxType = CbTax->currentIndex() == 2 ? QStringLiteral("2") : QStringLiteral("1");
  c.AdminCd = gAdminCd;
  // The form has no level: a chosen customer keeps theirs.
  c.KeepLevel = true;

  orders::OrderHeader& h = w.header;
  h.RentKey = TextOrNull(RentKeyTag());
  h.RStatus = QString::number(status);
  h.RType = QStringLiteral("0");
  h.OrderDt = pboolAdd || storedOrderDt_.isEmpty() ? today : storedOrderDt_;
  Period().WriteTo(h);
  h.RentDateNm = TextOrNull(PlOrderDate->text());
  h.RentAmt = 1;
  h.RentToTalAmt = 1;
  h.RTaxType = QString::number(qMax(0, CbTax->currentIndex()));
  h.UseRemark1 = TextOrNull(txtUpdate(9)->text());
  h.UseRemark2 = TextOrNull(txtUpdate10->toPlainText());
  h.Remark = TextOrNull(txtUpdate50->toPlainText());
  h.ApproveDt = TextOrNull(approveDt);
  h.RAgentCd = gAgentCd != 0 ? QVariant(gAgentCd) : QVariant();
  h.AdminCd = gAdminCd;
  return w;
}

// The busy flag holds from the first check to the last message; the
// opener's refresh runs after it, since the list's search waits while busy.
bool dlgUpdateOrderCorlin::Save() {
  bool saved = false;
  {
    BusyGuard busy(this);
    saved = WriteForm();
  }
  // After a refused or failed save the form stays open and still knows its opener, so the user can
  // correct it and save again.
  if (!saved) return false;
  RefreshOpener();
  Hide();
  return true;
}

bool dlgUpdateOrderCorlin::WriteForm() {
  if (!CheckBeforeSave()) return false;
  // Filled by OrderValues through its reference parameter, and declared out here because it is
  // needed after the write.
  QHash<int, QString> stamps;
  orders::OrderWrite w;
  orders::WriteResult result;
  const bool ran = Trap([&] {
    w = OrderValues(stamps);
    // A failed connection attempt is repeated once.
    if (!DBOpenConnection()) DBOpenConnection();
    result = orders::WriteOrder(w);
  });
  if (!ran) return false;
  if (!result.ok) {
    // OrderValues adds one line per grid row, so a clash line of 3 is row 3 and its goods can be
    // named. A clash outside the rows shows the write's own text, and 0 means an ordinary database
    // error.
    if (result.clashLine > 0 && result.clashLine <= fpSpreadRent->MaxRows())
      MsgBox(orders::ClashMessage(GetCellText(fpSpreadRent, 2, result.clashLine),
                                  GetCellText(fpSpreadRent, 3, result.clashLine)),
             vbCritical, orders::kClashTitle);
    else if (result.clashLine != 0)
      MsgBox(result.error, vbCritical, orders::kClashTitle);
    else
      DBErrorMessage(result.errorNumber, result.error);
    TrapSilently([] { DBCloseAll(); });
    return false;
  }
  for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) fpSpreadRent->SetText(3, it.key(), it.value());
  // RefreshOpener sends this key with the signal, so it has to be set before Save gets there.
  record.key = QString::number(result.rentKey);
  if (result.custCd > 0) SetTagOf(txtUpdate(0), QString::number(result.custCd));
  // Both dates are taken over from what was written, so another save from this form would keep
  // them.
  storedApproveDt_ = w.header.ApproveDt.toString();
  storedOrderDt_ = w.header.OrderDt.toString();
  const bool wasNew = pboolAdd;
  const QString what = wasNew ? QStringLiteral("접수") : QStringLiteral("수정");
  MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(2)->text() + QStringLiteral("님의 대여건을 ") + what +
             QStringLiteral(" 하였습니다."),
         vbInformation, QStringLiteral("대여 ") + what + QStringLiteral("완료"));
  // The requests follow the finished write, and their errors are swallowed: a message that cannot
  // be sent must not make a stored order look unsaved.
  if (wasNew && w.corlin) TrapSilently([this] { SendApprovalRequests(); });
  TrapSilently([] { DBCloseAll(); });
  return true;
}

// One request to each approving branch's phone, on a new reservation, with
// the goods of the branch's first line.
void dlgUpdateOrderCorlin::SendApprovalRequests() {
  // Phone numbers already written to. Branches are told apart by phone here, not by code.
  QStringList served;
  const QString templateText = GetSMSMsg3();
  const QString company = GetCompanyNm();
  // Every approving branch read at once.
  QList<qint64> codes;
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r)
    if (const QString code = GetCellText(fpSpreadRent, kCorlinSaveApproverCol, r); !code.isEmpty())
      codes << code.toLongLong();
  // With head-office goods alone there is nobody to ask, and no branch is read.
  if (codes.isEmpty()) return;
  if (!DBOpenConnection()) DBOpenConnection();
  const QHash<qint64, orders::Branch> branches = orders::ReadBranches(codes);
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) {
    const QString code = GetCellText(fpSpreadRent, kCorlinSaveApproverCol, r);
    if (code.isEmpty()) continue;
    const auto branch = branches.constFind(code.toLongLong());
    // A code that the branch table no longer holds is passed over.
    if (branch == branches.constEnd()) continue;
    const QString name = branch->name;
    const QString phone = branch->phone;
    // Lines of branches 7, 7, 8 and 9, where 8 and 9 share a phone, give two messages: one for the
    // first line of 7 and one for the line of 8.
    if (phone.isEmpty() || served.contains(phone)) continue;
    QString text = templateText;
    text.replace(QStringLiteral("[받는사람]"), name);
    text.replace(QStringLiteral("[예약자]"), name);
    text.replace(QStringLiteral("[보내는사람]"), company);
    text.replace(QStringLiteral("[상품명칭]"), GetCellText(fpSpreadRent, 2, r));
    if (!txtSDt(0)->text().trimmed().isEmpty()) text.replace(QStringLiteral("[대여예정일]"), txtSDt(0)->text());
    if (!txtEDt(0)->text().trimmed().isEmpty()) text.replace(QStringLiteral("[반납예정일]"), txtEDt(0)->text());
    orders::SendNotice({phone, name, text, QStringLiteral("3")});
    served << phone;
  }
}

void dlgUpdateOrderCorlin::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateOrderCorlin::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateOrderCorlin::RefreshOpener() {
  // Tell needs the opener's name, so it is cleared afterwards. An error in the opener's refresh is
  // swallowed, as the order is already stored.
  TrapSilently([this] { link_.Tell(pFrm, [this] { emit saved(RentKeyTag()); }); });
  pFrm.clear();
}
