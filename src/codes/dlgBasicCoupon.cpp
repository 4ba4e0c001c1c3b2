#include "codes/dlgBasicCoupon.h"

#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "core/ModSpread.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgBasicCoupon);

using namespace vb;

namespace couponpicker {
void RegisterTarget(const QString& callerKey, std::function<void(const PickedCoupon&)> writer) {
  handback::Register<PickedCoupon>(handback::kCoupon, callerKey, std::move(writer));
}
bool HasTarget(const QString& callerKey) { return handback::Has(handback::kCoupon, callerKey); }

bool HandBack(const QString& callerKey, const PickedCoupon& kind) {
  return handback::HandBack(handback::kCoupon, callerKey, kind);
}

void WriteCustomerCoupon(QLineEdit* coupon, QLineEdit* totalCount, QLineEdit* currentCount, const PickedCoupon& kind) {
  coupon->setText(kind.name);
  codepicker::SetTag(coupon, kind.key);
  totalCount->setText(kind.count);
  if (!currentCount->text().trimmed().isEmpty() &&
      MsgBox(QStringLiteral("쿠폰 갱신 : 쿠폰 이용횟수를 재 설정 하시겠습니까"), vbYesNo + vbQuestion,
             QStringLiteral("쿠폰 재설정")) == vbYes)
    currentCount->clear();
}
}  // namespace couponpicker

namespace {
// The coupon kinds are kept under the rights of the code screens.
const QString kPanel = QStringLiteral("대여쿠폰");

enum Col { ColMark = 1, ColKey, ColName, ColAmt, ColCnt, ColUse, ColEdit, ColDelete };

QVariant NumberOrNull(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  return QVariant(FormatAmount(t, QString()).toLongLong());
}
}  // namespace

