/*
 * Builds and runs the main SMS window: a toolbar above five stacked views for single sending,
 * history, monthly figures, templates and group sending. The constructor creates the widgets,
 * Form_Load sets starting values, and Form_FirstActivate shows the account, loads the first cards
 * and picks up a waiting recipient file. A toolbar click hides the old view and ShowView refreshes
 * the new one. An installed SmsSenderHandlers object takes over loading, first activation, card
 * pages and the final step of closing; without one the built-in behaviour runs. Closing the window
 * also unloads the other forms.
 */
#include "sms_sender/frmSMSMain.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "platform/grid/Spread.h"
#include "sms_sender/ModSMS.h"
#include "sms_sender/PellisetMain.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/SmsTemplates.h"
#include "sms_sender/UserSMSFileRead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVersionNumber>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FORM_FACTORY(frmSMSMain);

namespace {

using namespace vb;

// The toolbar from left to right.
constexpr int kSmsToolbarOrder[] = {kSmsPerSendView, kSmsGroupSendView, kSmsHistoryView, kSmsStatisticsView,
                                    kSmsTemplateView, kSmsSettingsButton};
// Indexed by toolbar index, not by position on screen; kSmsToolbarOrder alone decides the order
// from left to right.
const char* const kSmsToolbarCaptions[] = {"문자전송", "전송내역", "발송현황", "문자서식", "환경설정", "그룹발송"};
// View panel of each toolbar index (the settings have none).
int SmsPanelOf(int index) { return index == kSmsGroupSendView ? 4 : index; }

// The sixteen merge tags: tag, fixed description (empty: the account's value, set by ShowAccount).
const char* const kSmsMergeTags[16][2] = {
    {"[받는사람]", "받는 사람 성명으로 자동 변환"},
    {"[보내는사람]", ""},
    {"[회신번호]", ""},
    {"[회신팩스]", ""},
    {"[계약번호]", "계약번호으로 자동 변환"},
    {"[주민번호]", "주민등록번호로 자동변환 990101-"},
    {"[월출금일]", "월출금일로 자동변환 05일, 10일"},
    {"[출금금액]", "월출금액으로 자동 변환 10,000~"},
    {"[계좌번호]", "계좌번호 또는 카드번호로 자동 변환"},
    {"[은행명]", "은행명 또는 카드사명으로 자동변환"},
    {"[계약시작일]", "계약시작일 및 대여시작일로 자동변환"},
    {"[계약종료일]", "계약종료일 또는 대여종료일로 자동변환"},
    {"[연체건수]", "연체건수로 자동변환 1건, 2건~"},
    {"[연체금액]", "연체금액으로 자동변환 10,000원~"},
    {"[아이디]", "로그인 아이디로 자동변환"},
    {"[비밀번호]", "로그인 비밀번호로 자동변환"},
};

const char* const kSmsPerSendHelp[] = {
    "총 80 Bytes 단문 문자메세지 전송창입니다. ",
    "한글은 2Bytes, 영문,숫자 1 Bytes로 책정이 됩니다.",
    "수신전화번호 입력시 '-' 를 입력하셔도 무방합니다.",
    "문구자동변환 : [받는사람]은 수신성명, [보내는사람]은 발송자명 변환",
    "문구자동변환 : 반드시 '[' 시작기호와 ']' 종료 기호가 있어야 합니다.",
};
const char* const kSmsTemplateHelp[] = {
    "문구자동변환 : [받는사람]은 수신성명으로 자동변환 되어 발송됩니다.",
    "문구자동변환 : [보내는사람]은 환경설정에 지정된 회신명칭으로 자동변환 되어 발송됩니다.",
    "문구자동변환을 하실때는 문자서식에 반드시 \"[\",\"]\" 표기를 하시고 \"받는사람\",\"보내는사람\"을 기재",
    "한글은 2Bytes, 영문,숫자 1 Bytes로 책정이 됩니다. (총 80 Bytes 단문 문자메세지 입니다. )",
    "자주 사용하시는 문자메시지 문구를 저장하여 사용하시면 됩니다.",
};

// Group grid: header, width, and how the cell shows its value.
enum class SmsCell { Plain, Centred, Number };
// Entry c - 1 describes grid column c, because the grid counts its columns from 1. A new entry
// also needs the count of 19 changed here and in InitGroupSendGrid.
const struct {
  const char* header;
  double width;
  SmsCell cell;
} kSmsGroupColumns[19] = {
    {"", 7.5, SmsCell::Centred},        {"선택", 7, SmsCell::Centred},     {"고객번호", 11, SmsCell::Centred},
    {"받는사람", 18, SmsCell::Plain},    {"수신번호", 15, SmsCell::Plain},   {"주민번호", 12, SmsCell::Plain},
    {"월출금일", 10, SmsCell::Number},   {"출금금액", 10, SmsCell::Number},  {"계좌번호", 12, SmsCell::Plain},
    {"은행명", 10, SmsCell::Plain},      {"계약시작일", 10, SmsCell::Centred}, {"계약종료일", 10, SmsCell::Centred},
    {"연체건수", 10, SmsCell::Number},   {"연체금액", 10, SmsCell::Number},  {"아이디", 10, SmsCell::Plain},
    {"비밀번호", 10, SmsCell::Plain},    {"변환항목", 10, SmsCell::Plain},   {"변환항목", 10, SmsCell::Plain},
    {"변환항목", 10, SmsCell::Plain},
};

// Windows colour values (&HBBGGRR).
constexpr quint32 kSmsNumberBack = 0xD3CCB6, kSmsNameBack = 0xF0F0F0, kSmsGroupNameBack = 0xF4EAE4,
                  kSmsGroupPhoneBack = 0xD6FFFF, kSmsWhite = 0xFFFFFF;

// Index 0 is an empty box, 1 a ticked box and 2 a blank picture. Blank has the same 13 by 13 size,
// so cells stay aligned. The rectangle is given as 12 wide because a one-pixel outline covers one
// pixel more than its width.
QPixmap DrawSmsCheckBox(int index) {
  QPixmap p(13, 13);
  p.fill(Qt::transparent);
  if (index == 2) return p;  // no box
  QPainter g(&p);
  g.setPen(QColor(90, 90, 90));
  g.drawRect(0, 0, 12, 12);
  if (index == 1) {
    g.setPen(QPen(QColor(30, 60, 200), 2));
    g.drawLine(3, 6, 5, 9);
    g.drawLine(5, 9, 10, 3);
  }
  return p;
}

QLabel* SmsTitleLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A byte counter ("0 /") beside its fixed limit, at the right.
QHBoxLayout* SmsCounterRow(QLabel* counter, QLabel* limit) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(counter);
  row->addWidget(limit);
  return row;
}

