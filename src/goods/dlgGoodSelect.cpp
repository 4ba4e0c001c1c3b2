/*
 * Searches for goods and hands the chosen rows to the form that opened the dialog. One stored
 * procedure fills the grid, and from then on everything works by grid column number: the ticks,
 * the marking of goods on orders and the rows copied into PickedGoods. On confirmation the rows go
 * to the writer registered under nFrm and the dialog closes; the goodspicker functions write such
 * rows into a quotation, a sale, a repair case or an instalment. A sale takes every ticked row,
 * other uses take one. nType and the sale mode must be set before loading, because the columns are
 * laid out then. Handlers that could overlap a running search return while gBusy is set.
 */
#include "goods/dlgGoodSelect.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "goods/GoodCategory.h"
#include "goods/GoodsGrid.h"
#include "goods/GoodsRecord.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(dlgGoodSelect);

namespace goodspicker {
namespace {

// Text that ParseMoney refuses counts as 0, so callers can calculate without a check of their own.
qint64 AmountOf(const QString& text) {
  qint64 v = 0;
  bool blank = false;
  return goods::ParseMoney(text, v, blank) ? v : 0;
}

}  // namespace

void AppendQuotationLine(Spread* grid, const PickedGoods& picked) {
  if (!grid) return;
  for (int i = 0; i < picked.rows.size(); ++i) {
    const int row = grid->MaxRows() + 1;
    grid->SetMaxRows(row);
    grid->SetText(1, row, QString::number(row));
    // These are picker columns, written in turn to quotation columns 2 to 6: the key goes to 2,
    // the item number to 3, the name to 4, and columns 11 and 12 to 5 and 6.
    const int from[] = {1, 4, 8, 11, 12};
    for (int k = 0; k < 5; ++k) grid->SetText(2 + k, row, picked.Cell(i, from[k]));
  }
}

// Returns how many lines were really added, which can be fewer than were picked: rows without a
// key and items already on the sale are skipped.
int AppendSaleLines(Spread* grid, const PickedGoods& picked, int taxMode) {
  if (!grid) return 0;
  QStringList onSale;
  // Column 12 is where this function itself stores the item's key, so lines from earlier calls are
  // recognised.
  for (int r = 1; r <= grid->MaxRows(); ++r) onSale << grid->GetText(12, r).trimmed();
  int added = 0;
  for (int i = 0; i < picked.rows.size(); ++i) {
    const QString key = picked.Cell(i, 1);
    // The same item is sold once.
    if (key.isEmpty() || onSale.contains(key)) continue;
    // Adding the key at once also catches the same item appearing twice within one pick.
    onSale << key;
    const int row = grid->MaxRows() + 1;
    grid->SetMaxRows(row);
    const QString price = picked.Cell(i, 25);
    grid->SetText(1, row, QString::number(row));
    grid->SetText(2, row, picked.Cell(i, 4));
    grid->SetText(3, row, picked.Cell(i, 8));
    grid->SetText(4, row, picked.Cell(i, 11));
    grid->SetText(5, row, QStringLiteral("1"));
    grid->SetText(6, row, price);
    // Mode 1 splits the price into supply and VAT; mode 2 keeps the price as the supply and adds
    // VAT to it in column 9. Any other mode copies the price text unchanged and leaves the VAT
    // cell empty.
    if (taxMode == 1 || taxMode == 2) {
      // If the price can't be read as money, the amounts are worked out from 0, while column 6
      // keeps the text as picked.
      const qint64 amount = AmountOf(price);
      qint64 supply = amount, vat = 0;
      if (taxMode == 1) SplitVatIncluded(amount, supply, vat);
      else vat = VatOnTop(amount);
      grid->SetText(7, row, Won(supply, WonZero::Shown));
      grid->SetText(8, row, Won(vat, WonZero::Shown));
      grid->SetText(9, row, Won(supply + vat, WonZero::Shown));
    } else {
      grid->SetText(7, row, price);
      grid->SetText(8, row, QString());
      grid->SetText(9, row, price);
    }
    grid->SetText(12, row, key);
    ++added;
  }
  return added;
}

// Uses only the first picked row. The box shows the name and carries the key in its tag, so the
// two must be set together. Controls are addressed by name, which spares this code the editor's
// class.
void WriteRepairCase(Form* editor, const PickedGoods& picked) {
  if (!editor || picked.rows.isEmpty()) return;
  forms::SetControlTag(editor, QStringLiteral("TxtSerch(1)"), picked.Cell(0, 1));
  forms::SetControlText(editor, QStringLiteral("TxtSerch(1)"), picked.Cell(0, 8));
  forms::SetControlText(editor, QStringLiteral("PLRent(5)"), picked.Cell(0, 4));
  forms::SetControlText(editor, QStringLiteral("PLRent(9)"), picked.Cell(0, 15));
}

// Works like WriteRepairCase for a single box: the name is shown and the key sits in the tag.
void WriteInstalment(Form* editor, const PickedGoods& picked) {
  if (!editor || picked.rows.isEmpty()) return;
  forms::SetControlText(editor, QStringLiteral("txtUpdate(1)"), picked.Cell(0, 8));
  forms::SetControlTag(editor, QStringLiteral("txtUpdate(1)"), picked.Cell(0, 1));
}

}  // namespace goodspicker

