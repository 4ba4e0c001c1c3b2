#include "codes/dlgBasicCode.h"

#include "codes/CodeCatalog.h"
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
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgBasicCode);

using namespace vb;

namespace {
// The code screens' rights module: the picker's inline upkeep needs its rights.

enum Col { ColMark = 1, ColKey, ColName, ColRemark, ColUse, ColEdit, ColDelete, ColOrder };

QString UseFlag(int tab) { return tab == 0 ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

dlgBasicCode::dlgBasicCode() : Form(QStringLiteral("dlgBasicCode")) {
  EnterToNext = false;
  resize(412, 631);
  auto* root = new QVBoxLayout(this);

  auto* titleBar = new QHBoxLayout;
  LblTitle.Set(1, new QLabel(this));
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("X"), this));
  titleBar->addWidget(LblTitle(1), 1);
  titleBar->addWidget(BtnTopFunc(1));
  root->addLayout(titleBar);
  LblTitle.Set(0, new QLabel(this));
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

  // The edit panel lies over the list.
  PlUpdate = new QGroupBox(this);
  auto* form = new QVBoxLayout(PlUpdate);
  Label2 = new QLabel(PlUpdate);
  Label1.Set(0, new QLabel(PlUpdate));
  Label1.Set(1, new QLabel(QStringLiteral("(한글 20자/영문 40자), (메모 : 한글 30자/영문 60자)"), PlUpdate));
  Label3 = new QLabel(QStringLiteral("특이사항"), PlUpdate);
  Label4 = new QLabel(QStringLiteral("우선순위"), PlUpdate);
  Label6 = new QLabel(QStringLiteral("(0~255까지 기재)"), PlUpdate);
  Label5 = new QLabel(QStringLiteral("사용여부"), PlUpdate);
  QLabel* captions[3] = {Label2, Label3, Label4};
  for (int i = 0; i < 3; ++i) {
    auto* back = new QFrame(PlUpdate);
    auto* row = new QHBoxLayout(back);
    row->setContentsMargins(2, 2, 2, 2);
    txtUpdate.Set(i, new QLineEdit(back));
    PLtxtBack.Set(i, back);
    auto* line = new QHBoxLayout;
    line->addWidget(captions[i]);
    row->addWidget(txtUpdate(i));
    line->addWidget(back, 1);
    if (i == 2) line->addWidget(Label6);
    form->addLayout(line);
    if (i == 0) {
      form->addWidget(Label1(0));
      form->addWidget(Label1(1));
    }
    codes::InstallFocusTint(txtUpdate(i), back);
  }
  auto* use = new QHBoxLayout;
  Option1.Set(1, new QRadioButton(QStringLiteral("사용"), PlUpdate));
  Option1.Set(0, new QRadioButton(QStringLiteral("사용안함"), PlUpdate));
  use->addWidget(Label5);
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
  codes::InstallByteLimit(txtUpdate(0), 40);
  codes::InstallByteLimit(txtUpdate(1), 60);
  codes::InstallByteLimit(txtUpdate(2), 3);
  codes::InstallNumericKeys(txtUpdate(2));

  for (int i = 0; i < 2; ++i) {
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    connect(BtnMainFunc(i), &QPushButton::clicked, this, [this, i] { BtnMainFunc_Click(i); });
    connect(BtnUpdateFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateFunc_Click(i); });
  }
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnTopFunc_Click(1); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] {
    if (gBusy == 0) BtnMainFunc_Click(1);
  });
  connect(txtUpdate(0), &QLineEdit::returnPressed, this, [this] {
    txtUpdate(1)->setFocus();
    SelectAllText(txtUpdate(1));
  });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] { Option1(1)->setFocus(); });
  connect(txtUpdate(2), &QLineEdit::returnPressed, this, [this] { BtnUpdateFunc_Click(0); });
  for (int i = 0; i < 2; ++i) {
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), Option1(i), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      txtUpdate(2)->setFocus();
      SelectAllText(txtUpdate(2));
    });
  }
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  connect(fpSpread, &Spread::Click, this, &dlgBasicCode::fpSpread_Click);
  connect(fpSpread, &Spread::DblClick, this, &dlgBasicCode::fpSpread_DblClick);
  connect(fpSpread, &Spread::ButtonClicked, this, &dlgBasicCode::fpSpread_ButtonClicked);
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      fpSpread_Enter();
    }
  });
}