dlgBasicCoupon::dlgBasicCoupon() : Form(QStringLiteral("dlgBasicCoupon")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("쿠폰관리"));
  resize(412, 631);
  auto* root = new QVBoxLayout(this);
  auto* titleBar = new QHBoxLayout;
  LblTitle.Set(1, new QLabel(QStringLiteral("쿠폰관리"), this));
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("X"), this));
  titleBar->addWidget(LblTitle(1), 1);
  titleBar->addWidget(BtnTopFunc(1));
  root->addLayout(titleBar);
  LblTitle.Set(0, new QLabel(QStringLiteral("사용하실 쿠폰을 설정합니다."), this));
  LblTitle.Set(2, new QLabel(QStringLiteral("(해당 항목을 더블클릭 또는 선택버튼을 클릭하여 주십시오.!)"), this));
  root->addWidget(LblTitle(0));
  root->addWidget(LblTitle(2));

  auto* tabs = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* col = new QVBoxLayout;
    BtnUse.Set(i, new QPushButton(i == 0 ? QStringLiteral("사용") : QStringLiteral("사용안함"), this));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    PicTolBtnLine.Set(i, line);
    col->addWidget(BtnUse(i));
    col->addWidget(line);
    tabs->addLayout(col);
    connect(BtnUse(i), &QPushButton::clicked, this, [this, i] { BtnUse_Click(i); });
  }
  tabs->addStretch();
  root->addLayout(tabs);

  auto* search = new QHBoxLayout;
  TxtSerch = new QLineEdit(this);
  BtnMainFunc.Set(1, new QPushButton(QStringLiteral("검색"), this));
  BtnMainFunc.Set(0, new QPushButton(QStringLiteral("추가하기(F2)"), this));
  search->addWidget(TxtSerch, 1);
  search->addWidget(BtnMainFunc(1));
  search->addWidget(BtnMainFunc(0));
  root->addLayout(search);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  LblTotalCnt = new QLabel(this);
  root->addWidget(LblTotalCnt);
  auto* buttons = new QHBoxLayout;
  BtnFunc.Set(0, new QPushButton(QStringLiteral("적용(F12)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(&E)"), this));
  buttons->addStretch();
  buttons->addWidget(BtnFunc(0));
  buttons->addWidget(BtnFunc(1));
  root->addLayout(buttons);

  PlUpdate = new QGroupBox(kPanel, this);
  auto* form = new QVBoxLayout(PlUpdate);
  const char* labels[] = {"쿠폰명칭", "쿠폰금액", "이용횟수"};
  for (int i = 0; i < 3; ++i) {
    auto* back = new QFrame(PlUpdate);
    auto* row = new QHBoxLayout(back);
    row->setContentsMargins(2, 2, 2, 2);
    txtUpdate.Set(i, new QLineEdit(back));
    row->addWidget(txtUpdate(i));
    PLtxtBack.Set(i, back);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::fromUtf8(labels[i]), PlUpdate));
    line->addWidget(back, 1);
    form->addLayout(line);
    if (i == 0) form->addWidget(new QLabel(QStringLiteral("쿠폰명을 입력하여 주십시오."), PlUpdate));
    codes::InstallFocusTint(txtUpdate(i), back);
  }
  auto* use = new QHBoxLayout;
  Option1.Set(1, new QRadioButton(QStringLiteral("사용"), PlUpdate));
  Option1.Set(0, new QRadioButton(QStringLiteral("사용안함"), PlUpdate));
  use->addWidget(new QLabel(QStringLiteral("사용여부"), PlUpdate));
  use->addWidget(Option1(1));
  use->addWidget(Option1(0));
  form->addLayout(use);
  auto* panelButtons = new QHBoxLayout;
  BtnUpdateFunc.Set(0, new QPushButton(QStringLiteral("확인"), PlUpdate));
  BtnUpdateFunc.Set(1, new QPushButton(QStringLiteral("취소"), PlUpdate));
  panelButtons->addStretch();
  panelButtons->addWidget(BtnUpdateFunc(0));
  panelButtons->addWidget(BtnUpdateFunc(1));
  form->addLayout(panelButtons);
  PlUpdate->move(45, 166);
  PlUpdate->resize(322, 230);
  PlUpdate->hide();

  codes::InstallByteLimit(TxtSerch, 40);
  codes::InstallByteLimit(txtUpdate(0), 100);
  codes::InstallByteLimit(txtUpdate(1), 15);
  codes::InstallByteLimit(txtUpdate(2), 4);
  codes::InstallNumericKeys(txtUpdate(1));
  codes::InstallNumericKeys(txtUpdate(2));
  connect(txtUpdate(1), &QLineEdit::textChanged, this, [this] {
    if (gBusy == 0) FormatThousands(txtUpdate(1));
  });

  for (int i = 0; i < 2; ++i) {
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    connect(BtnMainFunc(i), &QPushButton::clicked, this, [this, i] { BtnMainFunc_Click(i); });
    connect(BtnUpdateFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateFunc_Click(i); });
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), Option1(i), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { BtnUpdateFunc_Click(0); });
  }
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnTopFunc_Click(1); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] {
    if (gBusy == 0) BtnMainFunc_Click(1);
  });
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(1)->setFocus();
    SelectAllText(txtUpdate(1));
  });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(2)->setFocus();
    SelectAllText(txtUpdate(2));
  });
  connect(txtUpdate(2), &QLineEdit::returnPressed, this, [this] { Option1(1)->setFocus(); });
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  connect(fpSpread, &Spread::Click, this, &dlgBasicCoupon::fpSpread_Click);
  connect(fpSpread, &Spread::DblClick, this, &dlgBasicCoupon::fpSpread_DblClick);
  connect(fpSpread, &Spread::ButtonClicked, this, &dlgBasicCoupon::fpSpread_ButtonClicked);
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      fpSpread_Enter();
    }
  });
}

void dlgBasicCoupon::Form_Load() {
  SetBusy(-1, this);
  Trap([this] { InitCouponGrid(); });
  BtnUse_Look();
  SetBusy(0, this);
}