namespace {

// The same headings go to TitleOnly and SetComboGoodClass, so a category box reads alike whether
// or not it has been filled.
const QString kGoodSelectLarge = QStringLiteral("     --   대분류   --");
const QString kGoodSelectMiddle = QStringLiteral("     --   중분류   --");
const QString kGoodSelectSmall = QStringLiteral("     --   소분류   --");
// Covers the last column, 50, which holds the remarks; HandOver copies exactly this many cells per
// row.
constexpr int kGoodSelectCols = 50;

const QColor kGoodSelectTick(0, 0x66, 0xCC);

}  // namespace

dlgGoodSelect::dlgGoodSelect() : Form(QStringLiteral("dlgGoodSelect")) {
  SetCaption(QStringLiteral("상품 찾기"));
  // Enter has its own uses here: it searches from TxtSerch and confirms from the grid.
  EnterToNext = false;
  // The order matters, as SetTick takes picture 0 for unticked and 1 for ticked.
  ImgSelect << goods::TickBox(false, kGoodSelectTick) << goods::TickBox(true, kGoodSelectTick);
  auto* root = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("상품찾기"), this));
  head->addWidget(new QLabel(QStringLiteral("(상품명 또는 상품분류를 이용하여 해당 상품을 검색하여 주십시오.!)"), this));
  head->addStretch();
  root->addLayout(head);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("상품검색"), this));
  CbStatus = new QComboBox(this);
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  search->addWidget(CbStatus);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(new QLabel(QStringLiteral("상품분류"), this));
  for (int i = 0; i < 3; ++i) {
    CbGoods.Set(i, new QComboBox(this));
    search->addWidget(CbGoods(i));
    // activated is emitted only for a choice by the user, so filling these boxes in code does not
    // start CbGoods_Click.
    connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  }
  BtnSerch = new QPushButton(QStringLiteral("검색"), this);
  BtnClear = new QPushButton(QStringLiteral("초기화"), this);
  search->addWidget(BtnSerch);
  search->addWidget(BtnClear);
  root->addLayout(search);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* bottom = new QHBoxLayout;
  Check1 = new QCheckBox(QStringLiteral(" 전체선택"), this);
  // Ticks count only for a sale, so the box stays hidden until InitGoodsGrid shows it in that
  // mode.
  Check1->hide();
  bottom->addWidget(Check1);
  bottom->addWidget(new QLabel(QStringLiteral("▶ 선택하신 상품을 더블클릭 하거나 선택버튼을 누르시면 적용이 됩니다."), this));
  bottom->addStretch();
  const char* const captions[] = {"선택(F2)", "닫기(E)", "상품등록"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
    b->setObjectName(QStringLiteral("BtnFunc(%1)").arg(i));
    BtnFunc.Set(i, b);
    bottom->addWidget(b);
    if (i < 2) connect(b, &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bottom);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClear_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  // Another status searches at once; the one already chosen does not.
  connect(CbStatus, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] {
    if (gBusy == 0) TxtSerch->setFocus();
  });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(fpSpread, &Spread::Click, this, [this](int col, int row) { fpSpread_Click(col, row); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(0); });
  // Key 13 is Enter. key is a reference, and it is zeroed before the dialog may close so that the
  // key press is not used a second time.
  connect(fpSpread, &Spread::KeyDown, this, [this](int& key, int) {
    if (key == 13) {
      key = 0;
      BtnFunc_Click(0);
    }
  });
}

