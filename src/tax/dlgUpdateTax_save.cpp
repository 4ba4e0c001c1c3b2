// The save of the tax invoice editor and its other buttons.
#include "tax/dlgUpdateTax.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "customers/dlgSerchCustom.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "tax/TaxAmounts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

namespace {

const QVariant kTaxNoKey = QVariant(QMetaType::fromType<qint64>());

QString TaxCode(const QRadioButton* first) { return first->isChecked() ? QStringLiteral("0") : QStringLiteral("1"); }

}  // namespace

// --- the save ---------------------------------------------------------------------------

void dlgUpdateTax::BtnTax_Click() {
  // A second press (F2, Enter on the claim option) while a save runs is no second invoice.
  if (gBusy != 0 || saving_) return;
  SaveInvoice();
}

// The save; true when the invoice was written and the editor closed.
bool dlgUpdateTax::SaveInvoice() {
  if (!CheckBeforeSave()) return false;
  SetTaxCalcu();
  if (!CheckLineRange()) return false;
  saving_ = true;
  qint64 key = 0;
  TaxSaveStep step = TaxSaveStep::Failed;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    step = WriteInvoice(key);
    DBCloseAll();
  });
  saving_ = false;
  SetMousePointer(vbDefault);
  if (step == TaxSaveStep::Duplicate) {
    RefuseTakenNumbers();
    return false;
  }
  // A refused or failed write was reported and keeps the editor open with the input.
  if (step != TaxSaveStep::Saved) return false;
  const QString word = record.key.isEmpty() ? QStringLiteral("등록") : QStringLiteral("수정");
  record.key = QString::number(key);
  MsgBox(QStringLiteral("정상적으로 ") + IssueDate() + QStringLiteral("일자의 세금계산서를 정상적으로 ") + word +
             QStringLiteral("하였습니다."),
         vbInformation, QStringLiteral("세금계산서 ") + word);
  link_.Tell(pFrm, [&] { emit saved(record.key); });
  Unload();
  return true;
}

// The required fields and the lines, before anything is written.
bool dlgUpdateTax::CheckBeforeSave() {
  auto refuse = [](const QString& text, const QString& title, QWidget* focus) {
    MsgBox(text, vbCritical, title);
    if (focus && focus->isVisibleTo(focus->window())) focus->setFocus();
    return false;
  };
  if (LblInputTax(0)->text().trimmed().isEmpty())
    return refuse(QStringLiteral("공급자가 없습니다. 공급자를 선택 또는 기재를 하여 주십시오."), QStringLiteral("공급자"),
                  BtnItemSelect(0));
  if (LblOutPutTax(0)->text().trimmed().isEmpty())
    return refuse(QStringLiteral("공급 받는자가 없습니다. 공급 받는자를 선택 또는 기재를 하여 주십시오."),
                  QStringLiteral("공급 받는자"), BtnItemSelect(1));
  for (int i = 0; i < 8; ++i)
    if (TxtTaxIndex(i)->text().trimmed().isEmpty())
      return refuse(QStringLiteral("책번호 및 일련번호가 없습니다. 확인하여 주십시오."),
                    QStringLiteral("책번호 및 일련번호"), TxtTaxIndex(0));
  // The invoice list shows the book and serial numbers as whole numbers.
  for (int i = 0; i < 8; ++i)
    if (DigitsOnly(TxtTaxIndex(i)->text().trimmed()) != TxtTaxIndex(i)->text().trimmed())
      return refuse(QStringLiteral("책번호 및 일련번호는 숫자로만 입력하여 주십시오."), QStringLiteral("책번호 및 일련번호"),
                    TxtTaxIndex(i));
  if (TxtTax1(0)->text().trimmed().isEmpty())
    return refuse(QStringLiteral("세금계산서를 발행할 내역이 없습니다. 확인하여 주십시오."), QStringLiteral("발행내역"),
                  TxtTax1(0));
  // A line's shown month-day must be the date it holds: a day typed other
  // than as four digits, or changed after, has no date to store.
  for (int i = 0; i < 4; ++i) {
    QLineEdit* day = TxtTax1(7 * i);
    const QString text = day->text().trimmed();
    if (text.isEmpty()) continue;
    QString held = TagOf(day).trimmed();
    if (held.size() == 8) held.prepend(QStringLiteral("20"));
    const bool valid = QDate::fromString(held, QStringLiteral("yyyy-MM-dd")).isValid() && held.right(5) == text;
    if (!valid)
      return refuse(QString::number(i + 1) +
                        QStringLiteral("번째 줄의 월일이 올바르지 않습니다. 월일을 4자리 숫자로 입력하여 주십시오. (예: 0315)"),
                    QStringLiteral("발행내역"), day);
  }
  return true;
}

