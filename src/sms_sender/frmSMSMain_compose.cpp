// The two compose views of the sender's main window: the message boxes with
// their byte counters, the recipient grids, and the send buttons' checks.
#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/frmSMSMain.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

namespace {

using namespace vb;

const QString kSmsComposeTitle = QStringLiteral("문자메시지");

// The counter beside a message box: its bytes as sent (a line break is CR LF),
// 0 for blanks only; the number also in the tag.
void RefreshSmsCounter(QPlainTextEdit* box, QLabel* counter) {
  const QString text = box->toPlainText();
  // Trimming only decides whether the text is blank. The count itself takes the untrimmed text, so
  // leading and trailing spaces use up bytes. "ab", a line break and "c" give 2 + 2 + 1 = 5.
  const int bytes = text.trimmed().isEmpty() ? 0 : CrLfByteCount(text);
  counter->setProperty("Tag", bytes);
  counter->setText(QString::number(bytes) + QStringLiteral(" /"));
}

// A maxBytes of 0 turns the limit off and leaves only the counter. The limit runs before the
// count, so the counter reads the text that remains in the box.
void WatchSmsBox(QPlainTextEdit* box, QLabel* counter, int maxBytes) {
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, counter, maxBytes] {
    if (maxBytes > 0) LimitBytesCrLf(box, maxBytes);
    RefreshSmsCounter(box, counter);
  });
}

// The template editor holds this many characters, whatever their bytes (its
// column's width).
constexpr int kSmsTemplateChars = 160;

// Keeps the box within `maxChars` characters: what was just typed or pasted
// past the limit, before the caret, is taken back; a text the program wrote
// over it is cut at its end. A character of two halves is never split.
void LimitSmsBoxChars(QPlainTextEdit* box, int maxChars) {
  const QString text = box->toPlainText();
  // The excess is counted in whole characters, while the positions below are UTF-16 units, as the
  // text cursor counts them. A pair of surrogates is thus one character here but two positions.
  const int over = int(text.toUcs4().size()) - maxChars;
  if (over <= 0) return;
  // The position `count` whole characters before `end`.
  const auto back = [&text](int end, int count) {
    for (int n = 0; n < count && end > 0; ++n)
      end -= end > 1 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2 : 1;
    return end;
  };
  const int caret = box->textCursor().position();
  const int from = back(caret, over);
  // The excess counts as typed only if that many characters stand before the caret. With 160
  // characters, one more typed at position 10 leaves the caret at 11, so `from` is 10 and just
  // that character goes. With the caret at 0 there is nothing before it to take back, and the end
  // of the text is cut instead.
  const bool typed = QStringView(text).mid(from, caret - from).toUcs4().size() == over;
  const QString fitted = typed ? text.left(from) + text.mid(caret) : text.left(back(int(text.size()), over));
  // setPlainText would emit textChanged again and re-enter this handler. It also resets the caret,
  // which is why the position is set again afterwards.
  const QSignalBlocker quiet(box);
  box->setPlainText(fitted);
  QTextCursor c = box->textCursor();
  c.setPosition(typed ? from : int(fitted.size()));
  box->setTextCursor(c);
}

void SmsComposeRefusal(const QString& text, QWidget* focus) {
  MsgBox(text, vbOKOnly + vbCritical, kSmsComposeTitle);
  if (focus) focus->setFocus();
}

// The callback box selects its whole text when it gets the focus (after the
// click that gave it, which would place the caret).
class SmsSelectOnFocus : public QObject {
 public:
  using QObject::QObject;
  // Returning false lets the box handle the focus event as usual. The zero timer selects once the
  // pending event is done, and since the box is its context, it is dropped if the box is destroyed
  // first.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { SelectAllText(box); });
    return false;
  }
};

// An unknown name does nothing, because GetByName then gives no form to show.
void OpenSmsFormByName(const char* name) {
  if (Form* f = forms::GetByName(QString::fromLatin1(name))) f->ShowModal();
}

}  // namespace

