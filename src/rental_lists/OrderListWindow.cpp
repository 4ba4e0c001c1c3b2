/*
 * Builds the command bar of an order list and carries out the commands that concern orders. A
 * ListKind supplies the captions, ids, module name and titles, so the same code can serve
 * different lists. Contract, receipt and edit work on the active row through PrintActiveRow and
 * EditActiveOrder, while OpenNew and CloseOrderEditor deal with the editor forms, found by name in
 * the form registry. The licensee test decides the edit variant and which way mail is sent.
 */
#include "rental_lists/OrderListWindow.h"

#include "core/ScreenServices.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "rental_lists/dlgUpdateOrderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

using namespace vb;

namespace {
const QString kStep2 = QStringLiteral("dlgUpdateOrderStep2");
const QString kCorlin = QStringLiteral("dlgUpdateOrderCorlin");
constexpr int kOrderCmdSendSms = 7;
constexpr int kOrderCmdReceipt = 9;
}  // namespace

OrderListWindow::OrderListWindow(const QString& name, const QString& caption, const QString& branchTitle,
                                 int counters, const QList<Badge>& badges, const ListKind& kind)
    : RentalListFrame(name, caption, branchTitle, counters, badges), kind_(kind) {
  // The actions run long after the constructor has returned, so they read the copy kind_ and not
  // the argument `kind`, which may be gone by then.
  listwindow::Commands commands{
      {kCmdAdd, QString::fromUtf8(kind.addCaption), Qt::Key_F2, Right::Insert, [this] { Trap([this] { NewOrder(); }); }},
      {kCmdEdit, QStringLiteral("수정(F3)"), Qt::Key_F3, Right::Update, [this] { EditOrder(); }},
      {kCmdDelete, QStringLiteral("삭제(F4)"), Qt::Key_F4, Right::Delete, [this] { DeleteOrder(); }},
      {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
       [this] { ExportList(QString::fromLatin1(kind_.module), QString::fromUtf8(kind_.title)); }},
      {kCmdPrint, QStringLiteral("계 약 서"), Qt::Key_F7, Right::Print, [this] { PrintContract(); }},
      {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
      {kind.viewId, QStringLiteral("보기설정"), 0, Right::Update, [this] { ColumnView(); }},
      {kOrderCmdSendSms, QStringLiteral("문자발송"), 0, Right::Etc, [this] { SendGridSms("CustNm", "HPhoneNo"); }},
      {kind.mailId, QStringLiteral("메일발송"), 0, Right::Etc, [this] { Mail(); }},
      {kOrderCmdReceipt, QStringLiteral("인 수 증"), 0, Right::Print, [this] { PrintReceipt(); }}};
  // The ids of the view and mail commands come from the kind, so their place among the fixed ids
  // is not known when the list is written. Sorting by id settles the order, and the stable sort
  // keeps commands with equal ids as listed.
  std::stable_sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.id < b.id; });
  AddCommands(commands, QString::fromLatin1(kind.module));
}

// Needs both the licensee and an approval setting other than "0"; an empty gApprove counts as
// other than "0".
bool OrderListWindow::VariantCondition() { return IsCorlinLicensee() && gApprove != QLatin1String("0"); }

// Kind 0 is the kCorlin editor and 1 is kStep2; other values do nothing. It uses close(), which
// lets the editor ask the user and stay open, so a caller cannot count on the editor being gone
// afterwards.
void OrderListWindow::CloseOrderEditor(int kind) {
  if (kind != 0 && kind != 1) return;
  TrapSilently([&] {
    Form* f = forms::Find(kind == 0 ? kCorlin : kStep2);
    if (f && f->IsLoaded()) f->close();
  });
}

// The contract and the receipt take the same path and differ in the service name and the texts,
// the last of which asks the user to select a row.
void OrderListWindow::PrintContract() {
  PrintActiveRow(QString::fromLatin1(kind_.module), "PrintContract", QStringLiteral("계약서 출력"),
                 QStringLiteral("계약서 출력 : 출력하실 대상을 선택하여 주십시오."));
}

void OrderListWindow::PrintReceipt() {
  PrintActiveRow(QString::fromLatin1(kind_.module), "PrintOrderSheet", QStringLiteral("인수증 출력"),
                 QStringLiteral("인수증 출력 : 출력하실 대상을 선택하여 주십시오."));
}

