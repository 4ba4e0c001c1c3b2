#include "goods_trade/GoodsSumFrame.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>



GoodsSumFrame::GoodsSumFrame(const QString& name, const QString& title, const QString& module,
                             const QStringList& groupings)
    : Form(name), Module(module) {
  SetCaption(title);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(title, this);
  root->addWidget(Panel1);

  auto* toolbar = new QHBoxLayout;
  PlMonth = listwindow::BuildYearBar(this, toolbar, BtnMoveMonth, [this](int i) { BtnMoveMonth_Click(i); });
  for (int i = 0; i < groupings.size(); ++i) {
    OptType.Set(i, new QRadioButton(groupings[i], this));
    toolbar->addWidget(OptType(i));
    connect(OptType(i), &QRadioButton::clicked, this, [this] { BtnSerch_Click(); });
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  toolbar->addWidget(BtnSerch);
  listwindow::BuildToolbar(this, toolbar, BtnFunc, {{3, "엑셀(F6)"}, {4, "인쇄(F7)"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* totals = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    PlMain.Set(i, new QLabel(this));
    PlMain(i)->setFrameShape(QFrame::Box);
    totals->addWidget(PlMain(i));
  }
  totals->addStretch();
  root->addLayout(totals);

  TabControl = new ::TabControl(this);
  // The whole year, then the twelve months.
  TabControl->AddTab(QString());
  for (int m = 1; m <= 12; ++m) TabControl->AddTab(QStringLiteral("    %1월   ").arg(m));
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  resize(1000, 600);
}

void GoodsSumFrame::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QDate today = appclock::Today();
    ShowSumYear(today.year());
    if (OptType.Count() > 0) OptType(0)->setChecked(true);
    nType = 0;
    InitSumGrid();
    TabControl->SetTab(today.month());
    ActivateCount = 0;
  });
}

void GoodsSumFrame::Form_Activate() {
  if (ActivateCount++ != 0) return;
  SetMousePointer(vbHourglass);
  // The flag holds while the connection opens; the load raises its own.
  bool opened = false;
  {
    BusyGuard busy;
    Trap([&opened] { opened = DBOpenConnectionWithRetry(); });
  }
  if (opened)
    Trap([this] {
      LoadSum();
      DBCloseAll();
    });
  SetMousePointer(vbDefault);
}

void GoodsSumFrame::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(Module)) return;
  Trap([this] {
    InitSumGrid();
    if (!DBOpenConnectionWithRetry()) return;
    LoadSum();
    DBCloseAll();
  });
}

void GoodsSumFrame::ShowSumYear(int year) {
  listwindow::ShowYear(PlMonth, TabControl, year, false);
  TabControl->setTabText(0, QString(7, u' ') + QString::number(year) + QStringLiteral("년") + QString(7, u' '));
}

void GoodsSumFrame::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  const int year = PlMonth->property("Tag").toString().toInt();
  ShowSumYear(index == 0 ? year - 1 : year + 1);
  BtnSerch_Click();
}

void GoodsSumFrame::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 3: listwindow::ExportGrid(fpSpread, this, Module, Caption(), ExportHeadFlag); return;
    case 4: listwindow::PrintGrid(fpSpread, Module); return;
    case 5: Trap([this] { listwindow::CloseWindow(this); }); return;
    default: return;
  }
}

bool GoodsSumFrame::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

QString GoodsSumFrame::TakeGrouping() {
  for (int i = 0; i < OptType.Count(); ++i)
    if (OptType(i)->isChecked()) {
      nType = qint16(i);
      break;
    }
  return OptType.Count() > nType ? OptType(nType)->text().trimmed().remove(QStringLiteral("별")) : QString();
}

QPair<QString, QString> GoodsSumFrame::PeriodDays() const {
  const QString period = listwindow::YearPeriod(PlMonth, TabControl);
  const int year = period.left(4).toInt();
  const int month = period.size() >= 7 ? period.mid(5, 2).toInt() : 0;
  const QDate first(year, month > 0 ? month : 1, 1);
  const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
  return {first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd"))};
}

void GoodsSumFrame::AddTotalsRow(qint32 n, int first, int last, const QString& label) {
  if (n <= 0) return;
  Spread* s = fpSpread;
  const qint32 total = n + 1;
  s->SetMaxRows(total);
  s->AddCellSpan(1, total, 2, 1);
  s->SetText(1, total, label);
  for (int c = first; c <= last; ++c) {
    const QString letter(QLatin1Char(char('A' + c - 1)));
    s->SetCol(c);
    s->SetRow(total);
    s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
  }
  SetCellColor(s, -1, total, Spread::Rgb(204, 255, 204), Spread::Rgb(0, 0, 0));
}

void GoodsSumFrame::ShowPanels(const QStringList& captions, const QList<qint64>& values, const QStringList& units) {
  for (int i = 0; i < 4 && i < captions.size(); ++i) {
    QString text = captions[i];
    if (i < values.size()) text += QLocale(QLocale::English).toString(values[i]) + units.value(i);
    PlMain(i)->setText(text);
  }
}
