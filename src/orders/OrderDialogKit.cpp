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

using namespace vb;

namespace orders {

bool IsPeriodDate(const QString& text) {
  return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString TwoDigitsOf(const QLineEdit* box) { return box->text().remove(u' ').trimmed().left(2); }

bool IsHourText(const QString& t) { return t.size() == 2 && t[0].isDigit() && t[1].isDigit() && t.toInt() <= 23; }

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
    if (!typed.isEmpty()) lookup.TxtSerch->setText(typed);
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
    rest->end(false);
  });
}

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
  s->SetRow(-1);
  s->SetCol(7);
  s->SetCellType(Spread::CellTypeButton);
  s->SetTypeButtonText(QStringLiteral("삭제"));
  s->SetTypeButtonColor(0xFFFFFF);
}

QString OrderGoodsTip(int rentKey) {
  QString tip;
  if (DBOpenRecordset(QStringLiteral("EXEC sGet_RentOrderSubSum ?"), {rentKey}))
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
      tip += gAdoRs->Text(QStringLiteral("GoodNm")) + QStringLiteral(" : ") + gAdoRs->Text(QStringLiteral("TCnt")) +
             QStringLiteral("개,  ");
  return tip;
}

void BringOrderFormForward(Form* form, bool takeFocus) {
  if (!form->isVisible()) {
    form->ShowModeless();
    return;
  }
  form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  form->activateWindow();
  form->raise();
  if (takeFocus) form->setFocus();
}

}  // namespace orders
