#include "rental_lists/RentalListFrame.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MsgBox.h"
#include "core/ModCompareCombo.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool OpenTenant() {
  if (DBOpenConnection()) return true;
  return DBOpenConnection();
}

QPixmap DrawBadge(const char* word, quint32 field, quint32 text) {
  // Spread::Rgb keeps the Windows order: red in the low byte.
  auto colour = [](quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
  QPixmap p(42, 16);
  p.fill(colour(field));
  QPainter painter(&p);
  QFont f = painter.font();
  f.setPixelSize(11);
  f.setBold(true);
  painter.setFont(f);
  painter.setPen(colour(text));
  painter.drawText(p.rect(), Qt::AlignCenter, QString::fromUtf8(word));
  return p;
}

const QString kMiddleTitle = QStringLiteral("    --  중분류 --");
const QString kSmallTitle = QStringLiteral("    --  소분류 --");

// A category code from a combo row's item data: "G" and nine digits.
QString CategoryCode(const QVariant& data) {
  return u'G' + (QStringLiteral("000000000") + QString::number(data.toLongLong())).right(9);
}

}  // namespace

QString CounterText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  const QString t = value.toString().trimmed();
  if (t.isEmpty()) return QString();
  bool ok = false;
  const double d = t.toDouble(&ok);
  return ok ? QLocale(QLocale::English).toString(qint64(qRound64(d))) : t;
}

RentalListFrame::RentalListFrame(const QString& name, const QString& caption, const QString& branchTitle,
                                 int counters, const QList<Badge>& badges)
    : Form(name), branchTitle_(branchTitle) {
  SetCaption(caption);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Panel1 = new QLabel(caption, this);
  root->addWidget(Panel1);

  toolbarHost_ = new QWidget(this);
  new QHBoxLayout(toolbarHost_);
  toolbarHost_->layout()->setContentsMargins(0, 0, 0, 0);
  root->addWidget(toolbarHost_);

  auto* panels = new QHBoxLayout;
  for (int i = 0; i < counters; ++i) {
    PlMain.Set(i, new QLabel(this));
    panels->addWidget(PlMain(i));
  }
  panels->addStretch();
  root->addLayout(panels);

  auto* bar = new QHBoxLayout;
  searchBar_ = bar;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbDays = new QComboBox(this);
  DtpDt.Set(0, new QDateEdit(this));
  DtpDt.Set(1, new QDateEdit(this));
  CbType = new QComboBox(this);
  CbAgent = new QComboBox(this);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  BtnSerchSub = new QPushButton(QStringLiteral("상세검색"), this);
  for (int i = 0; i < 2; ++i) {
    DtpDt(i)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtpDt(i)->setCalendarPopup(true);
  }
  bar->addWidget(CbSerch);
  bar->addWidget(TxtSerch, 1);
  bar->addWidget(CbDays);
  bar->addWidget(DtpDt(0));
  bar->addWidget(new QLabel(QStringLiteral("~"), this));
  bar->addWidget(DtpDt(1));
  bar->addWidget(CbType);
  bar->addWidget(CbAgent);
  bar->addWidget(BtnSerch);
  bar->addWidget(BtnSerchSub);
  root->addLayout(bar);

  PlSubSerchBar = new QWidget(this);
  auto* sub = new QHBoxLayout(PlSubSerchBar);
  sub->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i <= 6; ++i) {
    CbItemCd.Set(i, new QComboBox(PlSubSerchBar));
    sub->addWidget(CbItemCd(i));
  }
  BtnSerchSubClose = new QPushButton(QStringLiteral("닫기"), PlSubSerchBar);
  sub->addWidget(BtnSerchSubClose);
  sub->addStretch();
  PlSubSerchBar->hide();
  root->addWidget(PlSubSerchBar);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();

  for (const Badge& b : badges) ImgStatus << DrawBadge(b.word, b.field, b.text);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(BtnSerchSub, &QPushButton::clicked, this, [this] { BtnSerchSub_Click(); });
  connect(BtnSerchSubClose, &QPushButton::clicked, this, [this] { BtnSerchSubClose_Click(); });
  connect(CbAgent, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  connect(CbType, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] {
    if (gBusy == 0) TxtSerch->setFocus();
  });
  for (int i = 0; i <= 6; ++i)
    connect(CbItemCd(i), &QComboBox::currentIndexChanged, this, [this, i] { CbItemCd_Click(i); });
  connect(TabControl, &::TabControl::Click, this, [this] { TabControl_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &RentalListFrame::fpSpread_DblClick);
}