// The stored line columns hold 32-bit values: a line beyond them is refused
// by its number before anything is written.
bool dlgUpdateTax::CheckLineRange() {
  for (int i = 0; i < 4; ++i) {
    if (TxtTax1(7 * i)->text().trimmed().isEmpty()) continue;
    for (int k = 3; k <= 6; ++k) {
      const qint64 v = tax::ReadWhole(TxtTax1(7 * i + k)->text());
      if (v <= tax::kLineLimit && v >= -tax::kLineLimit) continue;
      MsgBox(QString::number(i + 1) +
                 QStringLiteral("번째 줄의 금액이 너무 큽니다. 한 줄의 수량과 금액은 2,147,483,647을 넘을 수 없습니다."),
             vbCritical, QStringLiteral("발행내역"));
      TxtTax1(7 * i + k)->setFocus();
      return false;
    }
  }
  return true;
}

// The number test, the header, the lines and the order's invoice number in
// one transaction: any failure leaves nothing of this save.
dlgUpdateTax::TaxSaveStep dlgUpdateTax::WriteInvoice(qint64& key) {
  DBTransaction trans;
  if (!DBOpenRecordset(QStringLiteral("SELECT LockId FROM TaxNoLock WHERE LockId = 1") + DBDialect().ForUpdate()))
    return TaxSaveStep::Failed;
  bool taken = false;
  if (!NumbersTaken(taken)) return TaxSaveStep::Failed;
  if (taken) return TaxSaveStep::Duplicate;
  key = SaveTaxMst();
  if (key == 0) return TaxSaveStep::Failed;
  if (!DBExecute(QStringLiteral("DELETE FROM TaxSub WHERE TaxCd = ?"), {key})) return TaxSaveStep::Failed;
  int place = 1;
  for (int i = 0; i < 4; ++i) {
    if (TxtTax1(7 * i)->text().trimmed().isEmpty()) continue;
    qint64 v[4];
    for (int k = 0; k < 4; ++k) v[k] = tax::ReadWhole(TxtTax1(7 * i + 3 + k)->text());
    if (!SaveTaxSub(key, place, TagOf(TxtTax1(7 * i)).trimmed(), TxtTax1(7 * i + 1)->text(), QString(),
                    TxtTax1(7 * i + 2)->text(), v[0], v[1], v[2], v[3]))
      return TaxSaveStep::Failed;
    ++place;
  }
  // The sources carry one invoice each: the procedures refuse inside this
  // transaction, under the number lock, what another invoice holds.
  for (int i = 0; i < 4; ++i) {
    if ((linePayments_[i] == 0 && lineTrades_[i] == 0) || TxtTax1(7 * i)->text().trimmed().isEmpty()) continue;
    if (!DBExecute(QStringLiteral("EXEC sU_TaxLineSource ?, ?, ?, ?"),
                   {key, i + 1, linePayments_[i], lineTrades_[i]}))
      return TaxSaveStep::Failed;
  }
  if (!DBExecute(QStringLiteral("EXEC sU_TaxOrder ?, ?"), {key, pFrm.trimmed().toLongLong()}))
    return TaxSaveStep::Failed;
  trans.Commit();
  return TaxSaveStep::Saved;
}

