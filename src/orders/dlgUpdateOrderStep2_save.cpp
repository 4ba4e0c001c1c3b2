// The save command of the order form: its entry checks, the checks of the
// save, the status step, the duplicate and availability checks, the write
// and the refresh of the opener.
#include "orders/dlgUpdateOrderStep2.h"

#include <QSet>

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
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
#include <QPushButton>
#include <QSet>

using namespace vb;

namespace {

const QString kSettingsHint = QStringLiteral("※ 필수항목 해제는 [환경설정]-[프로그램 설정]에서 하실수가 있습니다.");

QString NoHyphens(const QString& t) { return QString(t).remove(u'-').trimmed(); }

// The unpaid amount shown on the form, as a number (0 when it shows none).
double Unpaid(const QLabel* plDelayAmt) {
  bool ok = false;
  double v = TagOf(plDelayAmt).trimmed().remove(u',').toDouble(&ok);
  if (ok) return v;
  v = plDelayAmt->text().trimmed().remove(u',').remove(QStringLiteral("원")).toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

// Step A: the checks that every command but close runs first.
bool dlgUpdateOrderStep2::EntryChecks() {
  if (fpSpreadRent->MaxRows() == 0) {
    MsgBox(QStringLiteral("렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"), vbCritical,
           QStringLiteral("렌탈접수"));
    return false;
  }
  if (pboolAdd) {
    const QString today = appclock::Today().toString(QStringLiteral("yyyyMMdd"));
    if (NoHyphens(txtSDt(0)->text()) < today &&
        MsgBox(QStringLiteral("과거일시 : 선택하신 대여 예정일이 현재일시보다 과거일시입니다. 그래도 계속 진행 하시겠습니까?"),
               vbYesNo + vbExclamation, QStringLiteral("과거 대여 예정일")) == vbNo) {
      txtSDt(0)->clear();
      txtSDt(0)->setFocus();
      return false;
    }
    if (txtEDt(0)->text().trimmed().size() == 10 && NoHyphens(txtEDt(0)->text()) < today &&
        MsgBox(QStringLiteral("과거일시 : 선택하신 반납 예정일이 현재일시보다 과거일시입니다. 그래도 계속 진행 하시겠습니까?"),
               vbYesNo + vbExclamation, QStringLiteral("과거 반납 예정일")) == vbNo) {
      txtEDt(0)->clear();
      txtEDt(0)->setFocus();
      return false;
    }
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && txtSDt(i)->text().trimmed() == txtEDt(i)->text().trimmed();
    if (same) {
      MsgBox(QStringLiteral("잘못된 대여기간입니다. 대여기간이 동일합니다. 다시 선택하여 주십시오!"), vbCritical,
             QStringLiteral("대여기간"));
      txtEDt(0)->setFocus();
      return false;
    }
  }
  if (IsCorlinLicensee() && CbApproveCd->currentIndex() <= 0) {
    MsgBox(QStringLiteral("승인자 : 해당 대여접수건에 대해서 승인자가 지정되지 않았습니다."), vbCritical,
           QStringLiteral("승인처리"));
    CbApproveCd->setFocus();
    return false;
  }
  return true;
}

// The right of the save: a reservation ("0") is the reservation module's,
// every later status the rental module's, as the two lists check them;
// insert for a new order, update for a stored one. It is checked before the
// save moves anything, on the status the save will settle on: a reservation
// with a dispatch time is saved dispatched.
bool dlgUpdateOrderStep2::NumberFormValid(QString* question, QString* title) const {
  return RegistrationNumberValid(txtUpdate(4)->text(), question, title);
}

bool dlgUpdateOrderStep2::CheckSaveRight() {
  const bool reservation =
      CbStatus->currentData().toString() == QLatin1String("0") && P_lINDt->text().trimmed().isEmpty();
  const QString module = reservation ? QStringLiteral("A0000") : QStringLiteral("A0001");
  return pboolAdd ? CheckRightInsert(module) : CheckRightUpdate(module);
}

void dlgUpdateOrderStep2::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateOrderStep2::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateOrderStep2::TellOpener() {
  link_.Tell(pFrm, [this] { emit saved(RentKeyTag()); });
}

void dlgUpdateOrderStep2::RefreshOpener() {
  TellOpener();
  pFrm.clear();
}

void dlgUpdateOrderStep2::SaveOrder() {
  if (gBusy) return;
  bool saved = false;
  const bool ok = Trap([&] { saved = RunSave(); });
  if (!ok) DBCloseAll();
  if (!saved) return;
  // Only a save that wrote the order refreshes the opener and hides the form;
  // a failed one leaves the input where it is.
  RefreshOpener();
  Hide();
}

// The checks and the write; true when the order was written and the form
// may close (not on the payment path, which stays).
bool dlgUpdateOrderStep2::RunSave() {
  if (!EntryChecks()) return false;
  if (!CheckSaveRight()) return false;
  // B1 to B6: required fields and the registration number.
  if (!CheckRequired(txtUpdate(0), QStringLiteral("계약일시"))) return false;
  if (!CheckRequired(txtUpdate(2), QStringLiteral("고객성명"))) return false;
  const bool manualNumbers = GetAutoOrderNo().trimmed() == QLatin1String("0");
  QString rentCd = lblOrderNo->text().trimmed();
  if (rentCd == QStringLiteral("자동생성")) rentCd.clear();
  if (manualNumbers && rentCd.isEmpty() &&
      MsgBox(QStringLiteral("필수항목 : 계약번호가 없습니다. 그래도 계속 진행하시겠습니까? ") + kCrlf + kCrlf +
                 QStringLiteral("※ 계약번호 자동부여는 [환경설정]-[프로그램 설정]에서 하실수가 있습니다."),
             vbYesNo + vbExclamation, QStringLiteral("계약번호")) == vbNo) {
    lblOrderNo->setFocus();
    return false;
  }
  const QString jumin = txtUpdate(4)->text().trimmed();
  if (GetStpType1().trimmed() == QLatin1String("1") && jumin.isEmpty()) {
    txtUpdate(4)->setFocus();
    MsgBox(QStringLiteral("필수항목 : 고객의 주민(사업)번호는 필수항목입니다. 반드시 입력하여 주십시오.") + kCrlf + kCrlf +
               kSettingsHint,
           vbCritical, QStringLiteral("필수항목"));
    return false;
  }
  if (GetStpType2().trimmed() == QLatin1String("1") && txtUpdate(6)->text().trimmed().isEmpty() &&
      txtUpdate(7)->text().trimmed().isEmpty()) {
    txtUpdate(6)->setFocus();
    MsgBox(QStringLiteral("필수항목 : 연락처가 없습니다. 전화번호 또는 휴대번호중 하나를 입력하여 주십시오.!") + kCrlf +
               kCrlf + kSettingsHint,
           vbCritical, QStringLiteral("필수항목"));
    return false;
  }
  if (GetStpType7().trimmed() == QLatin1String("1") && BCustNm->currentText().trimmed().isEmpty()) {
    BCustNm->setFocus();
    MsgBox(QStringLiteral("필수항목 : ") + GetGoodEtc3() + QStringLiteral("은 필수항목입니다. 반드시 입력하여 주십시오.") +
               kCrlf + kCrlf + kSettingsHint,
           vbCritical, QStringLiteral("필수항목"));
    return false;
  }
  if (!jumin.isEmpty()) {
    QString question, title;
    if (!NumberFormValid(&question, &title) && MsgBox(question, vbYesNo + vbExclamation, title) != vbYes) {
      txtUpdate(4)->setFocus();
      return false;
    }
  }
  // The period's forms, and a return after the start, new and stored orders
  // alike; then a line's fee or days of use that cannot be stored.
  if (!CheckPeriodFields()) return false;
  if (!CheckClaimFields()) return false;
  // A period moved since the lines were priced (typed, picked or extended,
  // with or without leaving its box) is priced anew before it is written.
  if (fpSpreadRent->MaxRows() > 0 && periodEdited_ && PeriodText() != pricedPeriod_) RepriceForPeriod();
  // B7 and B8: the status.
  if (!SettleStatus()) return false;

  // B9 to B13: the database checks. A check that cannot run stops the save.
  if (!DBOpenConnection() && !DBOpenConnection()) return false;
  const QString key = RentKeyTag().trimmed();
  if (manualNumbers && !rentCd.isEmpty()) {
    QString sql = QStringLiteral("SELECT RentKey FROM RentOrder WHERE REPLACE(RentCd, '-', '') = ?");
    QVariantList args{NoHyphens(rentCd)};
    if (!key.isEmpty()) {
      sql += QStringLiteral(" AND RentKey <> ?");
      args << key.toLongLong();
    }
    if (!DBOpenRecordset(sql, args)) return false;
    if (!gAdoRs->Eof()) {
      MsgBox(QStringLiteral("계약번호 중복!!! : 이미 등록된 계약번호입니다. 다시 확인하여 주십시오.!"), vbCritical,
             QStringLiteral("계약번호 중복"));
      DBCloseAll();
      lblOrderNo->setFocus();
      return false;
    }
  }
  if (TagOf(txtUpdate(2)).trimmed().isEmpty() && !jumin.isEmpty()) {
    if (!DBOpenRecordset(QStringLiteral("SELECT CustCd FROM Customer WHERE REPLACE(JuminNo, '-', '') = ?"),
                         {NoHyphens(jumin)}))
      return false;
    if (!gAdoRs->Eof()) {
      MsgBox(QStringLiteral("중복등록 : 이미 등록된 주민등록(사업자)번호 입니다. [고객찾기]에서 해당 고객을 검색하신후 "
                            "선택하여 주십시오.!"),
             vbCritical, QStringLiteral("기 등록된 고객"));
      DBCloseAll();
      return false;
    }
  }
  if (!CheckAvailability()) return false;

  // B14 to B16: the write (customer, order and lines in one transaction; it
  // repeats the availability check under the goods' locks).
  const bool wasNew = pboolAdd;
  // Whether the order was approved before this save: an approval is told
  // once, and an approved order still gets its dispatch notice.
  bool approvedBefore = false;
  if (!wasNew && IsCorlinLicensee() && !key.isEmpty()) {
    if (!DBOpenRecordset(QStringLiteral("SELECT ApproveDt FROM RentOrder WHERE RentKey = ?"), {key.toLongLong()}))
      return false;
    approvedBefore = !gAdoRs->Eof() && !gAdoRs->Text(0).trimmed().isEmpty();
  }
  if (!SaveOrderHeader()) {
    DBCloseAll();
    return false;
  }
  if (!SavingForPayment)
    MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(2)->text() + QStringLiteral("님의 대여건을 ") +
               (wasNew ? QStringLiteral("접수") : QStringLiteral("수정")) + QStringLiteral(" 하였습니다."),
           vbInformation, QStringLiteral("대여 ") + (wasNew ? QStringLiteral("접수") : QStringLiteral("수정")) +
                              QStringLiteral("완료"));
  if (!wasNew && IsCorlinLicensee()) TrapSilently([&] { SendNotices(approvedBefore); });
  pboolAdd = false;
  DBCloseAll();
  return !SavingForPayment;
}

// The client variant's notices after an existing order was written: the
// first case that applies, on the save's open connection.
void dlgUpdateOrderStep2::SendNotices(bool approvedBefore) {
  auto merge = [&](QString text, const QString& name, bool toBranch, const QString& goods) {
    text.replace(QStringLiteral("[받는사람]"), name);
    text.replace(QStringLiteral("[예약자]"), name);
    if (!toBranch) text.replace(QStringLiteral("[계약번호]"), lblOrderNo->text());
    if (toBranch) text.replace(QStringLiteral("[보내는사람]"), GetCompanyNm());
    if (toBranch) text.replace(QStringLiteral("[상품명칭]"), goods);
    if (!txtSDt(0)->text().trimmed().isEmpty()) text.replace(QStringLiteral("[대여예정일]"), txtSDt(0)->text());
    if (!txtEDt(0)->text().trimmed().isEmpty()) text.replace(QStringLiteral("[반납예정일]"), txtEDt(0)->text());
    return text;
  };
  const QString customer = txtUpdate(2)->text();
  if (!PlApproveDt->text().trimmed().isEmpty() && !approvedBefore && mOldRStatus == QLatin1String("0")) {
    orders::SendNotice({txtUpdate(7)->text(), customer, merge(GetSMSMsg7(), customer, false, QString()),
                        QStringLiteral("7")});
    return;
  }
  if (!P_lINDt->text().trimmed().isEmpty() && mOldRStatus == QLatin1String("0")) {
    orders::SendNotice({txtUpdate(7)->text(), customer, merge(GetSMSMsg4(), customer, false, QString()),
                        QStringLiteral("4")});
    return;
  }
  if (Pl_OUTDt->text().trimmed().isEmpty() || mOldRStatus != QLatin1String("1")) return;
  QStringList served;
  // The branch that approves each line, by its code; all read at once.
  const auto codeOf = [&](int i) { return lineApprovals_.value(GetCellText(fpSpreadRent, 1, i)).first.toLongLong(); };
  QList<qint64> codes;
  for (int i = 1; i <= fpSpreadRent->MaxRows(); ++i)
    if (codeOf(i) != 0) codes << codeOf(i);
  const QHash<qint64, orders::Branch> branches = orders::ReadBranches(codes);
  for (int i = 1; i <= fpSpreadRent->MaxRows(); ++i) {
    const qint64 code = codeOf(i);
    if (code == 0) continue;
    const orders::Branch read = branches.value(code);
    const QString phone = read.phone;
    const QString branch = read.name;
    if (phone.isEmpty() || served.contains(phone)) continue;
    orders::SendNotice({phone, branch, merge(GetSMSMsg8(), branch, true, GetCellText(fpSpreadRent, 2, i)),
                        QStringLiteral("8")});
    served << phone;
  }
}

// B7 and B8: the automatic status step and the checks of the chosen status.
bool dlgUpdateOrderStep2::SettleStatus() {
  const bool dispatched = !P_lINDt->text().trimmed().isEmpty();
  const bool returned = !Pl_OUTDt->text().trimmed().isEmpty();
  if (CbStatus->currentData().toInt() != 3) {
    if (CbStatus->currentIndex() == 0 && dispatched) CbStatus->setCurrentIndex(1);
    else if (CbStatus->currentIndex() == 1 && returned && mOldRStatus != QLatin1String("3")) CbStatus->setCurrentIndex(2);
  }
  const int position = CbStatus->currentIndex();
  const bool fiveEntries = CbStatus->count() == 5;
  if (position == 1 && !dispatched) {
    MsgBox(QStringLiteral("출고중 : 출고일시가 없습니다.! 출고일시를 선택하여 주십시오.!"), vbCritical,
           QStringLiteral("출고처리"));
    BtnSelect(0)->setFocus();
    return false;
  }
  if (fiveEntries && position == 2) {
    if (!returned) {
      MsgBox(QStringLiteral("반납중 : 반납일시가 없습니다.! 반납일시를 선택하여 주십시오.!"), vbCritical,
             QStringLiteral("반납처리"));
      BtnSelect(1)->setFocus();
      return false;
    }
    // Only a positive unpaid amount keeps an order from completing; an
    // overpaid one completes.
    const double unpaid = Unpaid(PlDelayAmt);
    if (unpaid > 0) {
      MsgBox(QStringLiteral("반납처리 : 미수금이 있습니다.!") + QStringLiteral("   ※ 미수금액 : ") +
                 PlDelayAmt->text().trimmed() + kCrlf + kCrlf +
                 QStringLiteral("미수금이 있을시 완료처리 되지 않습니다. 반납중 상태로 저장 됩니다."),
             vbCritical, QStringLiteral("반납처리"));
    } else if (MsgBox(QStringLiteral("대여완료 : ") + txtUpdate(2)->text() +
                          QStringLiteral("님에 대한 렌탈건을 대여완료로 진행 하시겠습니까?") + QString(20, u' ') + kCrlf +
                          kCrlf + kCrlf + QStringLiteral("※ 대여완료 처리 : [예]를 선택하여 주십시오.! 완료처리가 됩니다.") +
                          kCrlf + QStringLiteral("※ 반납중으로 처리 : [아니오]를 선택하시면 반납중으로 저장이 됩니다."),
                      vbYesNo + vbQuestion, QStringLiteral("대여완료")) == vbYes) {
      CbStatus->setCurrentIndex(3);
    }
  } else if (fiveEntries && position == 3) {
    const double unpaid = Unpaid(PlDelayAmt);
    if (unpaid > 0) {
      MsgBox(QStringLiteral("대여완료 : 미수금이 있습니다. !    ※ 미수금이 ") + PlDelayAmt->text().trimmed() +
                 QStringLiteral("원이 있습니다. ") + kCrlf + kCrlf +
                 QStringLiteral("미수금이 있을시 완료처리 되지 않습니다. 반납중 상태로 저장 됩니다."),
             vbCritical, QStringLiteral("대여완료"));
      CbStatus->setCurrentIndex(2);
    }
  }
  // An order that books its goods needs its whole period.
  const QString status = CbStatus->currentData().toString();
  if (status == QLatin1String("0") || status == QLatin1String("1")) {
    for (int i = 0; i < 6; ++i) {
      QLineEdit* box = i < 3 ? txtSDt(i) : txtEDt(i - 3);
      if (box->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."), vbCritical, QStringLiteral("대여기간"));
        box->setFocus();
        return false;
      }
    }
  }
  return true;
}

// C: each line against the other bookings, before anything is written, so
// that a clash names its item. Only reserved and dispatched orders book
// their goods; the write repeats the check under the goods' locks.
bool dlgUpdateOrderStep2::CheckAvailability() {
  const QString status = CbStatus->currentData().toString();
  if (status != QLatin1String("0") && status != QLatin1String("1")) return true;
  const QString key = RentKeyTag().trimmed();
  const int rows = fpSpreadRent->MaxRows();
  // Every line's item in one call; the first line whose item is taken is named.
  const QList<qint64> goods = orders::GridGoodsKeys(fpSpreadRent);
  if (goods.isEmpty()) return true;
  QSet<qint64> free;
  if (!orders::LookUpFreeGoods(goods, txtSDt(0)->text().trimmed(),
                               txtSDt(1)->text().trimmed() + txtSDt(2)->text().trimmed(), txtEDt(0)->text().trimmed(),
                               txtEDt(1)->text().trimmed() + txtEDt(2)->text().trimmed(),
                               key.isEmpty() ? QVariant() : QVariant(key.toLongLong()), free))
    return false;
  for (int j = 1; j <= rows; ++j) {
    const QString good = GetCellText(fpSpreadRent, 1, j);
    if (good.isEmpty() || free.contains(good.toLongLong())) continue;
    DBCloseAll();
    MsgBox(orders::ClashMessage(GetCellText(fpSpreadRent, 2, j), GetCellText(fpSpreadRent, 3, j)), vbCritical,
           orders::kClashTitle);
    return false;
  }
  return true;
}
