// Loading a stored invoice into the editor and preparing a new one.
#include "tax/dlgUpdateTax.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MsgBox.h"
#include "tax/TaxAmounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

namespace {

// Reported when the header query returns no row for the key; the editor is then not shown.
const QString kTaxInvoiceGone =
    QStringLiteral("세금계산서 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

// A stored amount with thousands separators, "0" for none.
QString TaxStoredAmount(const adodb::Recordset& rs, const char* column) {
  return Won(rs.Text(QLatin1String(column)).trimmed().toLongLong(), WonZero::Shown);
}

}  // namespace

// Fills the editor from the header row, then the lines through LoadLines, and shows it modally.
// The flag loaded turns true after both reads succeed, so a failure at any step returns without
// opening a half-filled editor.
void dlgUpdateTax::Sp_GetTax(qint64 key) {
  if (gBusy != 0) return;
  Load();
  bool loaded = false;
  {
    // The guard's block ends before ShowModal: the editor's commands return at once while gBusy is
    // not 0, so a guard still held would leave the open editor unresponsive.
    BusyGuard busy(this);
    Trap([&] {
      if (!DBOpenConnectionWithRetry()) return;
      if (!DBOpenRecordset(QStringLiteral("EXEC sGet_TaxMst ?"), {key})) return;
      adodb::Recordset& rs = *gAdoRs;
      if (rs.Eof()) {
        DBCloseAll();
        DBErrorMessage(3021, kTaxInvoiceGone);
        return;
      }
      auto t = [&rs](const char* c) { return rs.Text(QLatin1String(c)).trimmed(); };
      // A later edit updates the row with this key, and NumbersTaken leaves the same key out of
      // its duplicate test.
      record.key = QString::number(key);
      // SaveTaxMst writes "0" for a purchase and "1" for a sale; here a value other than "0" loads
      // as a sale.
      const bool purchase = t("TMakeType") == QLatin1String("0");
      ShowKind(purchase ? QStringLiteral("IN") : QStringLiteral("OUT"), QStringLiteral("세금계산서 수정"));
      BtnItemSelect(0)->setVisible(purchase);
      BtnItemSelect(1)->setVisible(!purchase);
      // The first ten characters drop a time part; an unreadable date leaves the picker as it was.
      if (const QDate made = QDate::fromString(t("TMakeDt").left(10), QStringLiteral("yyyy-MM-dd")); made.isValid())
        DTPMakeDt->SetDate(made);
      // A code other than "1" keeps the first choice of its pair.
      Option1(t("TTaxType") == QLatin1String("1") ? 1 : 0)->setChecked(true);
      Option2(t("TVatType") == QLatin1String("1") ? 1 : 0)->setChecked(true);
      OptTaxType(t("TPutType") == QLatin1String("1") ? 1 : 0)->setChecked(true);
      // SaveTaxMst joins two boxes into the book number and six into the serial, and this splits
      // them again: "20240003" gives "2024" and "0003". A serial shorter than six leaves its last
      // boxes empty, which CheckBeforeSave refuses.
      const QString book = t("BookNo"), serial = t("IndexNo");
      TxtTaxIndex(0)->setText(book.left(4));
      TxtTaxIndex(1)->setText(book.size() > 4 ? book.right(4) : QString());
      for (int k = 0; k < 6; ++k) TxtTaxIndex(k + 2)->setText(serial.mid(k, 1));
      TxtTax(0)->setText(t("Remark"));
      for (int i = 1; i <= 4; ++i) TxtTax(i)->setText(TaxStoredAmount(rs, qPrintable(QStringLiteral("CashAmt%1").arg(i))));
      if (!rs.IsNull(QStringLiteral("ETaxNo"))) {
        TxtETaxNo->setText(QStringLiteral("문서번호 : ") + t("ETaxNo"));
        // The tag holds the bare number, without the label shown in the box, because the save and
        // the check against a second issue read the tag.
        SetTagOf(TxtETaxNo, t("ETaxNo"));
      }
      const qint64 supply = t("PutAmt").toLongLong(), vat = t("PutVatAmt").toLongLong();
      FillDigits(supply, vat);
      // The save and the e-tax document take the supply and VAT totals from these tags. For the
      // grand total the save reads the text and the e-tax document the tag, so both are set.
      SetTagOf(LblTaxAmt(1), TaxStoredAmount(rs, "PutAmt"));
      SetTagOf(LblTaxVatAmt(1), TaxStoredAmount(rs, "PutVatAmt"));
      SetTagOf(LblTaxTotalAmt, TaxStoredAmount(rs, "PutTAmt"));
      LblTaxTotalAmt->setText(TaxStoredAmount(rs, "PutTAmt"));
      LblTaxAmt(0)->setText(QString::number(tax::BlankCount(supply, 11)));
      QPushButton* party = BtnItemSelect(OtherButton());
      // The button's tag holds the other party's key and lblCustCorp says which kind it is;
      // SaveTaxMst needs the pair to choose between CorpCd and CustCd.
      if (t("CorpCd").isEmpty()) {
        SetTagOf(party, t("CustCd"));
        SetTagOf(lblCustCorp, QStringLiteral("CUST"));
      } else {
        SetTagOf(lblCustCorp, QStringLiteral("CORP"));
        SetTagOf(party, t("CorpCd"));
      }
      // Both lists follow the order of the six boxes, which is also the column order SaveTaxMst
      // writes.
      const char* other[] = {"TOwnRegNo", "TCustNm", "TRePreNm", "TAddress", "TUpTae", "TJongMok"};
      const char* own[] = {"Z_OwnRegNo", "Z_CompanyNm", "Z_RepreNm", "Z_Address", "Z_Uptae", "Z_JongMok"};
      for (int i = 0; i < 6; ++i) {
        OtherBlock(i)->setText(t(other[i]));
        OwnBlock(i)->setText(t(own[i]));
      }
      LblStaff->setText(t("TStraffNm"));
      LblEmail->setText(t("TEmail"));
      LblTelNo->setText(t("THTelNo"));
      if (!LoadLines(key)) return;
      DBCloseAll();
      BtnFuncPrint->show();
      loaded = true;
    });
  }
  SetMousePointer(vbDefault);
  if (!loaded) return;
  ShowModal();
}

// The stored lines into the four rows, in their order; false when they
// could not be read. Lines past the fourth have no row.
bool dlgUpdateTax::LoadLines(qint64 key) {
  // A recordset of its own leaves gAdoRs, which the caller is reading the header from, in place.
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT TaxCd,TaxSortIndex,TaxSubDt,TaxSubDtNm,TStand,TUnit,TCnt,TDAmt,TPAmt,"
                                          "TVAmt,AdminCd FROM TaxSub WHERE TaxCd = ? ORDER BY TaxSortIndex"),
                           {key}))
    return false;
  for (int n = 0; !rs.Eof() && n < 4; rs.MoveNext(), ++n) {
    auto t = [&rs](const char* c) { return rs.Text(QLatin1String(c)).trimmed(); };
    const QString d = t("TaxSubDt");
    // "2024-03-15" shows as "03-15" while the tag keeps the full date. CheckBeforeSave refuses a
    // line whose text differs from the last five characters of its tag.
    TxtTax1(7 * n)->setText(d.mid(5, 2) + u'-' + d.right(2));
    SetTagOf(TxtTax1(7 * n), d);
    TxtTax1(7 * n + 1)->setText(t("TaxSubDtNm"));
    TxtTax1(7 * n + 2)->setText(t("TUnit"));
    const char* amounts[] = {"TCnt", "TDAmt", "TPAmt", "TVAmt"};
    // Each row has seven boxes, the last four being quantity, price, supply and VAT: the second
    // row's supply is box 7 * 1 + 5 = 12.
    for (int k = 0; k < 4; ++k) TxtTax1(7 * n + 3 + k)->setText(TaxStoredAmount(rs, amounts[k]));
    // Amounts stored other than quantity and price make them were given by
    // a source (a trade, a payment): an edit keeps them as issued.
    qint64 supply = 0, vat = 0;
    // Runs after the row's boxes are filled. Quantity 3 at 1,000 with a stored supply of 2,900
    // marks the row as given, and so does a row whose amounts cannot be computed.
    lineGiven_[n] = !ComputedAmounts(n, supply, vat) || supply != rs.Int(QStringLiteral("TPAmt")) ||
                    vat != rs.Int(QStringLiteral("TVAmt"));
  }
  return true;
}