void dlgBasicCoupon::Form_FirstActivate() {
  Trap([this] {
    codes::OpenConnection();
    LoadCouponList();
    DBCloseAll();
  });
}

void dlgBasicCoupon::InitCouponGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  s->SetMaxRows(0);
  s->SetMaxCols(8);
  s->SetFont(QStringLiteral("굴림"));
  s->SetDAutoHeadings(false);
  s->SetDAutoCellTypes(false);
  s->SetRowHeadersShow(false);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 16);
  s->SetProtect(true);
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetLock(true);
  s->SetCellBorder(-1, -1, -1, -1, Spread::BorderTypeLeft | Spread::BorderTypeRight | Spread::BorderTypeTop | Spread::BorderTypeBottom,
                  Spread::Rgb(223, 223, 223), Spread::BorderStyleSolid);
  const struct {
    const char* header;
    double width;
  } cols[] = {{"선택", 4},     {"", 0},        {"쿠폰명칭", 24.2}, {"쿠폰금액", 10},
              {"사용횟수", 10}, {"사용여부", 0}, {"수정", 4},        {"삭제", 4}};
  for (int c = 1; c <= 8; ++c) {
    s->SetColWidth(c, cols[c - 1].width);
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].header));
  }
  s->SetCol(ColMark);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypePicture);
  HideCol(s, ColKey);
  HideCol(s, ColUse);
  SetColNumber(s, ColAmt);
  codes::CenterColumn(s, ColCnt);
  for (int col : {int(ColEdit), int(ColDelete)}) {
    s->SetCol(col);
    s->SetRow(-1);
    s->SetCellType(Spread::CellTypeButton);
    s->SetTypeButtonText(col == ColEdit ? QStringLiteral("수정") : QStringLiteral("삭제"));
    s->SetTypeButtonColor(Spread::Rgb(255, 255, 255));
    s->SetLock(false);
  }
  s->SetReDraw(true);
}

void dlgBasicCoupon::LoadCouponList() {
  SetBusy(-1, this);
  try {
    QString sql = QStringLiteral("SELECT CpCd, CpNm, CpAmt, CpCnt, IsUse FROM BasicCoupon WHERE IsUse = ?");
    QVariantList args{useTab_ == 0 ? QStringLiteral("1") : QStringLiteral("0")};
    const QString text = TxtSerch->text().trimmed();
    if (!text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Contains(QStringLiteral("CpNm"));
      args << text;
    }
    sql += QStringLiteral(" ORDER BY CpCnt");
    if (DBOpenRecordset(sql, args)) {
      const int n = gAdoRs->RecordCount();
      fpSpread->SetMaxRows(n);
      for (int row = 1; row <= n; ++row, gAdoRs->MoveNext()) {
        fpSpread->SetText(ColKey, row, gAdoRs->Text("CpCd"));
        fpSpread->SetText(ColName, row, gAdoRs->Text("CpNm"));
        fpSpread->SetText(ColAmt, row, gAdoRs->Text("CpAmt"));
        fpSpread->SetText(ColCnt, row, gAdoRs->Text("CpCnt"));
        fpSpread->SetText(ColUse, row, gAdoRs->Text("IsUse"));
      }
    }
    SetBusy(0, this);
    LblTotalCnt->setText(QStringLiteral("총 ") + QString::number(fpSpread->MaxRows()) + QStringLiteral("개"));
    if (fpSpread->MaxRows() == 0) {
      TxtSerch->setFocus();
    } else {
      fpSpread->setFocus();
      fpSpread->SetActiveCell(ColName, 1);
      MarkRow(1);
    }
  } catch (...) {
    SetBusy(0, this);
    throw;
  }
}

void dlgBasicCoupon::Search() {
  fpSpread->SetReDraw(false);
  InitCouponGrid();
  fpSpread->SetReDraw(true);
  codes::OpenConnection();
  LoadCouponList();
  DBCloseAll();
}