QLabel* SmsHelpLabel(const char* text, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

namespace {
// Returns a reference to a function-local static, so the setter and the getter share one pointer,
// which exists from the first call whatever the initialisation order of other source files.
SmsSenderHandlers*& SmsSenderHandlersValue() {
  static SmsSenderHandlers* handlers = nullptr;
  return handlers;
}
}  // namespace

// The pointer is stored as given and nothing here deletes it, so the object must outlive the
// window that uses it. Install it before the form is constructed: the caption and the group view
// are decided in the constructor, while later steps look the pointer up again. Null selects the
// built-in behaviour.
void SetSmsSenderHandlers(SmsSenderHandlers* handlers) { SmsSenderHandlersValue() = handlers; }
SmsSenderHandlers* CurrentSmsSenderHandlers() { return SmsSenderHandlersValue(); }

// Single entry for showing a page of template cards, so that an installed handler can supply the
// page in place of the form's own ShowTemplatePage.
void frmSMSMain::ShowCards(int view, int page) {
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers())
    h->ShowTemplatePage(*this, view, page);
  else
    ShowTemplatePage(*this, view, page);
}

QPixmap SmsCheckPicture(int index) {
  // Drawn on the first call rather than at program start, because a QPixmap needs the application
  // object to exist.
  static const QPixmap pictures[3] = {DrawSmsCheckBox(0), DrawSmsCheckBox(1), DrawSmsCheckBox(2)};
  // An index outside the range is clamped: -1 gives the empty box and 5 the blank picture.
  return pictures[qBound(0, index, 2)];
}

// Sets up the recipient list for single sending: row number, name, phone number, a delete button
// and a hidden fifth column. It starts with a reset, so calling it again discards what was
// entered. It runs when the view is built and again in Form_Load.
void InitPerSendGrid(Spread* s) {
  s->SetAction(Spread::ActionReset);
  s->SetDAutoCellTypes(false);
  s->SetFont(Spread::HouseFontName());
  s->SetFontSize(9);
  s->SetDAutoSizeCols(0);
  s->SetGrayAreaBackColor(Spread::Rgb(255, 255, 255));
  // Twenty rows need not fit every display: the rows scroll.
  s->SetScrollBars(Spread::ScrollBarsVertical);
  s->SetMaxCols(5);
  s->SetMaxRows(20);
  s->SetOperationMode(Spread::OperationModeNormal);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 13.5);
  const double widths[] = {3, 6, 10.5, 1.5};  // "01" needs three units on a display
  for (int c = 1; c <= 4; ++c) {
    s->SetText(c, 0, QString());
    s->SetColWidth(c, widths[c - 1]);
  }
  s->SetCol(1);
  // Row -1 stands for the whole column and stays selected through the SetCol calls below, so each
  // cell type covers its full column.
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetTypeHAlign(2);
  s->SetCol(2);
  s->SetCellType(Spread::CellTypeEdit);
  s->SetTypeMaxEditLen(6);
  s->SetCol(3);
  s->SetCellType(Spread::CellTypeEdit);
  s->SetTypeMaxEditLen(13);
  s->SetCol(4);
  s->SetCellType(Spread::CellTypeButton);
  s->SetTypeButtonText(QStringLiteral("x"));
  s->SetTypeButtonColor(kSmsNumberBack);
  s->SetTypeButtonTextColor(kSmsWhite);
  s->SetCol(5);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetColHidden(true);
  s->SetCol(-1);
  s->SetLock(false);
  // The colours hold blue in the high byte: 0xD3CCB6 is red B6, green CC and blue D3.
  SetCellColor(s, 1, -1, kSmsNumberBack, kSmsWhite);
  SetCellColor(s, 2, -1, kSmsNameBack, 0);
  // Two digits padded with zero, "01" to "20". The loop must match the twenty rows set above.
  for (int r = 1; r <= 20; ++r) s->SetText(1, r, QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
}