// Only the top category is read from the database here. The two lower boxes hold just their
// heading until a parent category is chosen.
void dlgGoodSelect::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    SetComboGoodClass(CbGoods(0), 1, QString(), kGoodSelectLarge, QString(), QStringLiteral("1"));
    DBCloseAll();
    TitleOnly(CbGoods(1), kGoodSelectMiddle);
    TitleOnly(CbGoods(2), kGoodSelectSmall);
    {
      // Clearing, filling and selecting all change the current index, and each change would
      // otherwise call BtnSerch_Click.
      const QSignalBlocker hold(CbStatus);
      CbStatus->clear();
      // The position is the value searched for: SearchArguments sends the index, so "수리중" goes out
      // as "1" and "제외" as "4". The nullptr holds place 5 for the entry whose wording depends on
      // the program type. Reordering the list would change the searches.
      const char* const status[] = {"렌탈상품", "수리중", "매각", "폐기", "제외", nullptr, "도난", "파손", "판매용"};
      for (const char* s : status)
        CbStatus->addItem(s ? QString::fromUtf8(s)
                            : (GetProgramType() == QLatin1String("1") ? QStringLiteral("피팅용") : QStringLiteral("내부용")));
      CbStatus->setCurrentIndex(0);
    }
    {
      const QSignalBlocker hold(CbSerch);
      CbSerch->clear();
      // The order must match the procedure's arguments 1 to 8, because SearchArguments uses the
      // chosen index as an offset.
      for (const char* f : {"상품명칭", "관리번호", "상품특징", "시리얼넘버", "바코드번호", "구성품목", "상품설명", "비고사항"})
        CbSerch->addItem(QString::fromUtf8(f));
      CbSerch->setCurrentIndex(0);
    }
    InitGoodsGrid();
  });
}

void dlgGoodSelect::Form_Unload(bool&) { DBCloseAll(); }

// Columns that a mode doesn't need are hidden, not removed, so the numbers stay the same and
// HandOver can still read keys and flags from hidden cells.
void dlgGoodSelect::InitGoodsGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(kGoodSelectCols);
  s->SetMaxRows(0);
  constexpr bool C = true, N = true;  // centred, number
  goods::SetGridColumns(s, {{2, "상태", 6}, {4, "상품번호", 10, C}, {5, "", 5}, {6, "", 6}, {7, "", 7},
                            {8, "상품명", 20, false, false, Spread::Rgb(241, 243, 250)}, {9, "셋트명", 10},
                            {10, "구분", 10}, {11, "규격", 10}, {12, nullptr, 10}, {13, nullptr, 10}, {14, "특징", 15},
                            {15, "시리얼", 11}, {16, "바코드", 11}, {17, "관리담당", 9, C}, {18, "영업소", 10, C},
                            {19, "구성품목", 30}, {20, "상품설명", 40}, {21, "구입일시", 10, C},
                            {22, "제조일시", 10, C}, {23, "구입처", 11},
                            {24, "매입단가", 9, false, N, Spread::Rgb(247, 252, 241)},
                            {25, "판매단가", 9, false, N, Spread::Rgb(228, 234, 244)},
                            {26, "판매단가A", 9, false, N, Spread::Rgb(228, 234, 244)}, {50, "비고사항", 40}});
  goods::SetRateColumns(s, 0);
  QList<int> hidden;
  if (nType == 0) hidden = {9, 12, 13, 14, 17, 19, 20, 21, 22, 23};
  if (nType == 0)
    for (int c = 30; c <= 49; ++c) hidden << c;
  if (nType == 1)
    for (int c = 9; c <= 26; ++c) hidden << c;
  // These are hidden whatever nType is, among them the key in column 1 and the tick's flag in
  // column 6.
  for (int c : {1, 2, 3, 4, 5, 6, 7, 27, 28, 29}) hidden << c;
  const QString flags = GetRentAmtFlags().trimmed();
  // Character k of the flags governs column 29 + k, so 1 to 20 map to columns 30 to 49. With "10"
  // only column 31 is hidden; columns beyond the end of the text are left as they are.
  for (int k = 1; k <= 20; ++k)
    if (k <= flags.size() && flags.at(k - 1) == u'0') hidden << 29 + k;
  for (int c : hidden) HideCol(s, c);
  // Must follow the hiding loop, which has just hidden columns 2 and 5.
  if (SaleMode()) {
    // The status shows which goods are out on a rental or reserved.
    s->SetCol(2);
    s->SetColHidden(false);
    s->SetCol(5);
    s->SetColHidden(false);
    s->SetText(5, 0, QStringLiteral("선택"));
    Check1->show();
  }
}