void RentalListFrame::SetToolbar(const QList<QPair<int, QString>>& buttons) {
  auto* layout = static_cast<QHBoxLayout*>(toolbarHost_->layout());
  listwindow::BuildToolbar(this, layout, BtnFunc, buttons, [this](int i) { BtnFunc_Click(i); });
  layout->addStretch();
}

void RentalListFrame::ResetCategoryCombos() {
  CbItemCd(1)->clear();
  CbItemCd(1)->addItem(kMiddleTitle, 999);
  CbItemCd(1)->setCurrentIndex(0);
  CbItemCd(2)->clear();
  CbItemCd(2)->addItem(kSmallTitle, 999);
  CbItemCd(2)->setCurrentIndex(0);
}

void RentalListFrame::FillSearchColumns() {
  CbSerch->clear();
  CbSerch->addItems({QStringLiteral("고객(회사)명"), QStringLiteral("전화번호"), QStringLiteral("상품명"),
                     QStringLiteral("시리얼번호"), QStringLiteral("계약번호"), GetGoodEtc3(), GetGoodEtc4(),
                     GetGoodEtc9(), GetGoodEtc10(), QStringLiteral("비고사항")});
  CbSerch->setCurrentIndex(0);
}

void RentalListFrame::FillTypeCombo() {
  CbType->clear();
  CbType->addItems({QStringLiteral("    --  대여구분  -- "), QStringLiteral("일반렌탈"), QStringLiteral("월렌탈"),
                    QStringLiteral("장기렌탈"), GetCouponRentalNm(), QStringLiteral("기타")});
  CbType->setCurrentIndex(0);
}

void RentalListFrame::FillShipCombo(const QString& shipTitle) {
  CbItemCd(3)->clear();
  CbItemCd(3)->addItem(shipTitle, 999);
  int code = 0;
  for (const char* s : {"당사방문", "택배배송", "퀵서비스", "자체운반", "화물운송", "기타"})
    CbItemCd(3)->addItem(QString::fromUtf8(s), code++);
  CbItemCd(3)->setCurrentIndex(0);
}

void RentalListFrame::FillSendCombo() {
  CbItemCd(5)->clear();
  CbItemCd(5)->addItem(QStringLiteral("   --  발송여부 --"), 999);
  CbItemCd(5)->addItem(QStringLiteral("미발송"), 1);
  CbItemCd(5)->addItem(QStringLiteral("발송완료"), 2);
  CbItemCd(5)->setCurrentIndex(0);
}

void RentalListFrame::FillTabs(const QStringList& captions, int selected) {
  while (TabControl->count() > 0) TabControl->removeTab(0);
  for (const QString& c : captions) TabControl->AddTab(c);
  TabControl->SetTab(selected);
}

QString RentalListFrame::ActiveKey(bool* rows) const {
  *rows = fpSpread->MaxRows() > 0;
  if (!*rows) return QString();
  return GetCellText(fpSpread, 1, fpSpread->ActiveRow());
}

bool RentalListFrame::RowKey(QString* key, const QString& text, const QString& title, int icon) const {
  bool rows = false;
  *key = ActiveKey(&rows);
  if (!rows) return false;
  if (key->isEmpty()) {
    MsgBox(text, vb::vbOKOnly + icon, title);
    return false;
  }
  return true;
}

Form* RentalListFrame::OrderForm(const QString& name) {
  Form* f = forms::GetByName(name);
  if (!f)
    MsgBox(QStringLiteral("확인 : 주문서 화면을 열 수 없습니다."), vb::vbOKOnly + vb::vbCritical, QStringLiteral("주문서"));
  return f;
}

