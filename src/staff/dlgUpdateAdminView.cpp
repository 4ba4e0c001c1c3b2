/*
 * Shows one user's module rights as a grid of tick pictures and writes them back in a single
 * transaction. Open loads the form, stores the key in record and has ShowUserAdmin turn each
 * database flag into a picture or a blank cell. Double-clicks and the select-all box change
 * pictures only, so the grid itself holds the unsaved state. SaveRights reads the pictures back
 * into a seven-character string per row, and closing the dialog without it drops the changes.
 */
#include "staff/dlgUpdateAdminView.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateAdminView);

using namespace vb;

namespace {
const QString kUpdateAdminViewAdminOnly =
    QStringLiteral("관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
// Columns 4 to 10 hold the seven flags in the order that both the loading and the saving use.
// Column 3 is only a summary tick, and column 11 is the hidden module code that tells the save
// which row it writes.
constexpr int kFirstFlag = 4, kLastFlag = 10, kModuleCol = 11;

// The constructor calls this once and keeps the result in check_. A second call would draw the
// same tick with a different cacheKey, which IsChecked would take for no tick.
QPixmap RightTick() {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 120, 215), 2.4);
  p.setPen(pen);
  const QPointF tick[3] = {{2.5, 7.5}, {5.8, 11}, {11.8, 3}};
  p.drawPolyline(tick, 3);
  return pm;
}
}  // namespace

dlgUpdateAdminView::dlgUpdateAdminView() : Form(QStringLiteral("dlgUpdateAdminView")), check_(RightTick()) {
  EnterToNext = false;
  SetCaption(QStringLiteral("사용자 권한설정"));
  auto* root = new QVBoxLayout(this);
  PictureBanner = new QLabel(this);
  auto* banner = new QVBoxLayout(PictureBanner);
  Label6 = new QLabel(QStringLiteral("사용자 권한설정"), PictureBanner);
  Label5 = new QLabel(
      QStringLiteral("(메뉴별 사용자 권한을 설정하실수가 있습니다. 등록, 수정, 삭제, 조회, 출력, 부가서비스)"),
      PictureBanner);
  banner->addWidget(Label6);
  banner->addWidget(Label5);
  root->addWidget(PictureBanner);
  PLTitle = new QLabel(this);
  PLTitle->setStyleSheet(QStringLiteral("color: white; background: white;"));
  root->addWidget(PLTitle);
  auto* head = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("1. 메뉴항목"), this);
  Check1 = new QCheckBox(QStringLiteral("전체권한설정"), this);
  head->addWidget(Label1);
  head->addStretch();
  head->addWidget(Check1);
  root->addLayout(head);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  Label2 = new QLabel(QStringLiteral("※ 해당항목을 더블클릭하여 설정하시길 바랍니다."), this);
  root->addWidget(Label2);
  auto* legend = new QHBoxLayout;
  Label3 = new QLabel(QStringLiteral("※ 권한부여 상태 : "), this);
  imgCheck = new QLabel(this);
  imgCheck->setPixmap(check_);
  Label4 = new QLabel(QStringLiteral("※ 권한부여 없음 : (빈 공백) "), this);
  legend->addWidget(Label3);
  legend->addWidget(imgCheck);
  legend->addSpacing(20);
  legend->addWidget(Label4);
  legend->addStretch();
  root->addLayout(legend);
  AddSaveCloseButtons(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });
  resize(640, 620);

  // The save key is F12 although the caption reads F2.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // This context lets the key work while the focus is in a child such as the grid, not only on the
  // dialog itself.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  // clicked reports a user's click but not setChecked(), so code that sets the box must call
  // Check1_Click itself.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &dlgUpdateAdminView::fpSpread_DblClick);
}

