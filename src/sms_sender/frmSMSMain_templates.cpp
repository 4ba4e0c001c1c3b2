// The template cards of the three card views, the template editor's commands,
// and the insertion of merge tags and special characters into the editor.
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SmsTemplates.h"
#include "sms_sender/frmSMSMain.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <functional>

namespace {

using namespace vb;

const QString kSmsTemplateTitle = QStringLiteral("문자서식");

// A click on a card label runs `onClick`; labels have no click of their own.
class SmsCardClick : public QObject {
 public:
  // The label is passed as parent, so the filter is destroyed with it and what onClick captures
  // must last as long as the label.
  SmsCardClick(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Acts on the release of any mouse button. The event is passed on, so the label still gets it.
    if (e->type() == QEvent::MouseButtonRelease) onClick_();
    return false;
  }

 private:
  std::function<void()> onClick_;
};

// Characters typed into the per-person category combo are swallowed: it is
// chosen from. The arrows, Tab and the other keys work as in any combo.
class SmsSwallowKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const QString typed = static_cast<QKeyEvent*>(e)->text();
    // True swallows the key. A letter or a space is printable and is dropped; an arrow has no
    // text, and the tab character of Tab is not printable, so both pass.
    return !typed.isEmpty() && typed.at(0).isPrint();
  }
};

void OnSmsLabelClick(QLabel* label, std::function<void()> onClick) {
  label->installEventFilter(new SmsCardClick(label, std::move(onClick)));
}

}  // namespace

// The combo that chooses the category for a card view. Callers use the result without a test, so
// they must pass one of the three card views. CbSMSGroup(0) filters the cards, while CbSMSGroup(1)
// belongs to the editor.
QComboBox* frmSMSMain::CategoryComboOf(int cardView) const {
  switch (cardView) {
    case kSmsPerSendCards: return CbTempCd;
    case kSmsTemplateCards: return CbSMSGroup(0);
    case kSmsGroupCards: return CbGroupCd;
    default: return nullptr;
  }
}

// Must run once, after the controls exist: a second call would connect the handlers again and each
// click would act twice.
void frmSMSMain::WireTemplateViews() {
  CbTempCd->installEventFilter(new SmsSwallowKeys(CbTempCd));
  // The loop counts on the three card view constants being consecutive; a number in between
  // without a combo would give a null sender to connect.
  for (int view = kSmsPerSendCards; view <= kSmsGroupCards; ++view) {
    connect(CategoryComboOf(view), &QComboBox::currentIndexChanged, this, [this, view] { CategoryChanged(view); });
    for (int p = 0; p < 10; ++p)
      connect(BtnPageCount(view * 10 + p), &QPushButton::clicked, this, [this, k = view * 10 + p] { BtnPageCount_Click(k); });
  }
  for (int n = 1; n <= 8; ++n) {
    OnSmsLabelClick(LblTmpContent(n), [this, n] { LblTmpContent_Click(n); });
    OnSmsLabelClick(LblTmpContentEdit(n), [this, n] { LblTmpContentEdit_Click(n); });
  }
  for (int n = 1; n <= 4; ++n) OnSmsLabelClick(LblGroupContent(n), [this, n] { LblGroupContent_Click(n); });
  for (int i = 0; i < 3; ++i) connect(BtnFuncDoc(i), &QPushButton::clicked, this, [this, i] { BtnFuncDoc_Click(i); });
  for (int t = 0; t < 16; ++t)
    connect(BtnAutoChangeChr(t), &QPushButton::clicked, this, [this, t] { BtnAutoChangeChr_Click(t); });
  connect(fpSpreadScDoc, &Spread::Click, this, [this](int col, int row) { fpSpreadScDoc_Click(col, row); });
  connect(fpSpreadScDoc, &Spread::KeyDown, this, [this](int& keyCode, int) { fpSpreadScDoc_KeyDown(keyCode); });
}

// Fills the hidden grid with the templates of the chosen category, then shows one page from it.
// The caller opens the database first, as CategoryChanged does. The three card views share this
// one grid, so it holds the list loaded last.
void frmSMSMain::LoadCards(int cardView, int page) {
  QComboBox* combo = CategoryComboOf(cardView);
  LoadTemplateList(fpSpreadHidden, combo->currentData().toInt());
  ShowCards(cardView, page);
}

// The page is kept in the panel's Tag, where BtnPageCount_Click writes it. A Tag not yet set
// converts to 0, the first page.
int frmSMSMain::CardPage(int cardView) const { return PLPageCount(cardView)->property("Tag").toInt(); }

void frmSMSMain::CategoryChanged(int cardView) {
  if (gBusy) return;
  // The second attempt is made when the first fails; if both fail, the cards stay as they are.
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  LoadCards(cardView, CardPage(cardView));
  DBCloseAll();
}