// Whether another invoice of the issue month holds the book number and
// serial; an edit is tested too, against every invoice but its own. False
// after a reported failure.
bool dlgUpdateTax::NumbersTaken(bool& taken) {
  QString book, serial;
  for (int i = 0; i < 2; ++i) book += TxtTaxIndex(i)->text().trimmed();
  for (int i = 2; i < 8; ++i) serial += TxtTaxIndex(i)->text().trimmed();
  const QVariant own = pboolAdd ? QVariant(qint64(-1)) : QVariant(record.key.toLongLong());
  if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM TaxMst WHERE BookNo = ? AND IndexNo = ? "
                                      "AND substr(TMakeDt, 1, 7) = ? AND TaxCd <> ?"),
                       {book, serial, IssueDate().left(7), own}))
    return false;
  taken = gAdoRs->Int("Cnt") > 0;
  return true;
}

void dlgUpdateTax::RefuseTakenNumbers() {
  MsgBox(QStringLiteral("이미 등록된 책번호 또는 일련번호가 있습니다. 확인하여 주십시오.!"), vbCritical,
         QStringLiteral("세금계산서"));
}

// The header from the fields: an insert for a new invoice, an update of the
// loaded one; its key, 0 after a reported failure.
qint64 dlgUpdateTax::SaveTaxMst() {
  BusyGuard busy(this);
  QVariantList own, other;
  for (int i = 0; i < 6; ++i) {
    own << TextOrNull(OwnBlock(i)->text());
    other << TextOrNull(OtherBlock(i)->text());
  }
  const QVariant partyKey = KeyOrNull(TagOf(BtnItemSelect(OtherButton())));
  const bool partner = TagOf(lblCustCorp) == QLatin1String("CORP");
  QString book;
  for (int i = 0; i < 2; ++i) book += TxtTaxIndex(i)->text().trimmed();
  QString serial;
  for (int i = 2; i < 8; ++i) serial += TxtTaxIndex(i)->text().trimmed();
  QVariantList args{taxKind_ == QLatin1String("IN") ? QStringLiteral("0") : QStringLiteral("1"),
                    OwnBlock(0)->text(), partner ? partyKey : kTaxNoKey, partner ? kTaxNoKey : partyKey};
  args << own << other;
  args << TextOrNull(LblStaff->text()) << TextOrNull(LblEmail->text()) << TextOrNull(LblTelNo->text())
       << (TxtTaxIndex(0)->text().trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(book))
       << serial << IssueDate() << TaxCode(Option2(0)) << TaxCode(OptTaxType(0)) << TaxCode(Option1(0))
       << tax::ReadWhole(TagOf(LblTaxAmt(1))) << tax::ReadWhole(TagOf(LblTaxVatAmt(1)))
       << tax::ReadWhole(LblTaxTotalAmt->text());
  for (int i = 1; i <= 4; ++i) args << tax::ReadWhole(TxtTax(i)->text());
  args << TextOrNull(TagOf(TxtETaxNo)) << KeyOrNull(qint64(gAgentCd));
  const QString columns = QStringLiteral(
      "TMakeType, OwnRegNo, CorpCd, CustCd, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, Self_Address, Self_UpTae, "
      "Self_JongMok, Tar_OwnRegNo, Tar_CorpNm, Tar_RePreNm, Tar_Address, Tar_UpTae, Tar_JongMok, Tar_StraffNm, "
      "Tar_Email, Tar_HTelNo, BookNo, IndexNo, TMakeDt, TVatType, TPutType, TTaxType, PutAmt, PutVatAmt, PutTAmt, "
      "CashAmt1, CashAmt2, CashAmt3, CashAmt4, ETaxNo, AgentCd");
  if (pboolAdd) {
    args << qint64(gAdminCd) << TextOrNull(TxtTax(0)->text());
    if (!DBExecute(QStringLiteral("INSERT INTO TaxMst (") + columns + QStringLiteral(", AdminCd, Remark, RegDt) VALUES (") +
                       QStringLiteral("?, ").repeated(36) + QStringLiteral("getdate())"),
                   args))
      return 0;
    return DBLastIdentity();
  }
  const qint64 key = record.key.toLongLong();
  QString sets;
  // An edit never forgets a number issued meanwhile elsewhere.
  for (const QString& c : columns.split(QStringLiteral(", ")))
    sets += c == QLatin1String("ETaxNo") ? QStringLiteral("ETaxNo = COALESCE(?, ETaxNo), ") : c + QStringLiteral(" = ?, ");
  args << qint64(gAdminCd) << TextOrNull(TxtTax(0)->text()) << key;
  if (!DBExecuteChanged(QStringLiteral("UPDATE TaxMst SET ") + sets +
                            QStringLiteral("UpdateAdminCd = ?, Remark = ?, UpdateDt = getdate() WHERE TaxCd = ?"),
                        args,
                        QStringLiteral("세금계산서 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.")))
    return 0;
  return key;
}