void dlgUpdateAdminView::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetMaxCols(11);
    s->SetMaxRows(0);
    const struct {
      const char* title;
      double width;
    } cols[] = {{"상위메뉴", 11}, {"하위메뉴", 15}, {"전체", 8},   {"조회", 6.5}, {"집계", 6.5},
                {"등록", 6.5},    {"수정", 6.5},    {"삭제", 6.5}, {"출력", 6.5}, {"문자", 6.5}};
    // The titles count from 0 and the grid columns from 1, with row 0 as the header. Column 11
    // needs no title because it is hidden below.
    for (int c = 1; c <= 10; ++c) {
      s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
      s->SetColWidth(c, cols[c - 1].width);
    }
    SetColAlign(s, 1, 2);
    for (int c = 3; c <= kLastFlag; ++c) {
      // Row -1 addresses the whole column. The grid has no rows yet, so the picture type has to be
      // set by column for the rows that ShowUserAdmin adds later.
      s->SetCol(c);
      s->SetRow(-1);
      s->SetCellType(Spread::CellTypePicture);
      s->SetTypeHAlign(Spread::TypeHAlignCenter);
      s->SetTypeVAlign(Spread::TypeVAlignCenter);
    }
    SetCellColor(s, 1, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 2, -1, Spread::Rgb(255, 255, 214), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(248, 240, 213), 0);
    HideCol(s, kModuleCol);
  });
}

// Copies of a QPixmap share its cacheKey, so a cell that was given check_ is recognised without
// comparing pixels. This holds only while SetCheck puts in check_ itself and not a redrawn tick.
bool dlgUpdateAdminView::IsChecked(int col, int row) const {
  const QPixmap pm = fpSpread->PictureAt(col, row);
  return !pm.isNull() && pm.cacheKey() == check_.cacheKey();
}

void dlgUpdateAdminView::SetCheck(int col, int row, bool on) {
  SetCellPicture(fpSpread, col, row, on ? check_ : QPixmap());
}

// Load has to come before ShowUserAdmin, because Form_Load sets up the columns and sets the row
// count to zero. A key that is not a number converts to 0, for which ShowUserAdmin loads nothing.
void dlgUpdateAdminView::Open(const QString& adminCd, const QString& adminNm) {
  auto& dlg = forms::Get<dlgUpdateAdminView>();
  dlg.Load();
  dlg.record.key = adminCd;
  dlg.PLTitle->setText(dlg.PLTitle->text() + QStringLiteral("    (") + adminNm + u')');
  dlg.ShowUserAdmin(qint32(adminCd.toLongLong()));
  dlg.ShowModal();
}

void dlgUpdateAdminView::ShowUserAdmin(qint32 nUserCd) {
  if (nUserCd == 0) return;  // the master login has no rights rows
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral(
                            "SELECT A.AdminCd, A.ModuleCd, B.GroupNm, B.SubGroupNm, A.IsRead, A.IsReadSum, "
                            "A.IsInsert, A.IsUpdate, A.IsDelete, A.IsPrint, A.IsEtcService "
                            "FROM AdminView A INNER JOIN AdminModule B ON A.ModuleCd = B.ModuleCd "
                            "WHERE A.AdminCd = ?"),
                        {nUserCd})) {
      Spread* s = fpSpread;
      const int n = gAdoRs->RecordCount();
      s->SetReDraw(false);
      s->SetMaxRows(n);
      // The order must match columns 4 to 10: entry k fills column 4 + k, so IsPrint (k = 5) lands
      // in column 9.
      static const char* const flags[] = {"IsRead",   "IsReadSum", "IsInsert",    "IsUpdate",
                                          "IsDelete", "IsPrint",   "IsEtcService"};
      for (int row = 1; row <= n && !gAdoRs->Eof(); ++row, gAdoRs->MoveNext()) {
        s->SetText(1, row, gAdoRs->Text("GroupNm"));
        s->SetText(2, row, gAdoRs->Text("SubGroupNm"));
        s->SetText(kModuleCol, row, gAdoRs->Text("ModuleCd"));
        // Collects the seven flags of the row for the summary tick: "1111111" ticks column 3,
        // while "1111110" leaves it blank.
        QString joined;
        for (int k = 0; k < 7; ++k) {
          const QString v = gAdoRs->Text(QString::fromLatin1(flags[k]));
          joined += v;
          SetCheck(kFirstFlag + k, row, v != QLatin1String("0"));
        }
        SetCheck(3, row, joined == QLatin1String("1111111"));
        // Modules of every other group letter stand on a grey band.
        const QString module = s->GetText(kModuleCol, row).trimmed();
        // The emptiness test must stay first, since at(0) needs at least one character. A0000
        // gives grey and B0002 white.
        const bool grey = !module.isEmpty() && QStringLiteral("ACEGIKMOQSUWY").contains(module.at(0));
        // The band starts at column 4, so columns 1 to 3 keep the colours from Form_Load.
        for (int c = kFirstFlag; c <= kLastFlag; ++c)
          SetCellColor(s, c, row, grey ? Spread::Rgb(243, 245, 246) : Spread::Rgb(255, 255, 255), 0);
      }
      s->SetReDraw(true);
    }
    DBCloseAll();
  });
}