// Prepares the empty group list from kSmsGroupColumns. The row count is set to 0, so call it only
// when the listed recipients may be dropped; ShowView does so only while the list is empty.
void InitGroupSendGrid(Spread* s) {
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetColsFrozen(5);
  s->SetMaxCols(19);
  s->SetMaxRows(0);
  for (int c = 1; c <= 19; ++c) {
    s->SetText(c, 0, QString::fromUtf8(kSmsGroupColumns[c - 1].header));
    s->SetColWidth(c, kSmsGroupColumns[c - 1].width);
    switch (kSmsGroupColumns[c - 1].cell) {
      case SmsCell::Centred: SetColAlign(s, c, 2); break;
      case SmsCell::Number: SetColNumber(s, c); break;
      case SmsCell::Plain: break;
    }
  }
  SetCellColor2(s, 4, -1, kSmsGroupNameBack, 0);
  SetCellColor2(s, 5, -1, kSmsGroupPhoneBack, 0);
  HideCol(s, 1);
  // The record key is the sending list's own key (a customer's, an order's):
  // the program's, not a figure for the user. Nothing reads it from here.
  HideCol(s, 3);
  s->SetCol(2);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypePicture);
  s->SetTypeHAlign(2);
  // New recipients start out ticked, which agrees with the select-all box Check1 that
  // BuildGroupSendView checks at the start.
  s->SetTypePictPicture(SmsCheckPicture(1));
}