void dlgBasicCode::SetBasicType(const QString& basicType) {
  Load();
  basicType_ = basicType;
  codes::PickerGroup g;
  if (codes::FindPickerGroup(basicType, g)) {
    const QString particle = g.setting ? QStringLiteral("를") : QStringLiteral("을");
    SetCaption(QStringLiteral("[") + g.title + QStringLiteral("] 항목설정"));
    LblTitle(0)->setText(g.label + particle + QStringLiteral(" 설정하여 주십시오.!"));
    LblTitle(1)->setText(g.label);
    PlUpdate->setTitle(g.label);
    Label2->setText(g.label);
    Label1(0)->setText(g.label + particle + QStringLiteral(" 입력하여 주십시오."));
    fpSpread->SetText(ColName, 0, g.label);
  }
  if (basicType == QLatin1String("21")) {
    Label3->setText(QStringLiteral("운송장조회"));
    fpSpread->SetText(ColRemark, 0, QStringLiteral("운송장조회"));
  }
  InitCodeGrid();
  if (basicType == QLatin1String("06")) codes::InstallNumericKeys(txtUpdate(1));
}

void dlgBasicCode::Form_Load() {
  SetBusy(-1, this);
  Trap([this] { InitCodeGrid(); });
  BtnUse_Look();
  SetBusy(0, this);
}

void dlgBasicCode::Form_FirstActivate() {
  Trap([this] {
    codes::OpenConnection();
    LoadCodeList();
    DBCloseAll();
  });
}

void dlgBasicCode::InitCodeGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  s->SetMaxRows(0);
  s->SetMaxCols(8);
  s->SetFont(QStringLiteral("굴림"));
  s->SetDAutoHeadings(false);
  s->SetDAutoCellTypes(false);
  s->SetRowHeadersShow(false);
  s->SetOperationMode(Spread::OperationModeNormal);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 16);
  s->SetProtect(true);
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetLock(true);
  s->SetCellBorder(-1, -1, -1, -1, Spread::BorderTypeLeft | Spread::BorderTypeRight | Spread::BorderTypeTop | Spread::BorderTypeBottom,
                  Spread::Rgb(223, 223, 223), Spread::BorderStyleSolid);

  const QString nameHeader = Label2->text();
  const QString remarkHeader = Label3->text();
  const struct {
    int col;
    const char* header;
    double width;
  } cols[] = {{ColMark, "선택", 4}, {ColKey, "", 0}, {ColName, "", 15.1}, {ColRemark, "", 15},
              {ColUse, "사용여부", 0}, {ColEdit, "수정", 4}, {ColDelete, "삭제", 4}, {ColOrder, "", 0}};
  for (const auto& c : cols) {
    s->SetColWidth(c.col, c.width);
    s->SetText(c.col, 0, QString::fromUtf8(c.header));
  }
  s->SetText(ColName, 0, nameHeader);
  s->SetText(ColRemark, 0, remarkHeader);
  s->SetCol(ColMark);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypePicture);
  HideCol(s, ColKey);
  HideCol(s, ColUse);
  HideCol(s, ColOrder);
  codes::ColumnBackColor(s, ColName, Spread::Rgb(253, 241, 227));
  if (basicType_ == QLatin1String("06")) SetColNumber(s, ColRemark);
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

