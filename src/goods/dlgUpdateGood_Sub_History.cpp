// The goods editor's history page: repair cases, consumable replacements,
// instalment payments and rentals of the item open in the editor.
#include "core/DBConnect.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/ScreenOpening.h"
#include "goods/GoodHistory.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vb;

namespace {

const QString kSelf = QStringLiteral("dlgUpdateGood_Sub");

struct TabInfo {
  const char* title;
  const char* module;
};
// Tabs 1 to 4. The consumables tab checks the consumables module (B0008);
// B0007 is the repair statistics.
const TabInfo kUpdateGoodSubHistoryTabs[] = {{"수리내역", "B0006"}, {"소모품", "B0008"}, {"할부내역", "B0014"}, {"대여내역", "A0001"}};

QString TabTitle(int tab) { return QString::fromUtf8(kUpdateGoodSubHistoryTabs[tab - 1].title); }
QString TabModule(int tab) { return QString::fromLatin1(kUpdateGoodSubHistoryTabs[tab - 1].module); }

constexpr quint32 Hex(quint32 rrggbb) {
  return Spread::Rgb(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

// An editor's loader only fills it; it is shown here unless the row was gone
// (the loader has said so, and the editor's record is not the row's). A
// stand-in without the loader keeps the key and is shown as it is. False
// when the row was gone.
bool LoadAndShow(Form* editor, const char* loader, const QVariant& arg, const QString& rowKey) {
  if (forms::Call(editor, loader, {arg})) {
    const auto* loaded = qobject_cast<const EditorForm*>(editor);
    if (loaded && loaded->record.key.trimmed() != rowKey) {
      editor->Unload();
      return false;
    }
  } else {
    forms::SetMember(editor, loader, arg);
  }
  editor->ShowModal();
  return true;
}

}  // namespace

int dlgUpdateGood_Sub::SelectedTab() const {
  for (int i = 1; i <= 4; ++i)
    if (OptTab(i)->isChecked()) return i;
  return 0;
}

// Back to the picture page with an empty history: a newly loaded item never
// shows the rows of the one before.
void dlgUpdateGood_Sub::ResetHistory() {
  OptTab(0)->setChecked(true);
  PlTab(0)->show();
  PlTab(1)->hide();
  fpSpread->SetMaxRows(0);
  PlCount->clear();
}

void dlgUpdateGood_Sub::OptTab_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 4) return;
  OptTab(index)->setChecked(true);
  PlTab(0)->setVisible(index == 0);
  PlTab(1)->setVisible(index != 0);
  if (index != 0) Sp_GetTabDataShow();
}

void dlgUpdateGood_Sub::SetTabGridLayout() {
  if (gBusy != 0) return;
  const int tab = SelectedTab();
  if (tab == 0) return;
  static const QList<GridColumn> layouts[] = {
      {{"", 0, false, false, 0, 0},
       {"상태", 7, true, false, 0, 0},
       {"접수일시", 10, true, false, Hex(0xF3F5F6), 0},
       {"고객성명", 12, false, false, Hex(0xFFFFD6), 0},
       {"접수항목", 20, false, false, Hex(0xFFFFD6), 0},
       {"처리일시", 10, true, false, Hex(0xF8F0D5), 0},
       {"처리항목", 25, false, false, Hex(0xE8ECF3), 0},
       {"영업소", 10, true, false, 0, 0},
       {"수리비용", 9, false, true, Hex(0xF7FCF1), 0},
       {"입금금액", 9, false, true, Hex(0xE4EAF4), Hex(0x0000FF)},
       {"미수금액", 9, false, true, Hex(0xFDF1E3), Hex(0xFF0000)}},
      {{"", 0, false, false, 0, 0},
       {"처리일시", 10, true, false, 0, 0},
       {"처리항목", 12, false, false, Hex(0xFCFAF3), 0},
       {"주기", 6.5, true, false, 0, 0},
       {"다음예정일", 10, true, false, 0, 0},
       {"처리비용", 9, false, true, 0, 0},
       {"처리결과", 25, false, false, 0, 0}},
      {{"번호", 10, true, false, 0, 0},
       {"납입일시", 10, true, false, Hex(0xFFFFD6), 0},
       {"할부회사", 10, false, false, 0, 0},
       {"납입방법", 9.5, false, false, 0, 0},
       {"납입회차", 7, true, false, Hex(0xFFFFD6), 0},
       {"납입금액", 9, false, true, Hex(0xFFFFD6), 0},
       {"영업소", 10, true, false, 0, 0},
       {"비고사항", 40, false, false, 0, 0},
       {"", 0, false, false, 0, 0}},
      {{"", 0, false, false, 0, 0},
       {"상태", 8, true, false, Hex(0xFFFFD6), 0},
       {"대여기간", 17, true, false, Hex(0xF1F3FA), 0},
       {"고객명", 14, false, false, 0, 0},
       {"총정산금액", 9, false, true, 0, 0},
       {"미수금액", 8, false, true, 0, 0}},
  };
  static const int frozen[] = {3, 2, 2, 2};
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  const QList<GridColumn>& cols = layouts[tab - 1];
  s->SetMaxCols(int(cols.size()));
  s->SetColWidth(0, 3);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 15);
  s->SetColsFrozen(frozen[tab - 1]);
  LayOutColumns(s, cols.constData(), int(cols.size()));
  for (int i = 0; i < 3; ++i) BtnSubFunc(i)->setEnabled(tab != 4);
  s->SetMaxRows(0);
  HideCol(s, 1);
  if (tab == 3) HideCol(s, 9);
  s->SetReDraw(true);
}