// Prepares the editor without showing it. A kind other than "IN" counts as a sale. If Setup has no
// row, the user is told and the own firm stays blank, but the book number and serial are still
// proposed.
void dlgUpdateTax::SetShowTaxType(const QString& kind) {
  if (gBusy != 0) return;
  Load();
  SetMousePointer(vbHourglass);
  Trap([&] {
    const bool purchase = kind == QLatin1String("IN");
    ShowKind(purchase ? QStringLiteral("IN") : QStringLiteral("OUT"), QStringLiteral("세금계산서 발행"));
    for (int i = 0; i < 6; ++i) {
      LblInputTax(i)->clear();
      LblOutPutTax(i)->clear();
    }
    if (!DBOpenConnectionWithRetry()) return;
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT OwnRegNo,CompanyNm, RepreNm, Address1, Address2, Uptae, "
                                               "JongMok FROM Setup"))) {
      if (rs.Eof()) {
        MsgBox(QStringLiteral("환경설정에 귀사의 정보를 입력하신후 세금계산서를 발행하시길 바랍니다.!"), vbCritical,
               QStringLiteral("세금계산서"));
      } else {
        auto t = [&rs](const char* c) { return rs.Text(QLatin1String(c)).trimmed(); };
        // Written as typed: the number takes its dashes, each field its limit;
        // the address's two parts keep a blank, so a street number and a floor
        // do not run together.
        const QString values[] = {t("OwnRegNo"), t("CompanyNm"), t("RepreNm"), (t("Address1") + u' ' + t("Address2")).trimmed(),
                                  t("Uptae"),    t("JongMok")};
        for (int i = 0; i < 6; ++i) OwnBlock(i)->setText(values[i]);
        BtnItemSelect(0)->setVisible(purchase);
        BtnItemSelect(1)->setVisible(!purchase);
      }
    }
    const QDate today = appclock::Today();
    TxtTaxIndex(0)->setText(today.toString(QStringLiteral("yyyy")));
    // March 2024 gives "2024" and "0003".
    TxtTaxIndex(1)->setText(QStringLiteral("00") + today.toString(QStringLiteral("MM")));
    // The month's greatest serial of either kind, plus one.
    adodb::Recordset serials;
    // The month is matched as NumbersTaken matches it. The result is a proposal: another
    // workstation may take the same serial first, and the save tests it again under the number
    // lock.
    if (DBOpenRecordsetInto(serials, QStringLiteral("SELECT IndexNo FROM TaxMst WHERE substr(TMakeDt, 1, 7) = ?"),
                            {today.toString(QStringLiteral("yyyy-MM"))})) {
      qint64 greatest = 0;
      for (; !serials.Eof(); serials.MoveNext()) {
        bool ok = false;
        const qint64 n = serials.Text(0).trimmed().toLongLong(&ok);
        // Serials are compared as numbers, and one that does not parse is skipped.
        if (ok) greatest = qMax(greatest, n);
      }
      // Six boxes hold at most 999999, so past that no serial is proposed. A greatest of 41 gives
      // "000042", and a month without invoices starts at "000001".
      if (greatest < 999999) {
        const QString next = QStringLiteral("%1").arg(greatest + 1, 6, 10, QChar(u'0'));
        for (int k = 0; k < 6; ++k) TxtTaxIndex(k + 2)->setText(next.mid(k, 1));
      }
    }
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}