void dlgBasicCode::LoadCodeList() {
  SetBusy(-1, this);
  try {
    const QString text = TxtSerch->text().trimmed();
    const bool opened = DBOpenRecordset(QStringLiteral("EXEC sR_BasicCode ?, ?, ?"),
                                        {basicType_, UseFlag(useTab_), text.isEmpty() ? QVariant() : QVariant(text)});
    if (opened) {
      const int n = gAdoRs->RecordCount();
      fpSpread->SetMaxRows(n);
      for (int row = 1; row <= n; ++row, gAdoRs->MoveNext()) {
        fpSpread->SetText(ColKey, row, gAdoRs->Text("BasicCd"));
        fpSpread->SetText(ColName, row, gAdoRs->Text("Value1"));
        fpSpread->SetText(ColRemark, row, gAdoRs->Text("Value2"));
        fpSpread->SetText(ColUse, row, gAdoRs->Text("IsUse"));
        fpSpread->SetText(ColOrder, row, gAdoRs->IsNull("OrderKey") ? QStringLiteral("0") : gAdoRs->Text("OrderKey"));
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

void dlgBasicCode::Search() {
  fpSpread->SetReDraw(false);
  InitCodeGrid();
  fpSpread->SetReDraw(true);
  codes::OpenConnection();
  LoadCodeList();
  DBCloseAll();
}

void dlgBasicCode::BtnUse_Look() {
  for (int i = 0; i < 2; ++i) {
    BtnUse(i)->setStyleSheet(i == useTab_ ? QStringLiteral("background: rgb(255,255,255);")
                                          : QStringLiteral("background: rgb(247,247,247);"));
    PicTolBtnLine(i)->setVisible(i == useTab_);
  }
  BtnUse(useTab_)->raise();
}

void dlgBasicCode::BtnUse_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    useTab_ = index;
    BtnUse_Look();
    Search();
  });
}

void dlgBasicCode::MarkRow(int row) {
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

void dlgBasicCode::fpSpread_Click(int col, int row) {
  Q_UNUSED(col);
  if (gBusy != 0 || row < 1) return;
  Trap([&] { MarkRow(row); });
}

void dlgBasicCode::fpSpread_DblClick(int col, int row) {
  if (gBusy != 0 || row < 1) return;
  if (col >= 1 && col <= 4) HandBack();
}

void dlgBasicCode::fpSpread_Enter() {
  const int col = fpSpread->ActiveCol();
  if (col >= 1 && col <= 4) HandBack();
}

void dlgBasicCode::fpSpread_ButtonClicked(int col, int row, int buttonDown) {
  Q_UNUSED(buttonDown);
  if (gBusy != 0 || row < 1) return;
  fpSpread->SetActiveCell(col, row);
  if (col == ColEdit) EditCode(row);
  else if (col == ColDelete) DeleteCode(row);
}

void dlgBasicCode::BtnMainFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCode();
  else Trap([this] { Search(); });
}

void dlgBasicCode::BtnUpdateFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) SaveCode();
  else PlUpdate->hide();
}

void dlgBasicCode::BtnTopFunc_Click(int) {
  if (gBusy != 0) return;
  Unload();
}

void dlgBasicCode::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) HandBack();
  else Unload();
}

bool dlgBasicCode::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnMainFunc_Click(0); return true;
    case Qt::Key_F12: BtnFunc_Click(0); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}

QString dlgBasicCode::PanelCaption() const { return PlUpdate->title(); }

void dlgBasicCode::AddCode() {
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

void dlgBasicCode::EditCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  if (!PlUpdate->isHidden()) {
    PlUpdate->hide();
    return;
  }
  newCode_ = false;
  codepicker::SetTag(txtUpdate(0), GetCellText(fpSpread, ColKey, row));
  txtUpdate(0)->setText(GetCellText(fpSpread, ColName, row));
  txtUpdate(1)->setText(GetCellText(fpSpread, ColRemark, row));
  txtUpdate(2)->setText(GetCellText(fpSpread, ColOrder, row));
  const QString use = GetCellText(fpSpread, ColUse, row);
  if (use == QLatin1String("1")) Option1(1)->setChecked(true);
  else if (use == QLatin1String("0")) Option1(0)->setChecked(true);
  PlUpdate->show();
  PlUpdate->raise();
  txtUpdate(0)->setFocus();
}