void frmSMSMain::WireComposeViews() {
  WatchSmsBox(TxtPerSendMsg, LblPerSendMsg, kSmsMaxBytes);
  WatchSmsBox(TxtGroupSendMsg, LblGroupSendMsg, kSmsMaxBytes);
  // This must be connected before the counter on the next line. Qt calls slots in connection
  // order, and the limiter changes the text with signals blocked, so the counter sees the
  // shortened text only by running second on the same signal.
  connect(txtEditBox, &QPlainTextEdit::textChanged, this, [this] { LimitSmsBoxChars(txtEditBox, kSmsTemplateChars); });
  WatchSmsBox(txtEditBox, LblEditLength, 0);  // no byte rule: 160 characters
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int col, int row, int) { fpSpread_ButtonClicked(col, row); });
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) { fpSpread_KeyDown(keyCode); });
  connect(txtSendNo, &QLineEdit::returnPressed, this, [this] { txtSendNo_Enter(); });
  txtSendNo->installEventFilter(new SmsSelectOnFocus(txtSendNo));
  connect(fpSpreadGroupSend, &Spread::Click, this, [this](int col, int row) { fpSpreadGroupSend_Click(col, row); });
  // The clicked signal comes from the user, not from setChecked, so setting a tick box in code
  // does not reselect the rows.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
  for (int i = 0; i < 3; ++i)
    connect(BtnFuncMain(i), &QPushButton::clicked, this, [this, i] { BtnFuncMain_Click(i); });
  for (int i = 0; i < 2; ++i) {
    connect(BtnSend(i), &QPushButton::clicked, this, [this, i] { BtnSend_Click(i); });
    connect(BtnGroupSend(i), &QPushButton::clicked, this, [this, i] { BtnGroupSend_Click(i); });
  }
}

// The row is hidden, not removed, so its cells keep their text and the other rows keep their grid
// positions. Whatever walks this grid has to skip hidden rows, as the renumbering and
// BtnSend_Click do.
void frmSMSMain::fpSpread_ButtonClicked(int col, int row) {
  if (gBusy || col != 4 || row < 1) return;
  fpSpread->SetRow(row);
  fpSpread->SetRowHidden(true);
  RenumberPerSendRows();
}

void frmSMSMain::RenumberPerSendRows() {
  int n = 0;
  // With the second of three rows hidden, the first and third show "01" and "02". The remainder
  // keeps the number at two digits, so a hundredth row shows "00".
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r)) fpSpread->SetText(1, r, QStringLiteral("%1").arg(++n % 100, 2, 10, QLatin1Char('0')));
}

void frmSMSMain::ShowCallbackNumber(const QString& number) {
  // Not regrouped by the box's formatting: the number goes out as stored.
  const QSignalBlocker quiet(txtSendNo);
  txtSendNo->setText(number);
}

void frmSMSMain::fpSpread_KeyDown(int& keyCode) {
  if (keyCode != 13) return;
  keyCode = 0;
  const int col = fpSpread->ActiveCol(), row = fpSpread->ActiveRow();
  // Enter in column 2 of row 5 goes to column 3 of that row, and the next Enter to column 2 of row
  // 6. On the last row the cell stays where it is.
  if (col >= 3) {
    if (row < fpSpread->MaxRows()) fpSpread->SetActiveCell(2, row + 1);
  } else {
    fpSpread->SetActiveCell(col + 1, row);
  }
}

void frmSMSMain::txtSendNo_Enter() {
  if (txtSendNo->text().trimmed().isEmpty())
    MsgBox(QStringLiteral("회신 전화번호를 입력하여 주십시오."), vbOKOnly + vbCritical, QStringLiteral("문자메시지 전송"));
}

int frmSMSMain::GroupSelectedCount() const { return lblGroupInfor(2)->property("Tag").toInt(); }

// The tag holds the plain number because the label text is formatted and carries a suffix. Both
// are written here so that they cannot drift apart.
void frmSMSMain::ShowGroupSelectedCount(int count) {
  lblGroupInfor(2)->setProperty("Tag", count);
  lblGroupInfor(2)->setText(decimal::Decimal::FromInt(count).ToGrouped(true) + QStringLiteral("건"));
}

// Column 1 is what the code reads as the selection; the picture in column 2 only shows it. The
// count is not touched, so each caller must follow with ShowGroupSelectedCount.
void frmSMSMain::SetGroupRowSelected(int row, bool selected) {
  fpSpreadGroupSend->SetText(1, row, selected ? QStringLiteral("1") : QStringLiteral("0"));
  SetCellPicture2(fpSpreadGroupSend, 2, row, SmsCheckPicture(selected ? 1 : 0));
}

void frmSMSMain::fpSpreadGroupSend_Click(int col, int row) {
  if (gBusy || col != 2 || row < 1 || row > fpSpreadGroupSend->MaxRows()) return;
  const bool selected = GetCellText(fpSpreadGroupSend, 1, row).trimmed() == QLatin1String("1");
  SetGroupRowSelected(row, !selected);
  ShowGroupSelectedCount(GroupSelectedCount() + (selected ? -1 : 1));
}

void frmSMSMain::Check1_Click() {
  if (gBusy) return;
  const bool on = Check1->isChecked();
  const int rows = fpSpreadGroupSend->MaxRows();
  fpSpreadGroupSend->SetReDraw(false);
  for (int r = 1; r <= rows; ++r) SetGroupRowSelected(r, on);
  fpSpreadGroupSend->SetReDraw(true);
  ShowGroupSelectedCount(on ? rows : 0);
}