void frmSMSMain::BtnPageCount_Click(int k) {
  if (gBusy) return;
  // Undoes the numbering used when wiring: k = 23 gives view 2 and page 23 - 20 = 3.
  const int view = k / 10, page = k - view * 10;
  // Stored so that a later change of category loads its cards at this same page.
  PLPageCount(view)->setProperty("Tag", QString::number(page));
  for (int p = 0; p < 10; ++p) {
    QFont f = BtnPageCount(view * 10 + p)->font();
    f.setBold(p == page);
    BtnPageCount(view * 10 + p)->setFont(f);
  }
  // The page is drawn from the list already in the hidden grid, so no connection is opened.
  ShowCards(view, page);
}

void frmSMSMain::LblTmpContent_Click(int n) {
  // A card without text is an unused one, and a click on it leaves the message as it is.
  if (gBusy || LblTmpContent(n)->text().trimmed().isEmpty()) return;
  TxtPerSendMsg->setPlainText(LblTmpContent(n)->text());  // the box's rule cuts it to 80 bytes
}

void frmSMSMain::LblGroupContent_Click(int n) {
  if (gBusy || LblGroupContent(n)->text().trimmed().isEmpty()) return;
  TxtGroupSendMsg->setPlainText(LblGroupContent(n)->text());
  lblGroupInfor(0)->setText(LblGroupSubject(n)->text());
}

// Copies a card into the editor together with its Tags. The Tag of txtEditBox is the key that
// saving and deleting go by. An empty card clears it, so the next save registers a new template.
void frmSMSMain::LblTmpContentEdit_Click(int n) {
  // Runs while busy too.
  const bool filled = !LblTmpContentEdit(n)->text().trimmed().isEmpty();
  txtEditBox->setPlainText(filled ? LblTmpContentEdit(n)->text() : QString());
  txtEditBox->setProperty("Tag", filled ? LblTmpContentEdit(n)->property("Tag") : QVariant(QString()));
  txtEditSubject->setText(filled ? LblTmpSubjectEdit(n)->text() : QString());
  txtEditSubject->setProperty("Tag", filled ? LblTmpSubjectEdit(n)->property("Tag") : QVariant(QString()));
  // The index is copied, not the category number, so both combos must list the categories in the
  // same order.
  CbSMSGroup(1)->setCurrentIndex(CbSMSGroup(0)->currentIndex());
  txtEditBox->setFocus();
}

// Emptying the Tag matters as much as emptying the text: with the old key left in place, the next
// save would overwrite that template. The chosen category is kept.
void frmSMSMain::ClearTemplateEditor() {
  LblEditLength->setText(QStringLiteral("0 /"));
  txtEditBox->clear();
  txtEditBox->setProperty("Tag", QString());
  txtEditSubject->clear();
  txtEditSubject->setProperty("Tag", QString());
  txtEditBox->setFocus();
}

void frmSMSMain::BtnFuncDoc_Click(int index) {
  if (gBusy) return;
  switch (index) {
    case 0: ClearTemplateEditor(); break;
    case 1: SaveEditedTemplate(); break;
    case 2: DeleteEditedTemplate(); break;
    default: break;
  }
}