void dlgBasicCode::SaveCode() {
  QString caption = PanelCaption();
  caption.remove(u' ');
  if (!CheckRequired(txtUpdate(0), caption)) return;

  // The order position must be a whole number from 0 to 255 (the key filter
  // also lets "-", "." and "/" through).
  const QString orderText = txtUpdate(2)->text().trimmed();
  qint64 order = 0;
  if (!orderText.isEmpty() && (!codes::ParseWholeNumber(orderText, order) || order < 0 || order > 255)) {
    MsgBox(QStringLiteral("우선순위 : 우선순위는 0~255까지의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("우선순위"));
    txtUpdate(2)->setFocus();
    SelectAllText(txtUpdate(2));
    return;
  }

  Trap([&] {
    const QString name = txtUpdate(0)->text().trimmed();
    const QString remark = txtUpdate(1)->text().trimmed();
    const QVariant remarkValue = remark.isEmpty() ? QVariant() : QVariant(remark);
    const QVariant orderValue = orderText.isEmpty() ? QVariant() : QVariant(FormatAmount(orderText, QString()).toInt());
    const QString use = Option1(1)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    codes::OpenConnection();
    bool ok = false;
    if (newCode_) {
      if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM BasicCode WHERE BasicType = ? AND Value1 = ?"),
                           {basicType_, name})) {
        // Reported; nothing is written.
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
      ok = DBExecute(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1, Value2, IsUse, OrderKey, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, getdate())"),
                     {basicType_, name, remarkValue, use, orderValue});
    } else {
      ok = DBExecute(QStringLiteral("UPDATE BasicCode SET Value1 = ?, Value2 = ?, IsUse = ?, OrderKey = ? WHERE BasicCd = ?"),
                     {name, remarkValue, use, orderValue, codepicker::Tag(txtUpdate(0)).toLongLong()});
    }
    if (ok) {
      PlUpdate->hide();
      const QString word = newCode_ ? QStringLiteral("등록") : QStringLiteral("수정");
      MsgBox(QStringLiteral("정상적으로 ") + PanelCaption() + QStringLiteral("를 ") + word + QStringLiteral(" 하였습니다."),
             vbOKOnly + vbInformation, PanelCaption() + u' ' + word + QStringLiteral("완료"));
    }
    DBCloseAll();
    PlUpdate->hide();
    Search();
  });
}

void dlgBasicCode::DeleteCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  Trap([&] {
    const QString key = GetCellText(fpSpread, ColKey, row);
    if (key.isEmpty()) {
      MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 항목을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
             QStringLiteral("항목 삭제"));
      return;
    }
    const QString name = GetCellText(fpSpread, ColName, row);
    if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("을(를) 삭제하시겠습니까.?"), vbYesNo + vbQuestion,
               QStringLiteral("항목 삭제")) == vbNo)
      return;
    codes::OpenConnection();
    // A code that records still store is not deleted: the message names where.
    if (!DBOpenRecordset(QStringLiteral("EXEC sR_BasicCodeUse ?"), {key.toLongLong()})) {
      Search();
      return;
    }
    if (gAdoRs->RecordCount() > 0) {
      QString where = gAdoRs->Text("UseNm");
      bool payment = false;
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
        if (gAdoRs->Text("TableNm") == QLatin1String("OrderPayment")) payment = true;
      const QString text = payment ? QStringLiteral("기초코드 삭제 : ") + name +
                                         QStringLiteral("으로 등록된 입금타입이 있습니다. 삭제 하실수 없습니다.")
                                   : QStringLiteral("기초코드 삭제 : ") + name + QStringLiteral("(으)로 등록된 ") + where +
                                         QStringLiteral("이(가) 있습니다. 삭제 하실수 없습니다.");
      MsgBox(text + codes::kCrlf + codes::kCrlf + QStringLiteral("비사용시 '사용안함'으로 수정하시길 바랍니다."),
             vbOKOnly + vbCritical, QStringLiteral("삭제불가!"));
      DBCloseAll();
      return;
    }
    if (DBExecute(QStringLiteral("DELETE FROM BasicCode WHERE BasicCd = ?"), {key.toLongLong()}))
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    DBCloseAll();
    Search();
  });
}

void dlgBasicCode::HandBack() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  const QString key = nFrmNm.trimmed();
  if (key.isEmpty()) return;
  const bool written = Trap([&] {
    const int row = fpSpread->ActiveRow();
    codepicker::PickedCode code{basicType_, GetCellText(fpSpread, ColKey, row),
                                GetCellText(fpSpread, ColName, row), GetCellText(fpSpread, ColRemark, row)};
    // A key no editor has registered writes nothing; the picker closes all the same.
    codepicker::HandBack(key, code);
  });
  if (written) Unload();
}
