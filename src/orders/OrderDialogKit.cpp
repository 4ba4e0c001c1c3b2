/*
 * Gives the order dialogs their shared input checks, modal finders, goods grid layout and batch
 * lookups. The lookups pass all keys in one statement on the connection the caller has opened, and
 * fill a container they empty first. Those for tips, rents and free goods read through the shared
 * gAdoRs, so a result the caller still has open there is lost. GridGoodsKeys supplies keys in the
 * form the rent and free-goods lookups take.
 */
#include "orders/OrderDialogKit.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "customers/dlgAddressSerch.h"
#include "customers/dlgSerchCustom.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>

using namespace vb;

namespace orders {

// The length test turns down "2024-2-3"; the calendar test turns down "2024-02-30", which has the
// right shape.
bool IsPeriodDate(const QString& text) {
  return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Works on a copy of the text, so the box itself is unchanged: " 1 2:3" yields "12".
QString TwoDigitsOf(const QLineEdit* box) { return box->text().remove(u' ').trimmed().left(2); }

// The length is tested first, which makes the two index reads valid: "7" fails there, "24" fails
// on the range.
bool IsHourText(const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit() && t.toInt() <= 23; }

// Only whole tens pass: "50" does, "05" and "60" do not.
bool IsMinuteText(const QString& t) { return t.size() == 2 && t[0] >= u'0' && t[0] <= u'5' && t[1] == u'0'; }

void RefuseBadDate(QLineEdit* box, const QString& title) {
  MsgBox(QStringLiteral("올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)"), vbOKOnly + vbCritical, title);
  box->clear();
  box->setFocus();
}

void SearchOrderCustomer(const QString& callerKey, QLineEdit* name, QWidget* next) {
  if (gBusy) return;
  Trap([&] {
    auto& lookup = forms::Get<dlgSerchCustom>();
    const QString typed = name->text().trimmed();
    // With no name typed, the finder's search box keeps what it already holds.
    if (!typed.isEmpty()) lookup.TxtSerch->setText(typed);
    // The caller key and start key must be set before ShowModal, which returns only once the
    // finder is closed.
    lookup.nType = callerKey;
    lookup.StartKey = TagOf(name).trimmed();
    lookup.ShowModal();
    next->setFocus();
  });
}

void SearchOrderAddress(const QString& callerKey, QLineEdit* rest) {
  if (gBusy) return;
  Trap([&] {
    auto& lookup = forms::Get<dlgAddressSerch>();
    SetTagOf(lookup.lblAddrType, callerKey);
    lookup.ShowModal();
    rest->setFocus();
    // false moves the caret without selecting, so typing adds to the text instead of replacing it.
    rest->end(false);
  });
}

// Deletes nothing itself; the caller removes the line on true. The key column decides whether a
// line is empty, before its name is used in the question.
bool ConfirmGoodsLineDelete(Spread* grid, int row) {
  if (GetCellText(grid, 1, row).isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제하실 대상이 없습니다. 해당 항목을 선택하여 주십시오."), vbCritical,
           QStringLiteral("삭제불가!!!"));
    return false;
  }
  return MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(grid, 2, row) +
                    QStringLiteral("에 대한 렌탈상품을 삭제하시겠습니까.?"),
                vbYesNo + vbQuestion, QStringLiteral("상품 삭제")) == vbYes;
}

// Both arrays are read from index 1, so they need cols + 1 entries with entry 0 unused. Column 7
// is always set up, so cols must be at least 7.
void LayGoodsLineGrid(Spread* s, int cols, const QString* headers, const double* widths) {
  s->SetFont(QStringLiteral("굴림"));
  s->SetFontSize(9);
  s->SetMaxCols(cols);
  s->SetMaxRows(0);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 16);
  for (int c = 1; c <= cols; ++c) {
    s->SetText(c, 0, headers[c]);
    s->SetColWidth(c, widths[c]);
    s->SetRow(-1);
    s->SetCol(c);
    s->SetCellType(Spread::CellTypeStaticText);
  }
  SetCellColor(s, 2, -1, 0xD6FFFF, 0);
  SetCellColor(s, 3, -1, 0xF1FCF7, 0);
  SetCellColor(s, 7, -1, 0xF1FCF7, 0);
  // Must follow the loop, which made column 7 static text like the others; SetRow and SetCol
  // choose the cells that the next calls change.
  s->SetRow(-1);
  s->SetCol(7);
  s->SetCellType(Spread::CellTypeButton);
  s->SetTypeButtonText(QStringLiteral("삭제"));
  s->SetTypeButtonColor(0xFFFFFF);
}

