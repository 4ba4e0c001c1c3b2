/*
 * Builds the editor form for its level, fills it for a new or a stored category and writes it back
 * through sI_Good_Mst or sU_Good_Mst. A new category needs pboolAdd and the opener's parents set
 * before the form loads, while an edit goes through Sp_GetGoodMst, which loads the form itself.
 * Choosing a large category refills the middle ones, and either choice recomputes the order
 * numbers. filling_ silences those handlers while code fills the choosers, and gBusy holds off
 * user input during loading. A save checks the fields, warns of a duplicate name, writes, tells
 * the opener and closes.
 */
#include "goods/GoodCategoryEditor.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "goods/GoodCategory.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

namespace {
const QString kGoodCategoryEditorLargeTitle = QString(21, u' ') + QStringLiteral("--   대분류    --");
const QString kGoodCategoryEditorMiddleTitle = QString(21, u' ') + QStringLiteral("--   중분류    --");
const QString kParentMissing = QStringLiteral(
    "필수항목 : 상품분류는 필수항목입니다. 상품분류 자동 지정은 [환경설정]-[프로그램 설정]에서 설정이 가능합니다.!!!");

// Binds both the main Return key and the keypad Enter. WidgetShortcut limits them to the moment
// when `w` itself has the focus, so each control can have its own next step.
void OnEnter(QWidget* w, QObject* ctx, std::function<void()> fn) {
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), w, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(enter, &QShortcut::activated, ctx, fn);
  auto* enter2 = new QShortcut(QKeySequence(Qt::Key_Enter), w, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(enter2, &QShortcut::activated, ctx, fn);
}
}  // namespace

GoodCategoryEditor::GoodCategoryEditor(const QString& name, int level) : Form(name), level_(level) {
  EnterToNext = false;
  const QString word = goodcat::LevelWord(level);
  // Reads three characters, so the level must be 1 to 3; LevelWord gives an empty word for others.
  // "대분류" becomes "대 분 류".
  const QString spaced = QString(word.at(0)) + u' ' + word.at(1) + u' ' + word.at(2);
  SetCaption(word + QStringLiteral(" 등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(word + QStringLiteral(" 등록"), this);
  Label5 = new QLabel(QStringLiteral("(") + word + QStringLiteral(" 명칭을 입력하여 주십시오.)"), this);
  root->addWidget(Label6);
  root->addWidget(Label5);
  LblKey = new QLabel(QStringLiteral("1. ") + spaced, this);
  root->addWidget(LblKey);

  auto* grid = new QGridLayout;
  int row = 0;
  // A chooser is made only where the level has such a parent; otherwise its pointer stays null,
  // which the handlers and Form_Load test for. `row` moves on only for lines really added, so the
  // grid has no gaps.
  if (level >= 2) {
    LblTitle.Set(111, new QLabel(QStringLiteral("대 분 류"), this));
    CbGoods = new QComboBox(this);
    grid->addWidget(LblTitle(111), row, 0);
    grid->addWidget(CbGoods, row++, 1);
  }
  if (level == 3) {
    LblTitle.Set(3, new QLabel(QStringLiteral("중 분 류"), this));
    CbGoodSubs = new QComboBox(this);
    grid->addWidget(LblTitle(3), row, 0);
    grid->addWidget(CbGoodSubs, row++, 1);
  }
  Label4 = new QLabel(QStringLiteral("※"), this);
  LblTitle.Set(0, new QLabel(spaced, this));
  PLtxtBack.Set(0, new QFrame(this));
  txtUpdate.Set(0, new QLineEdit(PLtxtBack(0)));
  auto* back = new QHBoxLayout(PLtxtBack(0));
  back->setContentsMargins(1, 1, 1, 1);
  back->addWidget(txtUpdate(0));
  auto* nameLine = new QHBoxLayout;
  nameLine->addWidget(Label4);
  nameLine->addWidget(LblTitle(0));
  grid->addLayout(nameLine, row, 0);
  grid->addWidget(PLtxtBack(0), row++, 1);
  LblTitle.Set(1, new QLabel(QStringLiteral("사용여부"), this));
  OptUseType.Set(1, new QRadioButton(QStringLiteral(" 사  용"), this));
  OptUseType.Set(0, new QRadioButton(QStringLiteral(" 안  함"), this));
  auto* use = new QHBoxLayout;
  use->addWidget(OptUseType(1));
  use->addWidget(OptUseType(0));
  grid->addWidget(LblTitle(1), row, 0);
  grid->addLayout(use, row++, 1);
  LblTitle.Set(2, new QLabel(QStringLiteral("우선순위"), this));
  CbCnt = new QComboBox(this);
  grid->addWidget(LblTitle(2), row, 0);
  grid->addWidget(CbCnt, row++, 1);
  root->addLayout(grid);
  root->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));

  AddSaveCloseButtons(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });
  OptUseType(1)->setChecked(true);

  // 150 is also the size of @MstNm in CallSave; the two have to change together.
  InstallByteLimit(txtUpdate(0), 150);
  InstallFocusTint(txtUpdate(0), PLtxtBack(0));
  // Enter: the name moves to the order choice, which saves.
  OnEnter(txtUpdate(0), this, [this] { CbCnt->setFocus(); });
  OnEnter(CbCnt, this, [this] {
    if (gBusy == 0) BtnFunc_Click(0);
  });
  if (CbGoods) {
    OnEnter(CbGoods, this, [this] {
      if (gBusy != 0) return;
      if (CbGoodSubs) CbGoodSubs->setFocus();
      else txtUpdate(0)->setFocus();
    });
    // Any index change counts, also one made by code, so a fill has to set filling_ first.
    connect(CbGoods, &QComboBox::currentIndexChanged, this, [this] { LargeChanged(); });
  }
  if (CbGoodSubs) {
    OnEnter(CbGoodSubs, this, [this] {
      if (gBusy == 0) txtUpdate(0)->setFocus();
    });
    connect(CbGoodSubs, &QComboBox::currentIndexChanged, this, [this] {
      // While LargeChanged refills this chooser the range is left alone, as LargeChanged refreshes
      // it once at the end.
      if (!filling_) Trap([this] { RefreshOrderRange(); });
    });
  }
}