void dlgBasicCoupon::BtnUse_Look() {
  for (int i = 0; i < 2; ++i) {
    BtnUse(i)->setStyleSheet(i == useTab_ ? QStringLiteral("background: rgb(255,255,255);")
                                          : QStringLiteral("background: rgb(247,247,247);"));
    PicTolBtnLine(i)->setVisible(i == useTab_);
  }
  BtnUse(useTab_)->raise();
}

void dlgBasicCoupon::BtnUse_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    useTab_ = index;
    BtnUse_Look();
    Search();
  });
}

void dlgBasicCoupon::MarkRow(int row) {
  Spread* s = fpSpread;
  if (row < 1 || row > s->MaxRows()) return;
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetBackColor(Spread::Rgb(255, 255, 255));
  s->SetCol(-1);
  s->SetRow(row);
  s->SetBackColor(Spread::Rgb(255, 255, 214));
  s->SetCol(ColMark);
  s->SetRow(-1);
  s->SetTypePictPicture(QPixmap());
  s->SetCol(ColMark);
  s->SetRow(row);
  s->SetTypePictPicture(codes::RowMarker());
}

void dlgBasicCoupon::fpSpread_Click(int, int row) {
  if (gBusy != 0 || row < 1) return;
  Trap([&] { MarkRow(row); });
}

void dlgBasicCoupon::fpSpread_DblClick(int col, int row) {
  if (gBusy != 0 || row < 1) return;
  if (col >= 1 && col <= 5) HandBack();
}

void dlgBasicCoupon::fpSpread_Enter() {
  const int col = fpSpread->ActiveCol();
  if (col >= 1 && col <= 5) HandBack();
}

void dlgBasicCoupon::fpSpread_ButtonClicked(int col, int row, int) {
  if (gBusy != 0 || row < 1) return;
  fpSpread->SetActiveCell(col, row);
  if (col == ColEdit) EditCode(row);
  else if (col == ColDelete) DeleteCode(row);
}

void dlgBasicCoupon::BtnMainFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCode();
  else Trap([this] { Search(); });
}

void dlgBasicCoupon::BtnUpdateFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) SaveCode();
  else PlUpdate->hide();
}

void dlgBasicCoupon::BtnTopFunc_Click(int) {
  if (gBusy != 0) return;
  Unload();
}

void dlgBasicCoupon::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) HandBack();
  else Unload();
}

bool dlgBasicCoupon::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnMainFunc_Click(0); return true;
    case Qt::Key_F12: BtnFunc_Click(0); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}

void dlgBasicCoupon::AddCode() {
  if (!PlUpdate->isHidden()) {
    PlUpdate->hide();
    return;
  }
  newCode_ = true;
  PlUpdate->show();
  PlUpdate->raise();
  codepicker::SetTag(txtUpdate(0), QString());
  for (int i = 0; i < 3; ++i) txtUpdate(i)->clear();
  Option1(1)->setChecked(true);
  txtUpdate(0)->setFocus();
}

void dlgBasicCoupon::EditCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  if (!PlUpdate->isHidden()) {
    PlUpdate->hide();
    return;
  }
  newCode_ = false;
  codepicker::SetTag(txtUpdate(0), GetCellText(fpSpread, ColKey, row));
  txtUpdate(0)->setText(GetCellText(fpSpread, ColName, row));
  txtUpdate(1)->setText(GetCellText(fpSpread, ColAmt, row));
  txtUpdate(2)->setText(GetCellText(fpSpread, ColCnt, row));
  const QString use = GetCellText(fpSpread, ColUse, row);
  if (use == QLatin1String("1")) Option1(1)->setChecked(true);
  else if (use == QLatin1String("0")) Option1(0)->setChecked(true);
  PlUpdate->show();
  PlUpdate->raise();
  txtUpdate(0)->setFocus();
}