frmSMSMain::frmSMSMain() : Form(QStringLiteral("frmSMSMain")) {
  SmsSenderHandlers* const sender = CurrentSmsSenderHandlers();
  SetCaption(sender ? sender->Caption() : QStringLiteral("Pelliset"));
  EnterToNext = false;
  setWindowFlag(Qt::FramelessWindowHint, true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  PictBg = new QFrame(this);
  PictBg->setObjectName(QStringLiteral("PictBg"));
  PictBg->setAutoFillBackground(true);
  outer->addWidget(PictBg);
  auto* root = new QVBoxLayout(PictBg);
  root->setContentsMargins(8, 4, 8, 8);
  root->setSpacing(4);

  PictTitle = new QFrame(PictBg);
  auto* title = new QHBoxLayout(PictTitle);
  title->setContentsMargins(4, 2, 2, 2);
  lblLogo = SmsTitleLabel(QStringLiteral("문자메시지"), PictTitle);
  title->addWidget(lblLogo);
  lblVersion = new QLabel(PictTitle);
  title->addWidget(lblVersion);
  title->addStretch(1);
  const char* const windowButtons[] = {"_", "□", "×"};
  for (int i = 0; i < 3; ++i) {
    BtnWindows.Set(i, new QPushButton(QString::fromUtf8(windowButtons[i]), PictTitle));
    BtnWindows(i)->setFocusPolicy(Qt::NoFocus);
    BtnWindows(i)->setFlat(true);
    title->addWidget(BtnWindows(i));
    connect(BtnWindows(i), &QPushButton::clicked, this, [this, i] { BtnWindows_Click(i); });
  }
  root->addWidget(PictTitle);
  forms::DragWindowBy(this, {PictTitle, PictBg});

  auto* toolbar = new QHBoxLayout;
  toolbar->setSpacing(2);
  // Each entry gets two buttons in the same place: a plain one for an inactive view and a taller
  // bold one for the active view. Exactly one of the pair is visible, and single sending is the
  // active one at the start.
  for (int index : kSmsToolbarOrder) {
    const QString caption = QString::fromUtf8(kSmsToolbarCaptions[index]);
    BtnToolbarDis.Set(index, new QPushButton(caption, PictBg));
    BtnToolbarEn.Set(index, new QPushButton(caption, PictBg));
    QFont bold = BtnToolbarEn(index)->font();
    bold.setBold(true);
    BtnToolbarEn(index)->setFont(bold);
    BtnToolbarDis(index)->setMinimumHeight(30);
    BtnToolbarEn(index)->setMinimumHeight(34);
    toolbar->addWidget(BtnToolbarDis(index));
    toolbar->addWidget(BtnToolbarEn(index));
    BtnToolbarEn(index)->setVisible(index == kSmsPerSendView);
    BtnToolbarDis(index)->setVisible(index != kSmsPerSendView);
    connect(BtnToolbarDis(index), &QPushButton::clicked, this, [this, index] { BtnToolbarDis_Click(index); });
    connect(BtnToolbarEn(index), &QPushButton::clicked, this, [this, index] { BtnToolbarEn_Click(index); });
  }
  toolbar->addStretch(1);
  root->addLayout(toolbar);
  groupView_ = !sender || sender->HasGroupSendView();
  // Must follow the loop, which shows the plain group button regardless. A handler without group
  // sending hides it here, and groupView_ keeps later toolbar clicks from bringing it back.
  BtnToolbarDis(kSmsGroupSendView)->setVisible(groupView_);

  // The five views lie on one place; one shows at a time.
  auto* views = new QGridLayout;
  views->setContentsMargins(0, 0, 0, 0);
  // The slot numbers are those that SmsPanelOf returns: group sending is panel 4, although its
  // toolbar index is a different number.
  PlToolBg.Set(0, BuildPerSendView());
  PlToolBg.Set(1, BuildHistoryView());
  PlToolBg.Set(2, BuildStatisticsView());
  PlToolBg.Set(3, BuildTemplateView());
  PlToolBg.Set(4, BuildGroupSendView());
  for (int i = 0; i < 5; ++i) {
    views->addWidget(PlToolBg(i), 0, 0);
    PlToolBg(i)->setVisible(i == 0);
  }
  root->addLayout(views, 1);
  BuildDocPanels();

  fpSpreadHidden = new Spread(this);
  fpSpreadHidden->hide();

  // Wiring comes after the views and floating panels are built, when the widgets to be connected
  // exist.
  WireComposeViews();
  WireHistoryViews();
  WireTemplateViews();
  setFixedSize(865, 652);
}

// Builds the template chooser shared by three views: a category box, cards in rows of four and ten
// page buttons. The caller's arrays are filled from index 1. pageView selects the slot for the
// page buttons and must differ between views: single sending uses 0, templates 1 and group sending
// 2.
QWidget* frmSMSMain::BuildCards(QComboBox* category, ControlArray<QLabel>& contents, ControlArray<QLabel>& subjects,
                                int count, int pageView) {
  constexpr int columns = 4;
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  head->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 서식선택"), box));
  head->addStretch(1);
  // The caller created the combo with the panel as parent; it is moved into this box so that it
  // belongs with the cards it filters.
  category->setParent(box);
  category->setMinimumWidth(130);
  head->addWidget(category);
  v->addLayout(head);
  auto* cards = new QGridLayout;
  cards->setSpacing(4);
  for (int n = 1; n <= count; ++n) {
    auto* card = new QFrame(box);
    card->setFrameShape(QFrame::StyledPanel);
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(4, 4, 4, 4);
    contents.Set(n, new QLabel(card));
    contents(n)->setWordWrap(true);
    contents(n)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contents(n)->setMinimumHeight(64);
    subjects.Set(n, new QLabel(card));
    c->addWidget(contents(n), 1);
    c->addWidget(subjects(n));
    // Cards fill from left to right: card 6 gives row 5 / 4 = 1 and column 5 % 4 = 1, the second
    // place in the second row.
    cards->addWidget(card, (n - 1) / columns, (n - 1) % columns);
  }
  v->addLayout(cards, 1);
  PLPageCount.Set(pageView, new QFrame(box));
  PLPageCount(pageView)->setProperty("Tag", QStringLiteral("0"));
  auto* pages = new QHBoxLayout(PLPageCount(pageView));
  pages->setContentsMargins(0, 0, 0, 0);
  pages->setSpacing(1);
  for (int p = 0; p < 10; ++p) {
    // One array holds the buttons of all three choosers, ten to a view: the third button of view 1
    // is index 12. More than ten buttons would run into the next view's range.
    const int k = pageView * 10 + p;
    BtnPageCount.Set(k, new QPushButton(QString::number(p + 1), PLPageCount(pageView)));
    BtnPageCount(k)->setMinimumWidth(24);
    BtnPageCount(k)->setMaximumWidth(34);
    QFont f = BtnPageCount(k)->font();
    // The first page starts bold as the current one, in step with the Tag "0" set on the frame
    // above.
    f.setBold(p == 0);
    BtnPageCount(k)->setFont(f);
    pages->addWidget(BtnPageCount(k));
  }
  pages->addStretch(1);
  v->addWidget(PLPageCount(pageView));
  return box;
}

// Puts message, callback number, recipients and send buttons on the left, with the template cards
// and help lines on the right. The counter label holds the used bytes and the slash; the limit of
// 80 is a label of its own, so either can be updated alone.
QFrame* frmSMSMain::BuildPerSendView() {
  auto* panel = new QFrame(PictBg);
  auto* h = new QHBoxLayout(panel);
  h->setContentsMargins(0, 0, 0, 0);

  auto* left = new QVBoxLayout;
  left->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 전송창"), panel));
  TxtPerSendMsg = new QPlainTextEdit(panel);
  TxtPerSendMsg->setFixedHeight(120);
  left->addWidget(TxtPerSendMsg);
  LblPerSendMsg = new QLabel(QStringLiteral("0 /"), panel);
  LblPerSendCnt = new QLabel(QStringLiteral("80"), panel);
  left->addLayout(SmsCounterRow(LblPerSendMsg, LblPerSendCnt));
  auto* sender = new QHBoxLayout;
  sender->addWidget(new QLabel(QStringLiteral("보내는사람"), panel));
  txtSendNo = new QLineEdit(panel);
  txtSendNo->setMaxLength(kSmsCallbackBoxChars);
  InstallSmsPhoneBox(txtSendNo, kSmsCallbackBoxChars);
  sender->addWidget(txtSendNo, 1);
  left->addLayout(sender);
  fpSpread = new Spread(panel);
  InitPerSendGrid(fpSpread);
  left->addWidget(fpSpread, 1);
  auto* funcs = new QHBoxLayout;
  const char* const funcCaptions[] = {"주소록", "엑셀", "목록삭제"};
  for (int i = 0; i < 3; ++i) {
    BtnFuncMain.Set(i, new QPushButton(QString::fromUtf8(funcCaptions[i]), panel));
    funcs->addWidget(BtnFuncMain(i));
  }
  left->addLayout(funcs);
  auto* sends = new QHBoxLayout;
  BtnSend.Set(0, new QPushButton(QStringLiteral("전송하기"), panel));
  BtnSend.Set(1, new QPushButton(QStringLiteral("닫기"), panel));
  sends->addWidget(BtnSend(0));
  sends->addWidget(BtnSend(1));
  left->addLayout(sends);
  h->addLayout(left, 0);

  auto* right = new QVBoxLayout;
  CbTempCd = new QComboBox(panel);
  right->addWidget(BuildCards(CbTempCd, LblTmpContent, LblTmpSubject, 8, 0), 1);
  for (int i = 0; i < 5; ++i) {
    Label3.Set(i, SmsHelpLabel(kSmsPerSendHelp[i], panel));
    right->addWidget(Label3(i));
  }
  h->addLayout(right, 1);
  return panel;
}

QFrame* frmSMSMain::BuildGroupSendView() {
  auto* panel = new QFrame(PictBg);
  panel->setToolTip(QStringLiteral("예약취소는 발송 1일전까지만 가능합니다."));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;

  auto* compose = new QVBoxLayout;
  compose->addWidget(SmsTitleLabel(QStringLiteral("그룹발송"), panel));
  TxtGroupSendMsg = new QPlainTextEdit(panel);
  TxtGroupSendMsg->setFixedHeight(110);
  TxtGroupSendMsg->setMinimumWidth(170);
  compose->addWidget(TxtGroupSendMsg);
  LblGroupSendMsg = new QLabel(QStringLiteral("0 /"), panel);
  LblGroupSendCnt = new QLabel(QStringLiteral("80"), panel);
  compose->addLayout(SmsCounterRow(LblGroupSendMsg, LblGroupSendCnt));
  auto* sends = new QHBoxLayout;
  BtnGroupSend.Set(0, new QPushButton(QStringLiteral("전송하기"), panel));
  BtnGroupSend.Set(1, new QPushButton(QStringLiteral("다시쓰기"), panel));
  sends->addWidget(BtnGroupSend(0));
  sends->addWidget(BtnGroupSend(1));
  compose->addLayout(sends);
  top->addLayout(compose);

  auto* infor = new QGridLayout;
  const char* const inforCaptions[] = {"선택문구 : ", "발송대상 : ", "선택건수 : ", "회신명칭 : ", "회신번호 : "};
  for (int i = 0; i < 5; ++i) {
    infor->addWidget(new QLabel(QString::fromUtf8(inforCaptions[i]), panel), i, 0);
    lblGroupInfor.Set(i, new QLabel(panel));
    lblGroupInfor(i)->setMinimumWidth(150);
    infor->addWidget(lblGroupInfor(i), i, 1);
  }
  lblGroupInfor(1)->setText(QStringLiteral("0건"));
  lblGroupInfor(2)->setText(QStringLiteral("0건"));
  // The counts are kept as numbers in the Tags beside the formatted text such as "0건", so the
  // figure need not be parsed back out of the label.
  lblGroupInfor(1)->setProperty("Tag", 0);
  lblGroupInfor(2)->setProperty("Tag", 0);
  infor->setRowStretch(5, 1);
  top->addLayout(infor);

  CbGroupCd = new QComboBox(panel);
  top->addWidget(BuildCards(CbGroupCd, LblGroupContent, LblGroupSubject, 4, 2), 1);
  v->addLayout(top);

  auto* listHead = new QHBoxLayout;
  listHead->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 발송대상"), panel));
  LblGroupRead = new QLabel(panel);
  LblGroupRead->setMinimumWidth(220);
  listHead->addWidget(LblGroupRead, 1);
  Check1 = new QCheckBox(QStringLiteral(" 선택"), panel);
  Check1->setChecked(true);
  Check2 = new QCheckBox(QStringLiteral(" 중복번호 체크 해제"), panel);
  listHead->addWidget(Check1);
  listHead->addWidget(Check2);
  v->addLayout(listHead);
  fpSpreadGroupSend = new Spread(panel);
  InitGroupSendGrid(fpSpreadGroupSend);
  v->addWidget(fpSpreadGroupSend, 1);
  return panel;
}

// Lays out the search bar, the result grid and its buttons. The state choices start on the first,
// which covers all states, and the legend uses the same pictures as SmsCheckPicture, so the
// explanation cannot drift from the drawings.
QFrame* frmSMSMain::BuildHistoryView() {
  auto* panel = new QFrame(PictBg);
  panel->setToolTip(QStringLiteral("예약취소는 발송 1일전까지만 가능합니다."));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 내역검색"), panel));
  auto* bar = new QHBoxLayout;
  CbSerch = new QComboBox(panel);
  CbSerch->addItems({QStringLiteral("받는사람"), QStringLiteral("수신번호"), QStringLiteral("보낸메시지")});
  bar->addWidget(CbSerch);
  txtSerch = new QLineEdit(panel);
  txtSerch->setMaxLength(50);
  InstallByteLimit(txtSerch, 50);
  bar->addWidget(txtSerch, 1);
  const char* const states[] = {" 전체", " 예약", " 성공", " 실패"};
  for (int i = 0; i < 4; ++i) {
    OptSendStatus.Set(i, new QRadioButton(QString::fromUtf8(states[i]), panel));
    bar->addWidget(OptSendStatus(i));
  }
  OptSendStatus(0)->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    DTPSendDt.Set(i, new DTPicker(panel));
    bar->addWidget(DTPSendDt(i));
    if (i == 0) bar->addWidget(new QLabel(QStringLiteral("~"), panel));
  }
  BtnSendListSerch = new QPushButton(QStringLiteral("검색"), panel);
  bar->addWidget(BtnSendListSerch);
  v->addLayout(bar);

  auto* listHead = new QHBoxLayout;
  listHead->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 발송내역"), panel));
  LblSendListCnt = new QLabel(panel);
  listHead->addWidget(LblSendListCnt, 1);
  const char* const legend[] = {"선택안함", "선택", "취소불가"};
  for (int i = 0; i < 3; ++i) {
    imgCheck2.Set(i, new QLabel(panel));
    imgCheck2(i)->setPixmap(SmsCheckPicture(i));
    listHead->addWidget(imgCheck2(i));
    listHead->addWidget(new QLabel(QString::fromUtf8(legend[i]), panel));
  }
  v->addLayout(listHead);
  fpSpreadSendList = new Spread(panel);
  InitSpread(fpSpreadSendList);
  v->addWidget(fpSpreadSendList, 1);
  auto* buttons = new QHBoxLayout;
  chkAll = new QCheckBox(QStringLiteral("선택"), panel);
  // Disabled at first because the grid holds no results to select yet.
  chkAll->setEnabled(false);
  buttons->addWidget(chkAll);
  buttons->addStretch(1);
  const char* const funcs[] = {"상세보기", "예약취소", "엑셀저장"};
  for (int i = 0; i < 3; ++i) {
    BtnSendListFun.Set(i, new QPushButton(QString::fromUtf8(funcs[i]), panel));
    buttons->addWidget(BtnSendListFun(i));
  }
  v->addLayout(buttons);
  return panel;
}