void GoodCategoryEditor::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &GoodCategoryEditor::saved, pFrm, opener, name, std::move(onSaved));
}

void GoodCategoryEditor::Form_Load() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  // FillChooser moves the current row, and without this flag LargeChanged would refill the middle
  // chooser and close the connection in the middle of the load.
  filling_ = true;
  Trap([this] {
    DBOpenConnectionWithRetry();
    // In an edit the choosers stay unfilled here; Sp_GetGoodMst fills them with the stored parents
    // afterwards.
    if (pboolAdd) {
      if (CbGoods) goodcat::FillChooser(CbGoods, 1, NewLargeCd(), kGoodCategoryEditorLargeTitle, QString());
      if (CbGoodSubs) goodcat::FillChooser(CbGoodSubs, 2, NewMiddleCd(), kGoodCategoryEditorMiddleTitle, NewLargeCd());
    }
    // Comes after the choosers, since ParentForRange reads the parent from them. A new middle
    // category beside siblings numbered 0 and 1 is offered 0 to 2.
    FillOrderChoice(goodcat::OrderRange(level_, ParentForRange(), QString(), 0), 0);
    DBCloseAll();
  });
  filling_ = false;
  SetMousePointer(vbDefault);
}

// The parent whose children are the siblings: the chosen one, not the
// opener's member (an edit sets none).
QString GoodCategoryEditor::ParentForRange() const {
  // The parent is the level directly above, so a small category takes the middle chooser's code
  // and the large one only narrows that list.
  if (level_ == 2) return goodcat::ChosenCode(CbGoods);
  if (level_ == 3) return goodcat::ChosenCode(CbGoodSubs);
  return QString();
}

void GoodCategoryEditor::FillOrderChoice(int top, int select) {
  CbCnt->clear();
  // The list starts at 0 without gaps, so a row's index equals its order number. RefreshOrderRange
  // relies on this when it takes currentIndex as the chosen number.
  for (int i = 0; i <= top; ++i) CbCnt->addItem(QString::number(i));
  CbCnt->setCurrentIndex(qBound(0, select, top));
}

void GoodCategoryEditor::RefreshOrderRange() {
  // An empty list has index -1, which counts as 0. The choice also goes into `keep`, so it
  // survives a change of parent: with 2 chosen and no siblings under the new parent the list still
  // runs from 0 to 2.
  const int chosen = qMax(0, CbCnt->currentIndex());
  // The stored number stays on offer only under the stored parent.
  const int keep = qMax(chosen, ownCd_.isEmpty() ? 0 : storedOrder_);
  DBOpenConnectionWithRetry();
  const int top = goodcat::OrderRange(level_, ParentForRange(), ownCd_, keep);
  DBCloseAll();
  FillOrderChoice(top, chosen);
}