// The thirteen values follow the order of the placeholders: 0 is the status, 1 to 8 the text
// fields, 9 to 11 the category codes and 12 the agent. Whatever isn't set stays null.
QVariantList dlgGoodSelect::SearchArguments() const {
  QVariantList a(13);
  // A box without a selection reports -1, which is sent as "0".
  a[0] = QString::number(qMax(0, CbStatus->currentIndex()));
  const QString text = TxtSerch->text().trimmed();
  const int field = CbSerch->currentIndex();
  // At most one of the eight text arguments is filled: with the second field chosen, index 1, the
  // text goes to a[2].
  if (!text.isEmpty() && field >= 0 && field < 8) a[1 + field] = text;
  for (int i = 0; i < 3; ++i) {
    const QString code = goodcat::ChosenCode(CbGoods(i));
    if (!code.isEmpty()) a[9 + i] = code;
  }
  if (gAgentCd != 0) a[12] = qint64(gAgentCd);
  return a;
}

// Reached from the button, from Enter in TxtSerch and from a change of status. If the query gives
// no recordset, the previous rows stay in the grid.
void dlgGoodSelect::BtnSerch_Click() {
  if (gBusy != 0) return;
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([this] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("EXEC sR_Serch_Good ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"), SearchArguments())) {
      fpSpread->SetDataSource(gAdoRs->Data());
      // A new search starts with nothing ticked: flags, pictures and the tick-all box.
      const QSignalBlocker hold(Check1);
      Check1->setChecked(false);
      for (int r = 1; r <= fpSpread->MaxRows(); ++r) SetTick(r, false);
      // Makes the first row current, so confirming straight after a search has a row to take.
      // Column 8, the name, is visible in every mode.
      if (fpSpread->MaxRows() > 0) fpSpread->SetActiveCell(8, 1);
      // Must come after the new data is in place, because it overwrites status cells, and before
      // DBCloseAll, because it runs a query of its own.
      if (SaleMode()) MarkGoodsOnOrders();
    }
    DBCloseAll();
    if (fpSpread->MaxRows() > 0) fpSpread->setFocus();
    else TxtSerch->setFocus();
  });
  SetMousePointer(vbDefault);
}

// For the goods sale, an item on an open order's line is shown as taken: its
// status cell names the order's status ("예약", "출고중"), in red.
void dlgGoodSelect::MarkGoodsOnOrders() {
  // A separate recordset leaves the search result in gAdoRs alone.
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("EXEC sR_SaleGoods_OnOrder ?, ?"), {QString(), QVariant()})) return;
  QHash<QString, QString> taken;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString key = rs.Text(QStringLiteral("GoodCd")).trimmed();
    // An item on several orders keeps the status of the first row returned for it.
    if (!taken.contains(key)) taken.insert(key, rs.Text(QStringLiteral("RStatusNm")).trimmed());
  }
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    const auto it = taken.constFind(GetCellText(fpSpread, 1, r));
    if (it == taken.constEnd()) continue;
    fpSpread->SetText(2, r, *it);
    SetCellColor(fpSpread, 2, r, 0, Spread::Rgb(255, 0, 0));
  }
}