QFrame* frmSMSMain::BuildStatisticsView() {
  auto* panel = new QFrame(PictBg);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  head->addWidget(SmsTitleLabel(QStringLiteral("월별발송현황"), panel));
  head->addWidget(new QLabel(QStringLiteral("(검색하실 연도를 선택하여 주십시오.)"), panel));
  head->addStretch(1);
  CbMonthYear = new QComboBox(panel);
  CbMonthYear->setMinimumWidth(90);
  head->addWidget(CbMonthYear);
  BtnMonthExcel = new QPushButton(QStringLiteral("엑셀저장"), panel);
  head->addWidget(BtnMonthExcel);
  v->addLayout(head);
  fpSpreadMonth = new Spread(panel);
  InitSpread(fpSpreadMonth);
  v->addWidget(fpSpreadMonth, 1);
  return panel;
}

// CbSMSGroup holds two category boxes with different jobs: index 1 belongs to the template being
// edited, and index 0 filters the cards on the right. ShowView fills both from the same
// categories.
QFrame* frmSMSMain::BuildTemplateView() {
  auto* panel = new QFrame(PictBg);
  auto* h = new QHBoxLayout(panel);
  h->setContentsMargins(0, 0, 0, 0);

  auto* editor = new QVBoxLayout;
  editor->addWidget(SmsTitleLabel(QStringLiteral("문자메시지 서식편집"), panel));
  txtEditBox = new QPlainTextEdit(panel);
  txtEditBox->setFixedHeight(130);
  editor->addWidget(txtEditBox);
  LblEditLength = new QLabel(QStringLiteral("0 /"), panel);
  editor->addLayout(SmsCounterRow(LblEditLength, new QLabel(QStringLiteral("80"), panel)));
  auto* category = new QHBoxLayout;
  category->addWidget(new QLabel(QStringLiteral("분류"), panel));
  CbSMSGroup.Set(1, new QComboBox(panel));
  category->addWidget(CbSMSGroup(1), 1);
  editor->addLayout(category);
  auto* subject = new QHBoxLayout;
  subject->addWidget(new QLabel(QStringLiteral("제목"), panel));
  txtEditSubject = new QLineEdit(panel);
  txtEditSubject->setMaxLength(50);
  // The box takes up to 50 characters but only 40 bytes, so even plain ASCII text meets the byte
  // limit first.
  InstallByteLimit(txtEditSubject, 40);
  subject->addWidget(txtEditSubject, 1);
  editor->addLayout(subject);
  auto* docEdit = new QHBoxLayout;
  const char* const docEditCaptions[] = {"특수문자", "변환문구", "다시쓰기"};
  for (int i = 0; i < 3; ++i) {
    BtnFuncDocEdit.Set(i, new QPushButton(QString::fromUtf8(docEditCaptions[i]), panel));
    docEdit->addWidget(BtnFuncDocEdit(i));
    connect(BtnFuncDocEdit(i), &QPushButton::clicked, this, [this, i] { BtnFuncDocEdit_Click(i); });
  }
  editor->addLayout(docEdit);
  auto* doc = new QHBoxLayout;
  const char* const docCaptions[] = {"신규", "저장", "삭제"};
  for (int i = 0; i < 3; ++i) {
    BtnFuncDoc.Set(i, new QPushButton(QString::fromUtf8(docCaptions[i]), panel));
    doc->addWidget(BtnFuncDoc(i));
  }
  editor->addLayout(doc);
  editor->addStretch(1);
  h->addLayout(editor, 0);

  auto* right = new QVBoxLayout;
  CbSMSGroup.Set(0, new QComboBox(panel));
  right->addWidget(BuildCards(CbSMSGroup(0), LblTmpContentEdit, LblTmpSubjectEdit, 8, 1), 1);
  for (int i = 0; i < 5; ++i) {
    Label5.Set(i, SmsHelpLabel(kSmsTemplateHelp[i], panel));
    right->addWidget(Label5(i));
  }
  h->addLayout(right, 1);
  return panel;
}