void dlgBasicCoupon::SaveCode() {
  if (!CheckRequired(txtUpdate(0), kPanel)) return;
  // Amount and number of uses must be whole numbers (the key filter also
  // lets "-", "." and "/" through); nothing is written otherwise.
  const struct {
    int index;
    const char* field;
  } numbers[] = {{1, "쿠폰금액"}, {2, "이용횟수"}};
  for (const auto& n : numbers) {
    const QString t = txtUpdate(n.index)->text().trimmed();
    qint64 v = 0;
    if (!t.isEmpty() && (!codes::ParseWholeNumber(t, v) || v < 0)) {
      MsgBox(QString::fromUtf8(n.field) + QStringLiteral(" : 0 이상의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
             kPanel);
      txtUpdate(n.index)->setFocus();
      SelectAllText(txtUpdate(n.index));
      return;
    }
  }
  Trap([&] {
    const QString name = txtUpdate(0)->text().trimmed();
    const QVariant amount = NumberOrNull(txtUpdate(1)->text());
    const QVariant count = NumberOrNull(txtUpdate(2)->text());
    const QString use = Option1(1)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    codes::OpenConnection();
    bool ok = false;
    if (newCode_) {
      if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCoupon WHERE CpNm = ?"), {name})) {
        PlUpdate->hide();
        Search();
        return;
      }
      if (gAdoRs->Int("Cnt") > 0 &&
          MsgBox(QStringLiteral("중복등록 : 이미 등록된 [") + name +
                     QStringLiteral("] 라는 명칭이 있습니다. 그래도 계속 등록하시겠습니까?"),
                 vbYesNo + vbQuestion, QStringLiteral("중복등록")) == vbNo) {
        DBCloseAll();
        PlUpdate->hide();
        return;
      }
      ok = DBExecute(QStringLiteral("INSERT INTO BasicCoupon (CpNm, CpAmt, CpCnt, IsUse, RegDt) VALUES (?, ?, ?, ?, getdate())"),
                     {name, amount, count, use});
    } else {
      ok = DBExecute(QStringLiteral("UPDATE BasicCoupon SET CpNm = ?, CpAmt = ?, CpCnt = ?, IsUse = ? WHERE CpCd = ?"),
                     {name, amount, count, use, codepicker::Tag(txtUpdate(0)).toLongLong()});
    }
    if (ok) {
      PlUpdate->hide();
      const QString word = newCode_ ? QStringLiteral("등록") : QStringLiteral("수정");
      MsgBox(QStringLiteral("정상적으로 ") + kPanel + QStringLiteral("를 ") + word + QStringLiteral(" 하였습니다."),
             vbOKOnly + vbInformation, kPanel + u' ' + word + QStringLiteral("완료"));
    }
    DBCloseAll();
    PlUpdate->hide();
    Search();
  });
}

void dlgBasicCoupon::DeleteCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  Trap([&] {
    const QString key = GetCellText(fpSpread, ColKey, row);
    if (key.isEmpty()) {
      MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 항목을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
             QStringLiteral("항목 삭제"));
      return;
    }
    if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColName, row) +
                   QStringLiteral("을(를) 삭제하시겠습니까.?"),
               vbYesNo + vbQuestion, QStringLiteral("쿠폰 삭제")) == vbNo)
      return;
    codes::OpenConnection();
    if (DBExecute(QStringLiteral("EXEC sD_BasicCoupon ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 쿠폰이 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
    DBCloseAll();
    Search();
  });
}

void dlgBasicCoupon::HandBack() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  const QString key = nFrmNm.trimmed();
  if (key.isEmpty()) return;
  const bool written = Trap([&] {
    const int row = fpSpread->ActiveRow();
    const couponpicker::PickedCoupon kind{GetCellText(fpSpread, ColKey, row), GetCellText(fpSpread, ColName, row),
                                          GetCellText(fpSpread, ColCnt, row)};
    if (!couponpicker::HandBack(key, kind))
      MsgBox(QStringLiteral("적용오류 : [") + key + QStringLiteral("] 에 해당하는 입력항목이 없습니다. 확인하여 주십시오."),
             vbOKOnly + vbCritical, QStringLiteral("항목 적용"));
  });
  if (written) Unload();
}