// Column 6 holds the flag that HandOver reads and column 5 the picture the user sees. Both must
// change together, so ticks are set only through here.
void dlgGoodSelect::SetTick(int row, bool ticked) {
  fpSpread->SetText(6, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
  SetCellPicture(fpSpread, 5, row, ImgSelect.at(ticked ? 1 : 0));
}

// A click in any column toggles the row; row 0 is the heading and is ignored. Any flag other than
// "1" counts as unticked.
void dlgGoodSelect::fpSpread_Click(int, int row) {
  if (gBusy != 0 || row < 1 || row > fpSpread->MaxRows()) return;
  SetTick(row, GetCellText(fpSpread, 6, row) != QLatin1String("1"));
}

void dlgGoodSelect::Check1_Click() {
  if (gBusy != 0) return;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) SetTick(r, Check1->isChecked());
}

void dlgGoodSelect::BtnClear_Click() {
  if (gBusy != 0) return;
  BusyGuard busy;
  for (QComboBox* c : {CbGoods(0), CbGoods(1), CbGoods(2), CbSerch, CbStatus}) {
    // Without the blocker, resetting CbStatus would set off its search handler. The rows already
    // found stay in the grid.
    const QSignalBlocker hold(c);
    if (c->count() > 0) c->setCurrentIndex(0);
  }
  TxtSerch->clear();
}

// A choice refills the level below it and empties anything deeper. At the last level there is
// nothing to fill, so the focus just moves to the grid; no search is started.
void dlgGoodSelect::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([&] {
    const QString code = goodcat::ChosenCode(CbGoods(index));
    if (index == 0 || index == 1) {
      // An empty code means the heading was chosen, so every lower level goes back to its heading
      // without a query.
      if (code.isEmpty()) {
        if (index == 0) TitleOnly(CbGoods(1), kGoodSelectMiddle);
        TitleOnly(CbGoods(2), kGoodSelectSmall);
      } else {
        DBOpenConnectionWithRetry();
        // Boxes count from 0 and category levels from 1: a choice in box 0 fills box 1 with level
        // 2, limited to the chosen code.
        SetComboGoodClass(CbGoods(index + 1), index + 2, QString(), index == 0 ? kGoodSelectMiddle : kGoodSelectSmall, code,
                          QStringLiteral("1"));
        DBCloseAll();
        // The entries of the small category belonged to the previous middle category and no longer
        // apply.
        if (index == 0) TitleOnly(CbGoods(2), kGoodSelectSmall);
      }
    } else if (!code.isEmpty()) {
      fpSpread->setFocus();
    }
  });
  SetMousePointer(vbDefault);
}

// The button, F2, a double click and Enter in the grid all arrive here with index 0, so this one
// check of gBusy covers them.
void dlgGoodSelect::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) HandOver();
  else if (index == 1) Unload();
}

// The current row, or every ticked row for the goods sale, goes to the
// writer the opener registered under nFrm; an unknown key writes nothing.
void dlgGoodSelect::HandOver() {
  const int rows = fpSpread->MaxRows();
  if (rows == 0) return;
  goodspicker::PickedGoods picked;
  // Copies all columns, hidden ones included, as text. Grid column c lands at list position c - 1.
  auto rowTexts = [&](int r) {
    QStringList cells;
    for (int c = 1; c <= kGoodSelectCols; ++c) cells << GetCellText(fpSpread, c, r);
    return cells;
  };
  if (SaleMode()) {
    // With nothing ticked, picked stays empty, and the goodspicker writers then change nothing.
    for (int r = 1; r <= rows; ++r)
      if (GetCellText(fpSpread, 6, r) == QLatin1String("1")) picked.rows << rowTexts(r);
  } else {
    // Falls back to the first row when the active row lies outside 1 to rows; the grid is known to
    // be non-empty here.
    const int r = fpSpread->ActiveRow() >= 1 && fpSpread->ActiveRow() <= rows ? fpSpread->ActiveRow() : 1;
    picked.rows << rowTexts(r);
  }
  Trap([&] { handback::HandBack(handback::kGoods, nFrm, picked); });
  Unload();
}

bool dlgGoodSelect::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}