// One line of the invoice; false after a reported failure.
bool dlgUpdateTax::SaveTaxSub(qint64 key, int sortIndex, const QString& date, const QString& item,
                              const QString& stand, const QString& unit, qint64 count, qint64 unitPrice, qint64 supply,
                              qint64 vat) {
  BusyGuard busy(this);
  const QString day = date.trimmed().size() == 8 ? QStringLiteral("20") + date.trimmed() : date.trimmed();
  return DBExecute(QStringLiteral("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TStand, TUnit, TCnt, "
                                  "TDAmt, TPAmt, TVAmt, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "getdate())"),
                   {key, sortIndex, day, TextOrNull(item), TextOrNull(stand), TextOrNull(unit), count, unitPrice,
                    supply, vat, qint64(gAdminCd)});
}

// Volume, "권-", number, "호-" and the serial, as the stored book number and
// serial read back (the order keeps this text; its delete compares it).
QString dlgUpdateTax::InvoiceNumber() const {
  QString book, serial;
  for (int i = 0; i < 2; ++i) book += TxtTaxIndex(i)->text().trimmed();
  for (int i = 2; i < 8; ++i) serial += TxtTaxIndex(i)->text().trimmed();
  return book.left(4) + QStringLiteral("권-") + (book.size() > 4 ? book.right(4) : QString()) + QStringLiteral("호-") +
         serial;
}

// --- the other buttons ------------------------------------------------------------------

void dlgUpdateTax::BtnFuncPrint_Click() {
  if (!CheckRightPrint(QStringLiteral("D0001"))) return;
  const QString key = record.key;
  if (key.isEmpty()) return;
  DataLoading->show();
  DataLoading->repaint();
  CallScreenService(QStringLiteral("ModDocuments"), "PrintTaxInvoice", {key});
  DataLoading->hide();
}

// Start over: the other party, the remark, the payments and the lines go;
// the own firm, the numbers, the date and the options stay.
void dlgUpdateTax::BtnFonts_Click() {
  if (gBusy != 0) return;
  for (int i = 0; i < 6; ++i) {
    OtherBlock(i)->clear();
    SetTagOf(OtherBlock(i), QString());
  }
  for (int i = 0; i <= 4; ++i) TxtTax(i)->clear();
  SetTagOf(BtnItemSelect(OtherButton()), QString());
  for (int i = 0; i <= 11; ++i) LblTaxAmt(i)->clear();
  for (int i = 1; i <= 10; ++i) LblTaxVatAmt(i)->clear();
  for (int line = 1; line <= 4; ++line) ClearLine(line);
  LblTaxTotalAmt->clear();
  LblTelNo->clear();
  LblStaff->clear();
  LblEmail->clear();
}