// Opens the named editor for a new order, on top of a kept one never. `dispatched` chooses an
// order that starts out as already sent, which needs controls set as well as members.
void OrderListWindow::OpenNew(const QString& editor, bool dispatched) {
  // An editor that the user chose to keep when asked to close it holds its
  // own order: it comes to the front as it is, and no new order is set on it.
  if (Form* kept = forms::Find(editor); kept && kept->IsLoaded() && kept->isVisible()) {
    kept->activateWindow();
    kept->raise();
    return;
  }
  Form* f = OrderForm(editor);
  if (!f) return;
  if (dispatched) {
    // Set before Load, so the form already knows while loading that it adds an order.
    forms::SetMember(f, "pboolAdd", true);
    // The form takes the dispatch time from the planned start and opens on
    // "출고중". Its controls are set on the loaded form, whose load fills them.
    f->Load();
    if (auto* c = f->findChild<QCheckBox*>(QStringLiteral("Check1(2)"))) c->setChecked(true);
    forms::SetMember(f, "pFrm", Name());
    // The controls are looked up by name and skipped if the editor does not have them. Index 1 is
    // the second entry, hence the check for more than one.
    if (auto* s = f->findChild<QComboBox*>(QStringLiteral("CbStatus")))
      if (s->count() > 1) s->setCurrentIndex(1);
  } else {
    // Nothing on the form's controls is preset here, so the members are enough and no explicit
    // Load is needed before it is shown.
    forms::SetMember(f, "pFrm", Name());
    forms::SetMember(f, "pboolAdd", true);
  }
  f->ShowModal();
}

// Asks twice, and the second question comes only after a yes to the first. Any other answer to
// either one returns false. The first message also points the user to setting the contract's
// status to cancelled instead of deleting.
bool OrderListWindow::ConfirmDelete(const QString& name, const QString& what, const QString& title,
                                    const QString& againTitle) {
  const QString crlf = QStringLiteral("\r\n");
  if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("님에 대한 ") + what +
                 QStringLiteral("을 삭제하시겠습니까.?") + crlf + crlf +
                 QStringLiteral("※ 취소시는 계약상태를 '취소'로 변경하시고 저장하시길 바랍니다."),
             vbYesNo + vbQuestion, title) != vbYes)
    return false;
  return MsgBox(QStringLiteral("삭제 재확인 : 삭제된 데이터는 저장되지 않습니다. 그래도 계속 삭제를 진행 하시겠습니까?"),
                vbYesNo + vbQuestion, againTitle) == vbYes;
}

void OrderListWindow::EditOrder() {
  EditActiveOrder(QString::fromUtf8(kind_.editTitle), VariantCondition());
}

// A new instance each time, not modal; the dialog applies its choice to the
// list through UseColView.
void OrderListWindow::ColumnView() {
  Trap([this] {
    // The old dialog has to go before the lookup by name.
    if (Form* old = forms::Find(QStringLiteral("dlgUpdateOrderView"))) old->Unload();
    Form* dlg = forms::GetByName(QStringLiteral("dlgUpdateOrderView"));
    if (!dlg) {
      MsgBox(QStringLiteral("확인 : 이 기능은 아직 설치되지 않았습니다."), vbOKOnly + vbInformation,
             QStringLiteral("보기설정"));
      return;
    }
    // Member and opener are set before the dialog is shown. As it is modeless, this method returns
    // while the dialog is still open, and the choice arrives later through the callback.
    forms::SetMember(dlg, "nType", kind_.viewType);
    if (auto* view = qobject_cast<dlgUpdateOrderView*>(dlg))
      view->ConnectOpener(this, Name(), [this](const QString&) { UseColView(); });
    dlg->ShowModeless();
  });
}

void OrderListWindow::Mail() {
  Trap([this] {
    // The licensee mails the approval of the one active order through the messaging screen;
    // everyone else gets the general mail function over the grid's columns from CustNm to the
    // last.
    if (IsCorlinLicensee()) {
      bool rows = false;
      const QString key = ActiveKey(&rows);
      // An empty grid or a row without a key ends the command without a message.
      if (!rows || key.isEmpty()) return;
      CallScreenService(QString::fromLatin1(rentallists::kMessagingScreen), "SendOrderApprovalMail",
                        {QVariant::fromValue(qint32(key.trimmed().toLongLong()))});
      return;
    }
    MailGrid(ColumnOf("CustNm"), fpSpread->MaxCols());
  });
}