// Creates the two panels that help with editing: special characters in a grid, and the sixteen
// merge tags with an insert button each. They are children of PictBg and not part of a layout, so
// they keep fixed positions over the view.
void frmSMSMain::BuildDocPanels() {
  // Floating over the template view, hidden until its buttons open them.
  const char* const titles[] = {"특수문자", "문구 자동변환"};
  for (int i = 0; i < 2; ++i) {
    PlDocEdit.Set(i, new QFrame(PictBg));
    PlDocEdit(i)->setFrameShape(QFrame::Box);
    PlDocEdit(i)->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(PlDocEdit(i));
    auto* head = new QHBoxLayout;
    head->addWidget(SmsTitleLabel(QString::fromUtf8(titles[i]), PlDocEdit(i)), 1);
    BtnDocEdit.Set(i, new QPushButton(QStringLiteral("×"), PlDocEdit(i)));
    BtnDocEdit(i)->setFlat(true);
    head->addWidget(BtnDocEdit(i));
    connect(BtnDocEdit(i), &QPushButton::clicked, this, [this, i] { BtnDocEdit_Click(i); });
    v->addLayout(head);
    if (i == 0) {
      fpSpreadScDoc = new Spread(PlDocEdit(0));
      InitSpread(fpSpreadScDoc);
      v->addWidget(fpSpreadScDoc, 1);
    } else {
      auto* tags = new QGridLayout;
      tags->setVerticalSpacing(1);
      for (int t = 0; t < 16; ++t) {
        PlAutoSMSChar.Set(t, new QLabel(QString::fromUtf8(kSmsMergeTags[t][0]), PlDocEdit(1)));
        // Rows 1 to 3 start with an empty description; ShowAccount fills those same indices, so
        // the order of kSmsMergeTags matters.
        Panel3.Set(t, new QLabel(QString::fromUtf8(kSmsMergeTags[t][1]), PlDocEdit(1)));
        Panel3(t)->setMinimumWidth(260);
        BtnAutoChangeChr.Set(t, new QPushButton(QStringLiteral("삽입"), PlDocEdit(1)));
        tags->addWidget(PlAutoSMSChar(t), t, 0);
        tags->addWidget(Panel3(t), t, 1);
        tags->addWidget(BtnAutoChangeChr(t), t, 2);
      }
      v->addLayout(tags);
    }
    PlDocEdit(i)->hide();
  }
  // The divisions come out as x 224 and y 468 - 260 = 208 for the first panel, and x 250, y 149
  // for the second. The second ends at 149 + 470 = 619, inside the window height of 652.
  PlDocEdit(0)->setGeometry(3360 / 15, 7020 / 15 - 260, 420, 260);
  PlDocEdit(1)->setGeometry(3750 / 15, 2235 / 15, 470, 470);
}