void dlgUpdateTax::BtnCancel_Click() {
  if (gBusy != 0) return;
  Unload();
}

void dlgUpdateTax::BtnItemSelect_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0 || index == 1) {
    Trap([] {
      auto& search = forms::Get<dlgSerchCustom>();
      search.nType = QStringLiteral("TAX");
      search.ShowModal();
    });
    DTPMakeDt->setFocus();
    return;
  }
  if (index < 2 || index > 5) return;
  const bool sale = taxKind_ != QLatin1String("IN");
  if (TagOf(BtnItemSelect(sale ? 1 : 0)).trimmed().isEmpty()) {
    MsgBox(sale ? QStringLiteral("공급자받는자가 선택되지 않았습니다. 선택하여 주십시오.")
                : QStringLiteral("공급자가 선택되지 않았습니다. 선택하여 주십시오."),
           vbCritical, sale ? QStringLiteral("공급자받는자 선택") : QStringLiteral("공급자 선택"));
    BtnItemSelect(sale ? 1 : 0)->setFocus();
    return;
  }
  Trap([&] {
    // A trade partner buying has no rental payments: its trades are the source.
    if (sale && TagOf(lblCustCorp) == QLatin1String("CORP") && forms::HasFactory(QStringLiteral("dlgSerchTradeList"))) {
      Form* trades = forms::GetByName(QStringLiteral("dlgSerchTradeList"));
      trades->Tag = QStringLiteral("TAX") + QString::number(index - 1);
      forms::SetControlTag(trades, QStringLiteral("TxtSerch"), TagOf(BtnItemSelect(1)).trimmed());
      trades->ShowModal();
      return;
    }
    Form* picker = forms::GetByName(QStringLiteral("dlgUpdateTaxTarget"));
    if (!picker) return;
    forms::SetMember(picker, "pType", sale ? 0 : 1);
    // A buyer without a firm name narrows the payments by its customer key.
    if (sale) forms::SetMember(picker, "pCustCd", TagOf(BtnItemSelect(1)).trimmed().toLongLong());
    picker->Tag = QStringLiteral("TAX") + QString::number(index - 1);
    forms::SetControlText(picker, QStringLiteral("TxtSerch"), (sale ? LblOutPutTax(1) : LblInputTax(1))->text().trimmed());
    picker->ShowModal();
  });
  TxtTax1((index - 2) * 7)->setFocus();
}

void dlgUpdateTax::BtnSelectCancel_Click(int index) {
  if (gBusy != 0 || index < 2 || index > 5) return;
  ClearLine(index - 1);
}

dlgUpdateTax* dlgUpdateTax::LineTarget(const QString& tag, int& line) {
  const QString t = tag.trimmed();
  line = t.startsWith(QLatin1String("TAX")) ? t.right(1).toInt() : 0;
  auto* editor = forms::Existing<dlgUpdateTax>();
  if (line < 1 || line > 4 || !editor || !editor->IsLoaded()) return nullptr;
  return editor;
}

void dlgUpdateTax::ClearLine(int line) {
  if (line < 1 || line > 4) return;
  for (int k = 0; k < 7; ++k) {
    TxtTax1((line - 1) * 7 + k)->clear();
    SetTagOf(TxtTax1((line - 1) * 7 + k), QString());
  }
  linePayments_[line - 1] = 0;
  lineTrades_[line - 1] = 0;
  lineGiven_[line - 1] = false;
}

void dlgUpdateTax::SetLinePayment(int line, qint64 orderPayId) {
  if (line >= 1 && line <= 4) linePayments_[line - 1] = orderPayId;
}

void dlgUpdateTax::SetLineTrade(int line, qint64 tradeCd) {
  if (line >= 1 && line <= 4) lineTrades_[line - 1] = tradeCd;
}