void RentalListFrame::OpenOrderForEdit(const QString& key, bool variant) {
  Form* f = OrderForm(variant ? QStringLiteral("dlgUpdateOrderCorlin") : QStringLiteral("dlgUpdateOrderStep2"));
  if (!f) return;
  f->SetCaption(variant ? QStringLiteral("예약 수정") : QStringLiteral("대여 수정"));
  forms::SetMember(f, "pFrm", Name());
  // The window itself too, so that of several windows of one name the one
  // that opened the form is the one refreshed.
  if (forms::HasProperty(f, "pOpener")) forms::SetMember(f, "pOpener", QVariant::fromValue<QObject*>(this));
  forms::SetMember(f, "pboolAdd", false);
  forms::Call(f, "Sp_GetOrder", {QVariant::fromValue(qint32(key.toLongLong()))});
}

void RentalListFrame::AddToSearchBar(QWidget* control) {
  searchBar_->insertWidget(searchBar_->indexOf(BtnSerch), control);
}

void RentalListFrame::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!RefreshAllowed()) return;
  Trap([this] {
    LayoutGrid();
    if (!OpenTenant()) return;
    SearchList();
    DBCloseAll();
  });
  SetActiveRow(EditRow);
}

void RentalListFrame::SetActiveRow(qint32 row) {
  // No row stored yet, or fewer rows than before: the grid keeps its own cursor.
  TrapSilently([&] {
    if (row >= 1 && row <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, row);
  });
}

void RentalListFrame::Form_FirstActivate() {
  if (ActivateCount != 0) return;
  SetMousePointer(vbHourglass);
  gBusy = -1;
  const bool ok = Trap([this] {
    if (!OpenTenant()) return;
    FillCombos();
    SearchList();
    DBCloseAll();
  });
  if (ok) {
    gBusy = 0;
    SetMousePointer(vbDefault);
  }
}

void RentalListFrame::FillCombos() {
  SetComboGoodClass(CbItemCd(0), 1, QString(), QStringLiteral("    --  대분류 --"), QString(), QStringLiteral("1"));
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
  SetComboBasicCode(CbItemCd(4), QStringLiteral("15"), QString(), QStringLiteral("   --  고객등급 --"),
                    QStringLiteral("1"));
  SetComboBasicCode(CbItemCd(6), QStringLiteral("21"), QString(),
                    QStringLiteral("   --  ") + GetGoodEtc5() + QStringLiteral(" --"), QStringLiteral("1"));
  CbAgent->setEnabled(gAgentCd == 0);
}

void RentalListFrame::Form_Activate() { ++ActivateCount; }

bool RentalListFrame::DetailPanelOpen() const { return !PlSubSerchBar->isHidden(); }

void RentalListFrame::BtnSerchSub_Click() {
  if (gBusy != 0) return;
  if (!DetailPanelOpen()) {
    PlSubSerchBar->show();
    Form_Resize();
  } else {
    ClosePanel();
  }
}

void RentalListFrame::BtnSerchSubClose_Click() {
  if (gBusy != 0) return;
  if (DetailPanelOpen()) ClosePanel();
}

// Closing resets every detailed filter to its title row; the grid keeps its
// rows until the next refresh.
void RentalListFrame::ClosePanel() {
  PlSubSerchBar->hide();
  Form_Resize();
  gBusy = -1;
  for (int i = 0; i <= 6; ++i)
    if (CbItemCd(i)->count() > 0) CbItemCd(i)->setCurrentIndex(0);
  gBusy = 0;
}