// Clearing the box selects every row, including rows that were deselected by hand; the earlier
// selection is not restored.
void frmSMSMain::Check2_Click() {
  if (gBusy) return;
  const int rows = fpSpreadGroupSend->MaxRows();
  if (!Check2->isChecked()) {
    fpSpreadGroupSend->SetReDraw(false);
    for (int r = 1; r <= rows; ++r) SetGroupRowSelected(r, true);
    fpSpreadGroupSend->SetReDraw(true);
    ShowGroupSelectedCount(rows);
    return;
  }
  // The first selected row of each number stays; later ones are deselected.
  QSet<QString> kept;
  int count = GroupSelectedCount();
  fpSpreadGroupSend->SetReDraw(false);
  for (int r = 1; r <= rows; ++r) {
    // An unselected row is passed over before its phone is looked at, so it does not claim the
    // number for itself. Selected rows with phones A, B, A go from a count of 3 to 2, and the last
    // A is deselected.
    if (GetCellText(fpSpreadGroupSend, 1, r).trimmed() != QLatin1String("1")) continue;
    const QString phone = GetCellText(fpSpreadGroupSend, 5, r).trimmed();
    if (!kept.contains(phone)) {
      kept.insert(phone);
      continue;
    }
    SetGroupRowSelected(r, false);
    --count;
  }
  fpSpreadGroupSend->SetReDraw(true);
  ShowGroupSelectedCount(count);
}

void frmSMSMain::BtnFuncMain_Click(int index) {
  if (gBusy) return;
  switch (index) {
    case 0: OpenSmsFormByName("dlgSMSGroupSelect"); break;
    case 1: OpenSmsFormByName("MakeSMSExcel"); break;
    case 2: InitPerSendGrid(fpSpread); break;
    default: break;
  }
}

void frmSMSMain::BtnSend_Click(int index) {
  // Closing is handled ahead of the busy check and passed to the window's own close button.
  if (index == 1) {
    BtnWindows_Click(2);
    return;
  }
  if (gBusy) return;
  // A handler that returns true has taken over the whole send, so neither the account loading nor
  // the checks below run. With no handler, or false, the built-in path goes on.
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers(); h && h->Send(*this)) return;
  LoadSMSAccount();
  if (TxtPerSendMsg->toPlainText().trimmed().isEmpty())
    return SmsComposeRefusal(QStringLiteral("발송문구 : 문자메시지 내용을 입력하여 주십시오."), TxtPerSendMsg);
  const QString callback = txtSendNo->text().trimmed();
  if (callback.isEmpty())
    return SmsComposeRefusal(QStringLiteral("회신번호 : 문자메시지를 보내는 사람번호를 입력하여 주십시오."), txtSendNo);
  // The length counts every character left after trimming, separators included. Seven are refused,
  // while eight and kSmsCallbackChars itself pass.
  if (callback.size() < 8 || callback.size() > kSmsCallbackChars)
    return SmsComposeRefusal(QStringLiteral("회신번호 : 올바른 보내는 사람번호를 입력하여 주십시오."), txtSendNo);
  int targets = 0;
  // Only a visible row with a phone counts; a name alone does not. Three rows with phones, one of
  // them deleted, make 2 targets.
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r) && !GetCellText(fpSpread, 3, r).trimmed().isEmpty()) ++targets;
  if (targets == 0)
    return SmsComposeRefusal(QStringLiteral("수신번호 : 문자메시지를 받는사람 번호를 입력하여 주십시오."), fpSpread);
  OpenTransport(0, targets);
}

void frmSMSMain::BtnGroupSend_Click(int index) {
  if (gBusy) return;
  if (index == 1) {
    TxtGroupSendMsg->clear();
    return;
  }
  LoadSMSAccount();
  if (TxtGroupSendMsg->toPlainText().trimmed().isEmpty())
    return SmsComposeRefusal(QStringLiteral("발송문구 : 문자메시지 내용을 입력하여 주십시오."), TxtGroupSendMsg);
  int targets = 0;
  // The targets are counted afresh from column 1, not taken from the label's tag.
  for (int r = 1; r <= fpSpreadGroupSend->MaxRows(); ++r)
    if (GetCellText(fpSpreadGroupSend, 1, r).trimmed() == QLatin1String("1")) ++targets;
  if (targets == 0)
    return SmsComposeRefusal(QStringLiteral("수신번호 : 문자메시지를 받는사람 대상이 없습니다. 확인하여 주십시오."),
                             fpSpreadGroupSend);
  OpenTransport(1, targets);
}

// A sendType of 0 is the per-person send and 1 the group send. Both values are handed over before
// ShowModal, so the dialog has them when it opens.
void frmSMSMain::OpenTransport(int sendType, int targets) {
  auto& dialog = forms::Get<MakeSMSTransport>();
  dialog.p_SendType = sendType;
  dialog.SetTargets(targets);
  dialog.ShowModal();
}