// The small editor lists only the middle categories of the chosen large one.
void GoodCategoryEditor::LargeChanged() {
  if (filling_) return;
  Trap([this] {
    if (CbGoodSubs) {
      // The middle choice is read before the refill wipes it. FillChooser adds a code that is not
      // listed only if its ParentCd is the new large category, so a middle category of the old one
      // drops out and the title row stays.
      const QString keep = goodcat::ChosenCode(CbGoodSubs);
      const QString large = goodcat::ChosenCode(CbGoods);
      filling_ = true;
      DBOpenConnectionWithRetry();
      // Without a large category there is nothing to list, so only the title row remains and
      // ChosenCode gives an empty parent.
      if (large.isEmpty()) {
        const QSignalBlocker hold(CbGoodSubs);
        CbGoodSubs->clear();
        CbGoodSubs->addItem(kGoodCategoryEditorMiddleTitle, 9999);
      } else {
        goodcat::FillChooser(CbGoodSubs, 2, keep, kGoodCategoryEditorMiddleTitle, large);
      }
      // Closed here because RefreshOrderRange opens and closes a connection of its own.
      DBCloseAll();
      filling_ = false;
    }
    RefreshOrderRange();
  });
  // An error inside Trap can skip the reset above; without this one the choosers would stop
  // reacting for good.
  filling_ = false;
}

bool GoodCategoryEditor::Sp_GetGoodMst(const QString& nGoodMstCd) {
  const QString code = nGoodMstCd.trimmed();
  if (gBusy != 0 || code.isEmpty()) return false;
  // Loading comes before the flags are set, because Form_Load clears filling_ when it ends and
  // puts out an order list that is replaced below.
  Load();
  bool found = false;
  BusyGuard busy(this);
  filling_ = true;
  const bool ok = Trap([&] {
    DBOpenConnectionWithRetry();
    if (!DBOpenRecordset(QStringLiteral("SELECT MstKey, MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd "
                                        "FROM Good_Mst WHERE MstCd = ? AND MstLevel = ?"),
                         {code, level_}))
      return;
    if (gAdoRs->Eof()) {
      DBCloseAll();
      return;
    }
    found = true;
    // The columns are read before FillChooser and OrderRange run, as their queries replace the row
    // in gAdoRs.
    ownCd_ = gAdoRs->Text(QStringLiteral("MstCd")).trimmed();
    storedOrder_ = static_cast<int>(gAdoRs->Int(QStringLiteral("OrderKey")));
    const QString parent = gAdoRs->Text(QStringLiteral("ParentCd")).trimmed();
    // EditedCode hands this key to the duplicate check and to sU_Good_Mst, so it decides which row
    // is updated.
    record.key = ownCd_;
    txtUpdate(0)->setText(gAdoRs->Text(QStringLiteral("MstNm")).trimmed());
    // Only "0" means not in use; an empty or other value is shown as in use.
    if (gAdoRs->Text(QStringLiteral("IsUse")).trimmed() == QLatin1String("0")) OptUseType(0)->setChecked(true);
    else OptUseType(1)->setChecked(true);
    if (level_ == 2) {
      goodcat::FillChooser(CbGoods, 1, parent, kGoodCategoryEditorLargeTitle, QString());
    } else if (level_ == 3) {
      // A small category stores just its middle parent, so the large one takes a second lookup:
      // G000000012 leads to G000000005, and that to G000000001. If the lookup finds nothing,
      // `large` stays empty and the large chooser gets no preselection.
      QString large;
      if (DBOpenRecordset(QStringLiteral("SELECT ParentCd FROM Good_Mst WHERE MstCd = ?"), {parent}) &&
          !gAdoRs->Eof())
        large = gAdoRs->Text(QStringLiteral("ParentCd")).trimmed();
      goodcat::FillChooser(CbGoods, 1, large, kGoodCategoryEditorLargeTitle, QString());
      goodcat::FillChooser(CbGoodSubs, 2, parent, kGoodCategoryEditorMiddleTitle, large);
    }
    // The range is that of the stored parent's children, and it always
    // holds the stored number.
    FillOrderChoice(goodcat::OrderRange(level_, parent, ownCd_, storedOrder_), storedOrder_);
    DBCloseAll();
  });
  filling_ = false;
  // Released by hand, so that the message and Unload below no longer run under the guard.
  busy.Release();
  if (!found) {
    // When Trap gives false the error has already been reported, and a second message would
    // wrongly say that the category is gone.
    if (ok)
      MsgBox(QStringLiteral("수정확인 : 해당 ") + goodcat::LevelWord(level_) +
                 QStringLiteral("를 찾을 수 없습니다. 다른 사용자가 삭제하였을 수 있습니다."),
             vbOKOnly + vbCritical, goodcat::LevelWord(level_) + QStringLiteral(" 수정"));
    Unload();
    return false;
  }
  return true;
}

void GoodCategoryEditor::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) Save();
  else if (index == 1) Unload();
}

bool GoodCategoryEditor::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Both keys count as handled even while busy, so a press during loading is swallowed and does
  // not reach other handling.
  if (key == Qt::Key_F2 || key == Qt::Key_Escape) {
    if (gBusy == 0) BtnFunc_Click(key == Qt::Key_F2 ? 0 : 1);
    return true;
  }
  return false;
}