void frmSMSMain::SaveEditedTemplate() {
  // Trimmed before the test, so content or a subject of blanks alone counts as missing and outer
  // blanks are not stored.
  const QString content = txtEditBox->toPlainText().trimmed();
  const QString subject = txtEditSubject->text().trimmed();
  if (content.isEmpty()) {
    MsgBox(QStringLiteral("문자서식 :'문자메시지 내용'을 입력해 주십시오."), vbOKOnly + vbExclamation, kSmsTemplateTitle);
    txtEditBox->setFocus();
    return;
  }
  if (subject.isEmpty()) {
    MsgBox(QStringLiteral("문자서식 :'문자메시지 제목'을 입력해 주십시오."), vbOKOnly + vbExclamation, kSmsTemplateTitle);
    txtEditSubject->setFocus();
    return;
  }
  // A template outside every category would be listed nowhere.
  if (CbSMSGroup(1)->currentIndex() < 0) {
    MsgBox(QStringLiteral("문자서식 :'분류'를 선택해 주십시오."), vbOKOnly + vbExclamation, kSmsTemplateTitle);
    CbSMSGroup(1)->setFocus();
    return;
  }
  const qint32 category = CbSMSGroup(1)->currentData().toInt();
  // The key decides between the two paths: empty registers a new template, anything else changes
  // the one it names.
  const QString key = txtEditBox->property("Tag").toString().trimmed();
  if (key.isEmpty()) {
    if (MsgBox(QStringLiteral("신규 문자서식 등록확인 : 입력한 문자서식을 등록하시겠습니까?"), vbYesNo + vbQuestion,
               QStringLiteral("문자서식 등록")) != vbYes)
      return;
    // A new template is saved with -1 and key 0, a change with 0 and the existing key. If saving
    // fails, the method returns before clearing, so the typed text stays in the editor.
    if (!SaveTemplate(-1, category, subject, content, 0)) return;
    MsgBox(QStringLiteral("등록성공알림 : 신규 문자서식 등록이 정상적으로 완료 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("문자서식 등록"));
  } else {
    if (MsgBox(QStringLiteral("문자서식 수정확인 : 입력한 문자서식을 수정하시겠습니까?"), vbYesNo + vbQuestion,
               QStringLiteral("문자서식 수정")) != vbYes)
      return;
    if (!SaveTemplate(0, category, subject, content, key.toInt())) return;
    MsgBox(QStringLiteral("수정성공알림 : 문자서식을 정상적으로 수정완료 되었습니다."), vbOKOnly + vbInformation,
           QStringLiteral("문자서식 수정"));
  }
  // Reloads the category chosen in CbSMSGroup(0), which can differ from the one saved to; the
  // template is then not among the cards shown.
  CategoryChanged(kSmsTemplateCards);
  ClearTemplateEditor();
}

void frmSMSMain::DeleteEditedTemplate() {
  const QString key = txtEditBox->property("Tag").toString().trimmed();
  // An empty key means that nothing stored is being edited, so there is nothing to delete or to
  // ask about.
  if (key.isEmpty()) return;
  if (MsgBox(QStringLiteral("삭제확인 :[") + txtEditSubject->text() + QStringLiteral("]의 문자서식을 삭제하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("문자서식 삭제")) != vbYes)
    return;
  if (!DBOpenTenant()) return;
  const bool deleted = DeleteTemplate(key.toInt());
  // Closed before the next message box, so no connection is held while the user reads it.
  // CategoryChanged opens its own.
  DBCloseAll();
  if (!deleted) return;
  MsgBox(QStringLiteral("삭제성공알림 : 문자서식 정상적으로 삭제완료 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("문자서식 삭제"));
  CategoryChanged(kSmsTemplateCards);
  ClearTemplateEditor();
}

void frmSMSMain::BtnFuncDocEdit_Click(int index) {
  if (gBusy) return;
  if (index == 2) {
    ClearTemplateEditor();
    return;
  }
  // Panels 0 and 1 share the place, and 1 - index is the other one: index 0 hides panel 1. Index 2
  // has returned above and must not get this far.
  PlDocEdit(1 - index)->hide();
  PlDocEdit(index)->show();
  PlDocEdit(index)->raise();
  if (index == 0)
    fpSpreadScDoc->setFocus();
  else
    BtnAutoChangeChr(0)->setFocus();
}

// Puts the piece in at the caret: "abcd" with the caret at 2 and piece "X" becomes "abXcd".
// setPlainText sends the caret back to the start, so it is then moved to the end of the whole
// text, not to the end of the piece. Selected text is kept, not replaced.
void frmSMSMain::InsertIntoTemplateEditor(const QString& piece) {
  const QString text = txtEditBox->toPlainText();
  const int caret = txtEditBox->textCursor().position();
  txtEditBox->setPlainText(text.left(caret) + piece + text.mid(caret));
  txtEditBox->moveCursor(QTextCursor::End);
  txtEditBox->setFocus();
}

void frmSMSMain::BtnAutoChangeChr_Click(int index) {
  if (gBusy) return;
  // Buttons 0 to 3 have a tag to insert, read from the matching PlAutoSMSChar; 4 to 15 get the
  // notice.
  if (index >= 4) {
    MsgBox(QStringLiteral("자동문구변환 : 현재 해당 문구는 자동변환을 지원하지 않습니다. 차후 업데이트 예정입니다."),
           vbOKOnly + vbCritical, QStringLiteral("문자메시지"));
    return;
  }
  InsertIntoTemplateEditor(PlAutoSMSChar(index)->text());
}

void frmSMSMain::fpSpreadScDoc_Click(int col, int row) {
  // Cells count from 1, so a smaller column or row is a heading and holds no character to insert.
  if (gBusy || col < 1 || row < 1) return;
  const QString piece = fpSpreadScDoc->GetText(col, row);
  if (!piece.isEmpty()) InsertIntoTemplateEditor(piece);
}

void frmSMSMain::fpSpreadScDoc_KeyDown(int& keyCode) {
  if (keyCode != 13) return;
  // keyCode is a reference, so the grid gets 0 back in place of the 13 of Enter.
  keyCode = 0;
  const QString piece = fpSpreadScDoc->GetText(fpSpreadScDoc->ActiveCol(), fpSpreadScDoc->ActiveRow());
  if (!piece.isEmpty()) InsertIntoTemplateEditor(piece);
  // Enter closes the character panel even on an empty cell, whereas a click leaves it open for the
  // next character.
  PlDocEdit(0)->hide();
}