void dlgUpdateGood_Sub::Sp_GetTabDataShow() {
  // A new item has no history, also when a stored item was loaded as its
  // template (the key then names the template, not this item).
  if (pboolAdd) return;
  const QString key = ItemKey();
  if (key.isEmpty()) return;
  const int tab = SelectedTab();
  if (tab == 0) return;
  SetTabGridLayout();
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([&] {
    DBOpenConnectionWithRetry();
    const goodhistory::Query q = goodhistory::HistoryQuery(tab, key.toLongLong());
    if (!DBOpenRecordset(q.sql, q.params)) return;
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    QString count = QString::number(gAdoRs->RecordCount());
    for (int at = int(count.size()) - 3; at > 0; at -= 3) count.insert(at, u',');
    PlCount->setText(QStringLiteral("총 ") + count + QStringLiteral("회"));
  });
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void dlgUpdateGood_Sub::fpSpread_DblClick(int, int) {
  if (gBusy != 0) return;
  BtnSubFunc_Click(1);
}

void dlgUpdateGood_Sub::BtnSubFunc_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 4) return;
  if (pboolAdd) {
    MsgBox(QStringLiteral("등록모드에서는 사용하실수가 없습니다. 등록을 완료후 사용하시길 바랍니다.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("상품관리"));
    return;
  }
  const int tab = SelectedTab();
  if (tab == 0) return;
  Trap([&] {
    const QString title = TabTitle(tab);
    const QString module = TabModule(tab);
    const bool allowed = index == 0   ? CheckRightInsert(module)
                         : index == 1 ? CheckRightUpdate(module)
                         : index == 2 ? CheckRightDelete(module)
                                      : CheckRightPrint(module);
    if (!allowed) return;
    const QString goodCd = ItemKey();
    const QString goodNm = txtUpdate(3)->text().trimmed();
    QString rowKey;
    int row = 0;
    if (index == 1 || index == 2) {
      if (fpSpread->MaxRows() < 1) return;
      row = fpSpread->ActiveRow();
      rowKey = row > 0 ? GetCellText(fpSpread, 1, row) : QString();
      if (rowKey.isEmpty()) {
        if (index == 1)
          MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
                 title + QStringLiteral(" 수정"));
        else
          MsgBox(QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
                 title + QStringLiteral(" 삭제"));
        return;
      }
    }
    if (index == 3) {
      SpreadToExcel(fpSpread, this, goodNm + u'_' + title, 0);
      return;
    }
    if (index == 4) {
      Form* view = screens::Instance(QStringLiteral("dlgGoodDetailView"));
      if (!view) return;
      forms::SetMember(view, "nType", QString::number(tab));
      forms::SetMember(view, "nGoodCd", goodCd);
      view->SetCaption(title);
      forms::SetControlText(view, QStringLiteral("Frame1"), title);
      view->ShowModal();
      return;
    }
    if (tab == 4) return;  // rentals are opened from the order screens
    if (index == 0 || index == 1) {
      const bool add = index == 0;
      static const char* const editors[] = {"dlgUpdateAS", "dlgUpdateSupplyChange", "dlgUpdateHarPay"};
      QString contract;
      if (tab == 3) {
        if (add) {
          DBOpenConnectionWithRetry();
          const bool ok = DBOpenRecordset(
              QStringLiteral("SELECT HarMstCd FROM Good_HarMst WHERE HarStatus = '0' AND GoodCd = ? ORDER BY HarMstCd"),
              {goodCd.toLongLong()});
          if (ok && !gAdoRs->Eof()) contract = gAdoRs->Text(QStringLiteral("HarMstCd")).trimmed();
          DBCloseAll();
          if (!ok) return;
          if (contract.isEmpty()) {
            MsgBox(QStringLiteral("할부내역 : 해당 상품으로 등록된 할부정보가 없거나 할부상태가 종료 되었습니다.!!!"),
                   vbOKOnly + vbCritical, QStringLiteral("할부금 납입"));
            return;
          }
        } else {
          contract = GetCellText(fpSpread, 9, row);
        }
      }
      Form* editor = screens::Instance(QString::fromLatin1(editors[tab - 1]));
      if (!editor) return;
      forms::SetMember(editor, "pboolAdd", add);
      forms::SetMember(editor, "pFrm", kSelf);
      // An editor on the frame's save tells this window through the connection.
      if (auto* e = qobject_cast<EditorForm*>(editor))
        e->ConnectOpener(this, kSelf, [this](const QString&) { Sp_GetTabDataShow(); });
      if (tab == 1) {
        if (add) {
          forms::SetControlText(editor, QStringLiteral("TxtSerch(1)"), goodNm);
          forms::SetControlTag(editor, QStringLiteral("TxtSerch(1)"), goodCd);
          forms::SetControlText(editor, QStringLiteral("PLRent(5)"), txtUpdate(0)->text().trimmed());
          forms::SetControlText(editor, QStringLiteral("PLRent(9)"), txtUpdate(4)->text().trimmed());
          editor->ShowModal();
        } else {
          editor->SetCaption(QStringLiteral("수리내역 수정"));
          forms::SetControlText(editor, QStringLiteral("PLTitle"), QStringLiteral("수리내역 수정"));
          // The loader fills the case; the editor is shown here.
          if (!forms::Call(editor, "Sp_Get_AS", {rowKey.toInt()})) forms::SetMember(editor, "Sp_Get_AS", rowKey.toInt());
          editor->ShowModal();
        }
      } else if (tab == 2) {
        forms::SetControlTag(editor, QStringLiteral("LblGoodCd"), goodCd);
        if (add) {
          editor->ShowModal();
        } else {
          editor->SetCaption(QStringLiteral("교환 수정"));
          forms::SetControlText(editor, QStringLiteral("Label6"), QStringLiteral("교환 수정"));
          if (!LoadAndShow(editor, "Sp_GetService", rowKey, rowKey)) Sp_GetTabDataShow();
        }
      } else {
        forms::SetControlText(editor, QStringLiteral("PLGoodNm"), goodNm);
        if (!forms::Call(editor, "SetPaidCnt", {contract})) forms::SetMember(editor, "SetPaidCnt", contract);
        if (add) {
          editor->ShowModal();
        } else {
          editor->SetCaption(QStringLiteral("할부금 납부수정"));
          forms::SetControlText(editor, QStringLiteral("Label6"), QStringLiteral("할부금 납부수정"));
          if (!LoadAndShow(editor, "Sp_GetHarPay", rowKey.toInt(), rowKey)) Sp_GetTabDataShow();
        }
      }
      return;
    }

    // Delete one row of the tab.
    struct Delete {
      int dateCol;
      const char* tail;
      const char* title;
      const char* sql;
      const char* done;
    };
    static const Delete deletes[] = {
        {3, "일의 접수내역을 삭제하시겠습니까.?", "AS접수 삭제",
         // A finished case ('2') stays, whatever the grid shows; the item
         // leaves repair with its last open case.
         "EXEC sD_Good_AS ?", "삭제완료 : 정상적으로 접수내역이 삭제 되었습니다."},
        {2, "일에 교환하신 내역을 삭제하시겠습니까.?", "교환내역 삭제",
         // The procedure makes the item's latest remaining replacement current.
         "EXEC sD_Good_Service ?",
         "교환내역 삭제 : 정상적으로 교환내역이 삭제 되었습니다."},
        {2, "일에 납부하신 할부금 납입내역을 삭제하시겠습니까.?", "납입내역 삭제",
         // The procedure takes the payment's cash-book row with it and
         // reopens a paid-off contract that falls short again.
         "EXEC sD_HarPay ?", "납입내역 삭제 : 정상적으로 납입내역이 삭제 되었습니다."},
    };
    const Delete& d = deletes[tab - 1];
    if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, d.dateCol, row) + QString::fromUtf8(d.tail),
               vbYesNo + vbQuestion, QString::fromUtf8(d.title)) != vbYes)
      return;
    if (!DBOpenConnectionWithRetry()) return;
    int changed = 0;
    bool stays = false;  // a finished repair case, kept by the delete
    try {
      if (tab == 1) {
        // "1" deleted, "2" a done case kept, "0" gone already.
        const QString outcome =
            gAdoConn->Query(QString::fromUtf8(d.sql), {rowKey.toLongLong()}).rows.value(0).value(0).toString();
        changed = outcome == QLatin1String("1") ? 1 : 0;
        stays = outcome == QLatin1String("2");
      } else {
        // A procedure counts no rows; it refuses a row that is gone.
        gAdoConn->Execute(QString::fromUtf8(d.sql), {rowKey.toLongLong()});
        changed = 1;
      }
    } catch (const adodb::DbError& e) {
      DBErrorMessage(e.Number(), e.Description());
      Sp_GetTabDataShow();
      return;
    }
    DBCloseAll();
    if (changed == 0) {
      // Either a finished case or a row that another workstation deleted.
      if (stays)
        MsgBox(QStringLiteral("삭제불가 : 완료건은 삭제를 하실수가 없습니다. 확인하여 주십시오.!!!"), vbOKOnly + vbCritical,
               QStringLiteral("완료 삭제불가!!!"));
      else
        DBErrorMessage(adodb::kErrProcedure, kNoRowChangedMessage);
      Sp_GetTabDataShow();
      return;
    }
    MsgBox(QString::fromUtf8(d.done), vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    Sp_GetTabDataShow();
  });
}