void RentalListFrame::CbItemCd_Click(int index) {
  if (gBusy != 0) return;
  if (index >= 3) {
    BtnSerch_Click();
    return;
  }
  SetMousePointer(vbHourglass);
  gBusy = -1;
  const bool ok = Trap([&] {
    QComboBox* combo = CbItemCd(index);
    const bool chosen = combo->currentIndex() > 0;
    if (index == 0) {
      if (chosen) {
        if (!OpenTenant()) return;
        SetComboGoodClass(CbItemCd(1), 2, QString(), kMiddleTitle, CategoryCode(combo->currentData()),
                          QStringLiteral("1"));
        DBCloseAll();
        if (selectFirstMiddle_ && CbItemCd(1)->count() > 1) CbItemCd(1)->setCurrentIndex(1);
      } else {
        ResetCategoryCombos();
      }
    } else if (index == 1) {
      if (chosen) {
        if (!OpenTenant()) return;
        SetComboGoodClass(CbItemCd(2), 3, QString(), kSmallTitle, CategoryCode(combo->currentData()),
                          QStringLiteral("1"));
        DBCloseAll();
      } else {
        CbItemCd(2)->clear();
        CbItemCd(2)->addItem(kSmallTitle, 999);
        CbItemCd(2)->setCurrentIndex(0);
      }
    } else if (chosen) {
      BtnSerch->setFocus();
    }
  });
  if (ok) {
    gBusy = 0;
    SetMousePointer(vbDefault);
  }
}

void RentalListFrame::FillDateKinds(int tab) {
  int selected = 0;
  const auto kinds = DateKinds(tab, &selected);
  const int busy = gBusy;
  gBusy = -1;
  CbDays->clear();
  CbDays->addItem(QStringLiteral("- 일시검색 -"), 999);
  for (const auto& k : kinds) CbDays->addItem(k.first, k.second);
  CbDays->setCurrentIndex(selected);
  gBusy = busy;
}

void RentalListFrame::TabControl_Click() {
  if (gBusy != 0) return;
  FillDateKinds(TabControl->Tab());
  BtnSerch_Click();
}

bool RentalListFrame::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, Keys(), [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

void RentalListFrame::fpSpread_DblClick(int, int) { BtnFunc_Click(1); }

void RentalListFrame::Form_Resize() {
  TrapSilently([this] {
    DataLoading->adjustSize();
    DataLoading->move((width() - DataLoading->width()) / 2, (height() - DataLoading->height()) / 2);
  });
}

// The list closes the order form only when that form was opened by this list;
// a form a board or the delivery list opened stays open.
void RentalListFrame::Form_Unload(bool&) {
  TrapSilently([] { DBCloseAll(); });
  gBusy = 0;
  for (const char* editor : {"dlgUpdateOrderCorlin", "dlgUpdateOrderStep2"}) {
    TrapSilently([&] {
      Form* f = forms::Find(QString::fromLatin1(editor));
      if (!f || !f->IsLoaded()) return;
      if (f->property("pFrm").toString() == Name()) f->Unload();
    });
  }
}

QVariantList RentalListFrame::SearchTexts() const {
  QVariantList out;
  const QString text = TxtSerch->text().trimmed();
  const int column = CbSerch->currentIndex();
  for (int i = 0; i < 10; ++i) out << (i == column && !text.isEmpty() ? QVariant(text) : QVariant());
  return out;
}

QVariantList RentalListFrame::DatePairs(int kinds) const {
  QVariantList out;
  const int kind = CbDays->currentIndex() >= 0 ? CbDays->currentData().toInt() : 999;
  const QString from = DtpDt(0)->date().toString(QStringLiteral("yyyyMMdd"));
  const QString to = DtpDt(1)->date().toString(QStringLiteral("yyyyMMdd"));
  for (int k = 0; k < kinds; ++k) {
    if (k == kind) out << from << to;
    else out << QVariant() << QVariant();
  }
  return out;
}

QVariant RentalListFrame::TypeArg() const {
  const int pos = CbType->currentIndex();
  return pos > 0 ? QVariant(QString::number(pos - 1)) : QVariant();
}

QVariant RentalListFrame::CategoryArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(CategoryCode(c->currentData())) : QVariant();
}

QVariant RentalListFrame::ItemTextArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(c->currentData().toString()) : QVariant();
}

QVariant RentalListFrame::ItemIntArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(c->currentData().toLongLong()) : QVariant();
}

QVariant RentalListFrame::BranchArg() const {
  if (gAgentCd != 0) return QVariant(qint64(gAgentCd));
  return CbAgent->currentIndex() > 0 ? QVariant(CbAgent->currentData().toLongLong()) : QVariant();
}