void frmSMSMain::InitTemplateBuffer() {
  // Key, category, subject, content.
  InitSpread(fpSpreadHidden);
  fpSpreadHidden->SetMaxCols(4);
  const char* const heads[] = {"기본키", "그룹키", "제목", "내용"};
  const double widths[] = {7, 7, 20, 60};
  for (int c = 1; c <= 4; ++c) {
    fpSpreadHidden->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    fpSpreadHidden->SetColWidth(c, widths[c - 1]);
  }
}

void frmSMSMain::Form_Load() {
  // A handler replaces the whole of the default loading, including the busy guard, the grid setup
  // and the date range.
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers()) {
    h->Load(*this);
    return;
  }
  BusyGuard busy(this);
  InitTemplateBuffer();
  InitPerSendGrid(fpSpread);
  CbSerch->setCurrentIndex(0);
  FillYearCombo(CbMonthYear);
  const QDate today = appclock::Today();
  // The history search starts with the current month so far: on 17 May it runs from 1 May to 17
  // May. On the first of a month both dates are the same.
  DTPSendDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DTPSendDt(1)->SetDate(today);
  ShowCallbackNumber(GetSMSTelNo());
}

void frmSMSMain::Form_FirstActivate() {
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers()) {
    h->FirstActivate(*this);
    return;
  }
  BusyGuard busy(this);
  // Major, minor, a 0 and the revision: "1.0.0.0" for the program's 1.0.0.
  const QVersionNumber version = QVersionNumber::fromString(QApplication::applicationVersion());
  lblVersion->setText(QStringLiteral("Version : %1.%2.0.%3")
                          .arg(version.majorVersion())
                          .arg(version.minorVersion())
                          .arg(version.microVersion()));
  ShowAccount();
  ReloadCategories({CbTempCd}, kSmsPerSendCards);
  ReadRecipientFile();
}

// Takes over a recipient file left for the sender. With nothing to read, the window stays on its
// present view.
void frmSMSMain::ReadRecipientFile() {
  if (CountSMSFile() <= 0) return;
  // The switch comes before the read because ShowView sets up an empty group grid again; rows read
  // earlier would be at risk. It also runs under the busy guard of Form_FirstActivate, so it must
  // not be refused while busy.
  BtnToolbarDis_Click(kSmsGroupSendView);
  const int rows = ReadSMSFile(*this);
  // "#,###,###": no rows shows the words alone.
  if (rows >= 0)
    LblGroupRead->setText((rows == 0 ? QString() : QLocale(QLocale::Korean).toString(rows)) +
                          QStringLiteral("건의 그룹 발송대상"));
}

void frmSMSMain::Form_Activate() { ++activations_; }

// Completes the three merge-tag descriptions that depend on the account. A value that is not set
// leaves just the fixed ending, so an empty fax number reads "으로 자동변환".
void frmSMSMain::ShowAccount() {
  Panel3(1)->setText(GetSMSCustNm() + QStringLiteral("으로 자동변환"));
  Panel3(2)->setText(GetSMSTelNo() + QStringLiteral("으로 자동변환"));
  Panel3(3)->setText(GetSMSFaxNo() + QStringLiteral("으로 자동변환"));
}

void frmSMSMain::ReloadCategories(std::initializer_list<QComboBox*> combos, int cardView) {
  // Each action opens the tenant database for itself and closes it again.
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  for (QComboBox* combo : combos) SetComboSMSTempL(combo, QString());
  // Page 0 is the first page, so a reload always returns the card view to its start.
  LoadCards(cardView, 0);
  DBCloseAll();
}