// Each item ends with its separator, the last one too: "A : 2개,  B : 1개,  ". A failed read gives
// an empty tip.
QString OrderGoodsTip(int rentKey) {
  QString tip;
  if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSubSum ?"), {rentKey}))
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
      tip += gAdoRs->Text(QStringLiteral("GoodNm")) + QStringLiteral(" : ") + gAdoRs->Text(QStringLiteral("TCnt")) +
             QStringLiteral("개,  ");
  return tip;
}

namespace {

QString JoinedKeys(const QList<qint64>& goods) {
  QStringList keys;
  for (const qint64 g : goods) keys << QString::number(g);
  return keys.join(u',');
}

}  // namespace

// Skipped blanks shift positions: with keys in rows 1 and 3 the list has two entries, so an index
// is not a row number.
QList<qint64> GridGoodsKeys(Spread* grid) {
  QList<qint64> goods;
  for (int r = 1; r <= grid->MaxRows(); ++r)
    if (const QString key = GetCellText(grid, 1, r); !key.isEmpty()) goods << key.toLongLong();
  return goods;
}

// No goods is a success without a call. A key the procedure returns no row for is missing from
// `rents`, so callers need a default when they look it up.
bool LookUpRents(const QList<qint64>& goods, const QString& sDt, const QString& sTime, const QString& eDt,
                 const QString& eTime, const QString& rateType, QHash<qint64, qint64>& rents) {
  rents.clear();
  if (goods.isEmpty()) return true;
  if (!DBOpenRecordset(QStringLiteral("EXEC sGet_RentAmts ?, ?, ?, ?, ?, ?"),
                       {sDt, sTime, eDt, eTime, JoinedKeys(goods), rateType}))
    return false;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) rents.insert(gAdoRs->Value(0).toLongLong(), gAdoRs->Value(1).toLongLong());
  return true;
}

// A key is free only if the procedure returns it, so one it leaves out counts as taken. The fixed
// 0 is the argument WriteExtension names @TermMin.
bool LookUpFreeGoods(const QList<qint64>& goods, const QString& sDt, const QString& sTime, const QString& eDt,
                     const QString& eTime, const QVariant& rentKey, QSet<qint64>& free) {
  free.clear();
  if (goods.isEmpty()) return true;
  if (!DBOpenRecordset(QStringLiteral("EXEC sGet_ReserveTargets_Check ?, ?, ?, ?, ?, ?, ?"),
                       {sDt, sTime, eDt, eTime, 0, JoinedKeys(goods), rentKey}))
    return false;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) free.insert(gAdoRs->Value(0).toLongLong());
  return true;
}

// 3 gives "?, ?, ?"; 0 gives an empty string, which would make an invalid IN list, hence the early
// return in ReadBranches.
QString Marks(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")); }

// Repeated codes are dropped first, so {4, 4, 7} makes two marks and two values. It reads into its
// own recordset and not into gAdoRs.
QHash<qint64, Branch> ReadBranches(const QList<qint64>& codes) {
  QHash<qint64, Branch> branches;
  QVariantList keys;
  for (const qint64 c : codes)
    if (!keys.contains(c)) keys << c;
  if (keys.isEmpty()) return branches;
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT AgentCd, AgentNm, TelNo2 FROM Agent WHERE AgentCd IN (%1)").arg(Marks(keys.size())),
                          keys))
    for (; !rs.Eof(); rs.MoveNext()) branches.insert(rs.Value(0).toLongLong(), {rs.Text(1).trimmed(), rs.Text(2).trimmed()});
  return branches;
}

void BringOrderFormForward(Form* form, bool takeFocus) {
  if (!form->isVisible()) {
    form->ShowModeless();
    return;
  }
  // Clears both state bits, so a maximized form also returns to its normal size; other state flags
  // are kept.
  form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  form->activateWindow();
  form->raise();
  if (takeFocus) form->setFocus();
}

}  // namespace orders
