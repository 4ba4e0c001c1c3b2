/*
 * Sums repair cases into one grid row per group and adds a totals row and four total panels. A
 * search takes the grouping from the option buttons, the date basis from a combo and the period
 * from the year label and month tabs, and collects the groups before it touches the rows. The
 * panels are summed here while the totals row uses grid formulas, so both must cover the same
 * rows.
 */
#include "repair/frmGood_AS_Sum.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "repair/RepairLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGood_AS_Sum);

namespace {

const QString kRepairSumModule = QStringLiteral("B0007");
const QString kRepairSumTitle = QStringLiteral("수리현황");
// The index is the option button's number and the grouping passed to RepairSummarySql, so the
// order of these names must match the statement's.
const char* const kRepairSumGroupings[] = {"영업소별", "처리자별", "접수항목", "고객별", "상품별"};
// Field i fills grid column i + 3 and is summed for panel i.
const char* const kRepairSumFields[] = {"TotalCnt", "TotalAmt", "TotalPayAmt", "DelayAmt"};

QString RepairSumNumber(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace

frmGood_AS_Sum::frmGood_AS_Sum()
    : YearSumFrame({.name = QStringLiteral("frmGood_AS_Sum"),
                    .title = kRepairSumTitle,
                    .module = kRepairSumModule,
                    .groupings = {QString::fromUtf8(kRepairSumGroupings[0]), QString::fromUtf8(kRepairSumGroupings[1]),
                                  QString::fromUtf8(kRepairSumGroupings[2]), QString::fromUtf8(kRepairSumGroupings[3]),
                                  QString::fromUtf8(kRepairSumGroupings[4])}}) {
  CbType = new QComboBox(this);
  AddToBar(CbType);
  connect(CbType, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
}

void frmGood_AS_Sum::LoadFilters() {
  CbType->clear();
  CbType->addItems({QStringLiteral("처리일 기준"), QStringLiteral("접수일 기준")});
  CbType->setCurrentIndex(0);
}

// Column 1 holds the group key and is hidden, column 2 the name, and columns 3 to 6 the four
// figures in the order of kRepairSumFields.
void frmGood_AS_Sum::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, 6, 18);
  s->SetText(2, 0, QStringLiteral("영업소명"));
  s->SetColWidth(2, 20);
  SetColAlign(s, 2, 0);
  SetCellColor(s, 2, -1, Spread::Rgb(255, 255, 214), 0);
  const char* const titles[] = {"건수", "총비용", "입금금액", "미수금액"};
  for (int c = 3; c <= 6; ++c) {
    s->SetText(c, 0, QString::fromUtf8(titles[c - 3]));
    s->SetColWidth(c, 10);
    SetColNumber(s, qint16(c));
  }
  s->SetMaxRows(0);
  HideCol(s, 1);
  s->SetReDraw(true);
}

void frmGood_AS_Sum::SearchList() {
  int grouping = 0;
  for (int i = 0; i < 5; ++i)
    if (OptType(i)->isChecked()) {
      grouping = i;
      break;
    }
  Spread* s = fpSpread;
  // The heading is the grouping's name without its suffix: "영업소별" becomes "영업소", while "접수항목" has
  // no suffix and stays whole.
  s->SetText(2, 0, QString::fromUtf8(kRepairSumGroupings[grouping]).trimmed().remove(QStringLiteral("별")));
  const QString period = listwindow::YearPeriod(PlMonth, TabControl);
  QVariantList params;
  const QString sql = repair::RepairSummarySql(grouping, CbType->currentIndex() == 1, period, gAgentCd, &params);
  struct Group {
    QString key, name;
    qint64 values[4];
  };
  QList<Group> groups;
  const bool read = DBReadRows(sql, params, [&](const adodb::Cursor& row) {
    Group g{row.Text(QStringLiteral("GroupKey")).trimmed(), row.Text(QStringLiteral("GroupNm")), {}};
    for (int i = 0; i < 4; ++i) g.values[i] = row.Value(row.Column(QLatin1String(kRepairSumFields[i]))).toLongLong();
    groups << g;
  });
  // A failed read leaves the old rows and panels standing; only the heading has changed by then.
  if (!read) return;
  const qint32 n = qint32(groups.size());
  s->SetReDraw(false);
  // One row more than the groups, for the totals; without groups there is no totals row either.
  s->SetMaxRows(n == 0 ? 0 : n + 1);
  qint64 sums[4] = {0, 0, 0, 0};
  for (qint32 row = 1; row <= n; ++row) {
    const Group& g = groups[row - 1];
    s->SetText(1, row, g.key);
    s->SetText(2, row, g.name);
    for (int c = 3; c <= 6; ++c) {
      // Written as plain digits, so the formulas below can add the cells up; the column's number
      // format puts in the separators.
      s->SetText(c, row, QString::number(g.values[c - 3]));
      sums[c - 3] += g.values[c - 3];
    }
  }
  if (n > 0) {
    const qint32 total = n + 1;
    // The span covers the hidden key column and the name, so the caption belongs in column 1, the
    // span's first cell.
    s->AddCellSpan(1, total, 2, 1);
    s->SetText(1, total, QStringLiteral("            --  합   계  --"));
    for (int c = 3; c <= 6; ++c) {
      // Column 3 gives 'A' + 2 = 'C', so with three groups the formula is SUM(C1:C3). It stops at
      // row n and leaves out the totals row itself.
      const QString letter(QLatin1Char(char('A' + c - 1)));
      s->SetCol(c);
      s->SetRow(total);
      s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
    }
    SetCellColor(s, -1, total, Spread::Rgb(204, 255, 204), 0);
    ShowRecordCount(Caption(), n, 0);
    // The cases, not the groups, are counted.
    PlMain(0)->setText(QStringLiteral("전체건수 : ") + RepairSumNumber(sums[0]) + QStringLiteral(" 건"));
    PlMain(1)->setText(QStringLiteral("전체금액 : ") + RepairSumNumber(sums[1]) + QStringLiteral(" 원"));
    PlMain(2)->setText(QStringLiteral("입금금액 : ") + RepairSumNumber(sums[2]) + QStringLiteral(" 원"));
    PlMain(3)->setText(QStringLiteral("미수금액 : ") + RepairSumNumber(sums[3]) + QStringLiteral(" 원"));
  } else {
    // The captions are written without figures, so that no totals of an earlier search stay beside
    // an empty grid.
    PlMain(0)->setText(QStringLiteral("전체건수 : "));
    PlMain(1)->setText(QStringLiteral("전체금액 : "));
    PlMain(2)->setText(QStringLiteral("입금금액 : "));
    PlMain(3)->setText(QStringLiteral("미수금액 : "));
  }
  s->SetReDraw(true);
}