// Shows the view's panel and refreshes what may have changed since it was last open. The caller
// must have hidden the other panels first. The settings index must not be passed, since it has no
// panel of its own.
void frmSMSMain::ShowView(int index) {
  const int panel = SmsPanelOf(index);
  PlToolBg(panel)->show();
  switch (index) {
    case kSmsPerSendView:
      TxtPerSendMsg->setFocus();
      ReloadCategories({CbTempCd}, kSmsPerSendCards);
      // The callback number is put back on each return to this view, so a changed account shows up
      // here. An installed handler supplies its own number.
      if (SmsSenderHandlers* h = CurrentSmsSenderHandlers())
        ShowCallbackNumber(h->CallbackNumber());
      else
        ShowCallbackNumber(GetSMSTelNo());
      break;
    case kSmsHistoryView:
      txtSerch->setFocus();
      BtnSendListSerch_Click();
      break;
    case kSmsStatisticsView:
      ShowSendSum();
      break;
    case kSmsTemplateView:
      ReloadCategories({CbSMSGroup(0), CbSMSGroup(1)}, kSmsTemplateCards);
      // Redrawing is off while the grid is rebuilt, which avoids showing the half-filled state,
      // and has to be turned on again afterwards.
      fpSpreadScDoc->SetReDraw(false);
      InitSpecialCharGrid(fpSpreadScDoc);
      fpSpreadScDoc->SetReDraw(true);
      txtEditBox->setFocus();
      break;
    case kSmsGroupSendView:
      lblGroupInfor(3)->setText(GetSMSCustNm());
      lblGroupInfor(4)->setText(GetSMSTelNo());
      ReloadCategories({CbGroupCd}, kSmsGroupCards);
      // A list that already has recipients is kept when the user leaves the view and comes back;
      // only an empty one is set up again.
      if (fpSpreadGroupSend->MaxRows() == 0) {
        fpSpreadGroupSend->SetReDraw(false);
        InitGroupSendGrid(fpSpreadGroupSend);
        fpSpreadGroupSend->SetReDraw(true);
      }
      break;
    default: break;
  }
}

// Handles a click on an inactive toolbar button. Buttons are first put back to inactive, then the
// clicked one is swapped for its bold twin. The settings entry is the exception: it leaves the
// current panel visible and opens a modal dialog instead of calling ShowView.
void frmSMSMain::BtnToolbarDis_Click(int index) {
  // The view switch runs while busy too.
  if (index == kSmsGroupSendView && !groupView_) return;
  for (int i : kSmsToolbarOrder) {
    // The group button must pass through groupView_ here, or the first click on any other button
    // would reveal it again.
    BtnToolbarDis(i)->setVisible(i != kSmsGroupSendView || groupView_);
    BtnToolbarEn(i)->hide();
  }
  if (index != kSmsSettingsButton)
    for (int p = 0; p < 5; ++p) PlToolBg(p)->hide();
  BtnToolbarDis(index)->hide();
  BtnToolbarEn(index)->show();
  activeButton_ = index;
  if (index == kSmsSettingsButton) {
    // The current view stays; the settings dialog is opened by name.
    if (Form* setup = forms::GetByName(QStringLiteral("dlgSMSSetup"))) setup->ShowModal();
    return;
  }
  ShowView(index);
}

// Clicking an active view does nothing. Settings stays marked active after its dialog closes, so
// its bold button has to be able to open the dialog again.
void frmSMSMain::BtnToolbarEn_Click(int index) {
  if (index != kSmsSettingsButton || gBusy) return;
  if (Form* setup = forms::GetByName(QStringLiteral("dlgSMSSetup"))) setup->ShowModal();
}

void frmSMSMain::BtnWindows_Click(int index) {
  if (gBusy) return;
  switch (index) {
    case 0: showMinimized(); break;
    case 1:
      // The window has a fixed size, so the maximise button answers with a message instead.
      MsgBox(QStringLiteral("창 최대화를 지원하지 않습니다.!!!"), vbOKOnly + vbCritical, QStringLiteral("창 최대화"));
      break;
    case 2: Unload(); break;
    default: break;
  }
}

void frmSMSMain::BtnDocEdit_Click(int index) {
  if (gBusy) return;
  PlDocEdit(index)->hide();
}

bool frmSMSMain::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  // Esc is consumed even while busy, so it goes no further, but the window closes only when
  // nothing is running.
  if (!gBusy) Unload();
  return true;
}

void frmSMSMain::changeEvent(QEvent* e) {
  // A fixed size: the window system's maximise is put back as well.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
    setWindowState(windowState() & ~Qt::WindowMaximized);
  Form::changeEvent(e);
}

void frmSMSMain::Form_QueryUnload(bool& cancel, UnloadMode) {
  // Once closing has begun the question is not asked again, so a repeated unload request passes
  // straight through.
  if (closing_) return;
  const int answer = MsgBox(QStringLiteral("프로그램 종료 : ") + QStringLiteral("문자메시지") +
                                QStringLiteral("을 종료하시겠습니까?"),
                            vbYesNo + vbQuestion, QStringLiteral("프로그램 종료"));
  // Anything but an explicit yes keeps the window open, including dismissing the question.
  cancel = answer != vbYes;
}

void frmSMSMain::Form_Unload(bool&) {
  // A window that unloads all others comes back here once.
  if (closing_) return;
  // Set before any other form is unloaded, because that is what stops the nested call described
  // above from repeating this work.
  closing_ = true;
  DBCloseAll();
  DBCloseSecond();
  // The other forms are collected first, since unloading changes which forms are loaded. QPointer
  // turns null if one form's unload destroys another, and the IsLoaded check skips those already
  // unloaded along the way.
  QList<QPointer<Form>> others;
  for (Form* f : forms::LoadedForms())
    if (f != this) others << f;
  for (const QPointer<Form>& f : others)
    if (f && f->IsLoaded()) f->Unload(vbAppWindows);
  // The last step, after the database connections are closed and the other forms have been asked
  // to unload. A handler decides for itself what follows; without one PellisetEnd is called.
  if (SmsSenderHandlers* h = CurrentSmsSenderHandlers())
    h->Unloaded(*this);
  else
    PellisetEnd();
}