void GoodCategoryEditor::Save() {
  // Row 0 is the title row and -1 no row at all; neither is a parent. The level is tested first
  // because CbGoods is null at level 1.
  if (level_ == 2 && CbGoods->currentIndex() <= 0) {
    MsgBox(kParentMissing, vbOKOnly + vbCritical, QStringLiteral("상품분류 필수항목"));
    return;
  }
  if (level_ == 3 && (CbGoods->currentIndex() <= 0 || CbGoodSubs->currentIndex() <= 0)) {
    MsgBox(kParentMissing, vbOKOnly + vbCritical,
           CbGoods->currentIndex() <= 0 ? QStringLiteral("대분류") : QStringLiteral("중분류"));
    return;
  }
  if (!CheckRequired(txtUpdate(0), LblTitle(0)->text())) return;
  const QString word = goodcat::LevelWord(level_);
  // Kept in a local because the closing message is built after ClearMembers and Unload, when the
  // members may have been reset.
  const bool adding = pboolAdd;
  bool written = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // Names need not be unique: a name used anywhere on the level only warns.
    QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt FROM Good_Mst WHERE MstLevel = ? AND MstNm = ?");
    QVariantList args{level_, txtUpdate(0)->text().trimmed()};
    // An edit leaves its own row out, or saving with the name unchanged would warn about itself.
    if (!adding) {
      sql += QStringLiteral(" AND MstCd <> ?");
      args << EditedCode();
    }
    if (!DBOpenRecordset(sql, args)) return;
    // The question comes up only when the count is above 0. Any answer but yes leaves `written`
    // false, so the editor stays open with its entries.
    if (gAdoRs->Int(QStringLiteral("Cnt")) > 0 &&
        MsgBox(QStringLiteral("이미 등록된 동일한 ") + word + QStringLiteral("가 있습니다. 그래도 등록을 계속하시겠습니까?"),
               vbYesNo + vbInformation, QStringLiteral("중복명칭 확인!!!")) != vbYes) {
      DBCloseAll();
      return;
    }
    written = CallSave();
    DBCloseAll();
  });
  if (!written) return;
  // Has to come before ClearMembers, which empties pFrm, the key of the connection, and before
  // Unload, which resets record and with it the key that is sent.
  link_.Tell(pFrm, [this] { emit saved(record.key); });
  ClearMembers();
  Unload();
  MsgBox(QStringLiteral("정상적으로 ") + word + QStringLiteral("를 ") +
             (adding ? QStringLiteral("등록") : QStringLiteral("수정")) + QStringLiteral(" 하였습니다."),
         vbOKOnly + vbInformation,
         word + u' ' + (adding ? QStringLiteral("등록") : QStringLiteral("수정")) + QStringLiteral("완료"));
}

bool GoodCategoryEditor::CallSave() {
  adodb::Command& cmd = DBNewProcedure(pboolAdd ? QStringLiteral("sI_Good_Mst") : QStringLiteral("sU_Good_Mst"));
  const QString name = txtUpdate(0)->text().trimmed();
  const QString parent = ParentForRange();
  // Only an update names an existing row; an insert passes no code.
  if (!pboolAdd) cmd.Append(cmd.CreateParameter(QStringLiteral("@MstCd"), adodb::adChar, adodb::adParamInput, 10, EditedCode()));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@MstNm"), adodb::adVarChar, adodb::adParamInput, 150,
                                 name.isEmpty() ? QVariant() : QVariant(name)));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@MstLevel"), adodb::adSmallInt, adodb::adParamInput, 0, level_));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@IsUse"), adodb::adChar, adodb::adParamInput, 1,
                                 OptUseType(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1")));
  cmd.Append(cmd.CreateParameter(QStringLiteral("@OrderKey"), adodb::adSmallInt, adodb::adParamInput, 0,
                                 CbCnt->currentText().toInt()));
  // A large category must store NULL here and not an empty text, since OrderRange finds the
  // siblings of level 1 with "ParentCd IS NULL".
  cmd.Append(cmd.CreateParameter(QStringLiteral("@ParentCd"), adodb::adChar, adodb::adParamInput, 10,
                                 parent.isEmpty() ? QVariant() : QVariant(parent)));
  // An error thrown here passes over the return and ends in the Trap of Save, so `written` stays
  // false and the editor stays open.
  cmd.Execute();
  return true;
}

void GoodCategoryEditor::Form_Unload(bool&) {
  // Covers closing without a save as well; after a save the members are already empty and clearing
  // them again changes nothing.
  ClearMembers();
  record = {};
}