// Overwrites the ticks of all rows, the summary column included, without touching the database.
// The caption then names what the next click will do.
void dlgUpdateAdminView::Check1_Click() {
  if (gBusy != 0) return;
  const bool on = Check1->isChecked();
  for (int row = 1; row <= fpSpread->MaxRows(); ++row)
    for (int c = 3; c <= kLastFlag; ++c) SetCheck(c, row, on);
  Check1->setText(on ? QStringLiteral("전체권한해제") : QStringLiteral("전체권한설정"));
}

void dlgUpdateAdminView::fpSpread_DblClick(int col, int row) {
  if (row < 1 || row > fpSpread->MaxRows() || col < 3 || col > kLastFlag) return;
  // The summary cell decides by its own picture, not by the flags: a partly ticked row with a
  // blank column 3 becomes fully ticked first, and a second double-click clears it.
  if (col == 3) {
    const bool on = !IsChecked(3, row);
    for (int c = 3; c <= kLastFlag; ++c) SetCheck(c, row, on);
  } else {
    // A single flag leaves column 3 as it was. That has no effect on the save, which reads from
    // column 4 on.
    SetCheck(col, row, !IsChecked(col, row));
  }
}

void dlgUpdateAdminView::SaveRights() {
  if (gBusy != 0) return;
  // The openers admit administrators only; the dialog holds to that itself.
  if (gApprove != QLatin1String("0")) {
    MsgBox(kUpdateAdminViewAdminOnly, vbOKOnly + vbCritical, QStringLiteral("권한설정"));
    return;
  }
  const qint64 key = record.key.trimmed().toLongLong();
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  // Turns true only as the last step inside Trap. Any earlier exit leaves it false, and the dialog
  // stays open with its ticks.
  bool saved = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // All rows or none: the first row that fails rolls the others back.
    bool ok = true;
    {
      // The inner block ends the transaction before the connection is closed or the rights are
      // reloaded. Leaving it without Commit discards the rows already written.
      DBTransaction trans;
      for (int row = 1; ok && row <= fpSpread->MaxRows(); ++row) {
        QString flags;
        // Builds the flags from left to right: ticks in columns 4 and 10 alone give "1000001".
        for (int c = kFirstFlag; c <= kLastFlag; ++c) flags += IsChecked(c, row) ? u'1' : u'0';
        ok = DBExecute(QStringLiteral("EXEC sU_AdminView ?, ?, ?"),
                       {key, GetCellText(fpSpread, kModuleCol, row), flags});
      }
      if (ok) trans.Commit();
    }
    if (!ok) {
      DBCloseAll();
      return;
    }
    // Must follow the commit, to read the new rows, and precede DBCloseAll, while the connection
    // is still open.
    LoadUserRights();
    DBCloseAll();
    saved = true;
  });
  // The busy state ends before the dialog closes and the message appears, so neither runs with
  // gBusy still set by this save.
  busy.Release();
  SetMousePointer(vbDefault);
  if (!saved) return;
  // Nothing after this call uses a member of the form.
  Unload();
  MsgBox(QStringLiteral("권한설정이 정상적으로 완료되었습니다."), vbOKOnly + vbInformation, QStringLiteral("권한설정"));
}

void dlgUpdateAdminView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) SaveRights();
  else if (index == 1) Unload();
}

// While gBusy is set, every key is answered with true and has no effect, so Escape cannot close
// the dialog in the middle of a save.
bool dlgUpdateAdminView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  if (key == Qt::Key_F12) {
    SaveRights();
    return true;
  }
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  return key == Qt::Key_F2;  // F2 does nothing here
}
