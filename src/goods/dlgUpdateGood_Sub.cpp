/*
 * Registers new rental goods and edits stored ones in one dialog, in the mode set by pboolAdd. The
 * constructor builds and wires the controls, Form_Load resets them, and Sp_GetGood reads an item
 * and fills them through FillFromRecord. A picker field shows a name and keeps its key in the Tag,
 * and the Tag is what a save writes. BtnFunc_Click runs the checks, sends a newly chosen picture
 * and calls WriteRecord, which works in one transaction. Handlers that test gBusy return at once
 * while it is not 0, so code that fills controls holds a BusyGuard.
 */
#include "goods/dlgUpdateGood_Sub.h"

#include "bulletin/FtpTransferTargets.h"
#include "bulletin/StoredFiles.h"
#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModWebPage.h"
#include "core/ModfuncModule.h"
#include "core/PictureUpload.h"
#include "core/FinderRows.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "goods/GoodsRecord.h"
#include "goods/dlgGoodSelect.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBody.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateGood_Sub);

using namespace vb;

namespace {

const QString kUpdateGoodSubModule = QStringLiteral("B0002");
// The registrations below use this name while the statics of this file are initialised, which
// happens in the order they are written, so it has to stay above them.
const QString kFormName = QStringLiteral("dlgUpdateGood_Sub");
// CheckQuantity compares with this value, but its message spells out 999 as text, so both have to
// change together.
constexpr int kMaxQuantity = 999;

// The code picker hands a code back to the field of the group it was opened on.
const bool kUpdateGoodSubPickerRows = [] {
  // These pairs repeat the groups and fields of kPickers: a code picked from group 04 lands in
  // txtUpdate(21). A new code field needs its pair in both tables.
  codepicker::RegisterFieldsByGroup<dlgUpdateGood_Sub>(
      kFormName, {{QStringLiteral("04"), 21}, {QStringLiteral("05"), 22}, {QStringLiteral("12"), 6},
                  {QStringLiteral("13"), 7}, {QStringLiteral("14"), 8}, {QStringLiteral("16"), 18},
                  {QStringLiteral("17"), 19}});
  return true;
}();

// The goods picker: its rates into the rate fields, or a whole stored item
// as the template of a new one.
const bool kGoodsPickerRows = [] {
  // The picker finds its hand-back by the key in nFrm. BtnSelectGood_Click asks under the plain
  // form name and BtnSerchJuSo_Click under the name with a 0 added, so one editor gets two
  // different results from the same picker.
  handback::Register<goodspicker::PickedGoods>(handback::kGoods, kFormName, [](const goodspicker::PickedGoods& p) {
    auto* editor = forms::Existing<dlgUpdateGood_Sub>();
    // The editor may be closed by now, and an empty pick has no row 0; in both cases nothing is
    // written.
    if (!editor || p.rows.isEmpty()) return;
    // Cell counts columns from 1, and the rates stand in columns 30 to 49 in the order of txtAmt:
    // k = 3 reads column 33 into txtAmt(3). A rate of 0 leaves its field empty.
    for (int k = 0; k < 20; ++k) {
      qint64 rate = 0;
      bool blank = false;
      goods::ParseMoney(p.Cell(0, 30 + k), rate, blank);
      editor->txtAmt(k)->setText(goods::MoneyText(rate));
    }
  });
  handback::Register<goodspicker::PickedGoods>(handback::kGoods, kFormName + u'0', [](const goodspicker::PickedGoods& p) {
    auto* editor = forms::Existing<dlgUpdateGood_Sub>();
    if (!editor || p.rows.isEmpty()) return;
    // Column 1 holds the key of the item. Sp_GetGood does not change pboolAdd, so in a new
    // registration the loaded item just fills the fields and the save still inserts.
    editor->Sp_GetGood(p.Cell(0, 1).toInt());
  });
  return true;
}();

// The FTP transfer dialog writes the uploaded picture's place into the frame.
const bool kGoodsPictureFtpRow = [] {
  // The place ends up in the Tag of PlImgSource(0), from which RecordValues takes ImgPath.
  ftptransfer::RegisterPictureFrame<dlgUpdateGood_Sub>(
      kFormName, QStringLiteral("Good"), [](dlgUpdateGood_Sub& f) -> QObject* { return f.PlImgSource(0); });
  return true;
}();

// The partner search: the partner's key into the Tag, its name into the text.
const bool kPartnerPickerRow = [] {
  customerpicker::RegisterTarget(kFormName, [](const customerpicker::PickedRow& row) {
    auto* editor = forms::Existing<dlgUpdateGood_Sub>();
    if (!editor) return;
    editor->txtUpdate(14)->setText(row.Cell(4));
    // The name is for the eye; this key is what RecordValues stores as BuyCorpCd.
    codepicker::SetTag(editor->txtUpdate(14), row.Cell(1));
  });
  return true;
}();

// Pick buttons: field, code group ("" for the partner search) and the field
// that takes the focus after the picker.
struct PickerRow {
  int field;
  const char* group;
};
// A row's position here is also the index of its BtnSelect and BtnCancel buttons and of its entry
// in nextField in BtnSelect_Click, so the rows cannot be reordered alone. Position 5 is field 14
// with the empty group, the partner search. The loops over the positions count to a fixed 8.
const PickerRow kPickers[] = {{21, "04"}, {22, "05"}, {6, "12"}, {7, "13"}, {8, "14"}, {14, ""}, {18, "16"}, {19, "17"}};


// Row 0 is the title of the list and -1 means no selection; both give null, as do data that are no
// number or carry the title's own mark. A save thus stores null where nothing was chosen.
QVariant ComboKey(const QComboBox* combo) {
  if (combo->currentIndex() <= 0) return QVariant();
  bool ok = false;
  const qint64 v = combo->currentData().toLongLong(&ok);
  return ok && v != kComboTitleData ? QVariant(v) : QVariant();
}

// The lists carry a category as a plain number while the table holds a code: 12 stands for
// G000000012.
QVariant CategoryOrNull(const QComboBox* combo) {
  const QVariant v = ComboKey(combo);
  return v.isNull() ? QVariant() : QVariant(goods::CategoryCode(v.toLongLong()));
}

// Runs an action on Enter and swallows the key (an open drop-down keeps it).
class EnterKeys : public QObject {
 public:
  using QObject::QObject;
  QHash<QObject*, std::function<void()>> actions;
  // Returning true ends the key here, so neither the widget nor the dialog gets it. Other keys,
  // and widgets without an entry in the map, pass through untouched.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return false;
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view() && combo->view()->isVisible())
      return false;
    auto it = actions.find(watched);
    if (it == actions.end()) return false;
    // A copy is run rather than the map's own entry, so that a change to the map during the action
    // cannot take the function away while it runs.
    const auto action = it.value();
    TrapSilently(action);
    return true;
  }
};

// Light orange while a white field has the focus, with its panel.
class FocusTint : public QObject {
 public:
  FocusTint(QWidget* box, QWidget* panel) : QObject(box), box_(box), panel_(panel) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // On leaving, the colour becomes the application's default and not the one the field had
    // before. A field with a background of its own would lose it, which is why the fixed grey
    // fields get no such filter.
    if (e->type() == QEvent::FocusIn) Paint(QColor(255, 224, 192));
    else if (e->type() == QEvent::FocusOut) Paint(QApplication::palette().color(QPalette::Base));
    return false;
  }
  void Paint(const QColor& c) {
    for (QWidget* w : {box_, panel_}) {
      if (!w) continue;
      QPalette p = w->palette();
      // A text field takes its background from Base and a frame from Window, so both roles are set
      // on both widgets.
      p.setColor(QPalette::Base, c);
      p.setColor(QPalette::Window, c);
      w->setAutoFillBackground(true);
      w->setPalette(p);
    }
  }

 private:
  QWidget* box_;
  QWidget* panel_;
};

// Rate digits in pure blue while the field has the focus.
class BlueWhileFocused : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      QPalette p = w->palette();
      p.setColor(QPalette::Text, e->type() == QEvent::FocusIn ? QColor(0, 0, 255)
                                                               : QApplication::palette().color(QPalette::Text));
      w->setPalette(p);
    }
    return false;
  }
};

// One filter serves the whole form. The first call creates it as a direct child and later calls
// find it again, so that the Enter actions all end up in one map.
EnterKeys* EnterFilter(QObject* form) {
  // Found by name: the filter has no meta-object of its own.
  if (QObject* o = form->findChild<QObject*>(QStringLiteral("EnterKeys"), Qt::FindDirectChildrenOnly))
    return static_cast<EnterKeys*>(o);
  auto* f = new EnterKeys(form);
  f->setObjectName(QStringLiteral("EnterKeys"));
  return f;
}

// The same 180 by 135 box that ShowPicture and BtnPic_Click scale pictures into.
QPixmap NoPicture() {
  QPixmap pm(180, 135);
  pm.fill(QColor(240, 240, 240));
  return pm;
}

}  // namespace

dlgUpdateGood_Sub::dlgUpdateGood_Sub() : Form(kFormName) {
  EnterToNext = false;
  SetCaption(QStringLiteral("상품 등록"));
  // Has to run before WireFields, which connects and colours the widgets created here.
  BuildForm();
  WireFields();
}

// --- form -------------------------------------------------------------------

void dlgUpdateGood_Sub::BuildForm() {
  // Gives a control of an array a name with its index in brackets, such as txtUpdate(3).
  auto named = [](QObject* o, const QString& array, int index) {
    o->setObjectName(array + u'(' + QString::number(index) + u')');
  };
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(QStringLiteral("상품 등록"), this);
  Label6->setObjectName(QStringLiteral("Label6"));
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  auto* head = new QHBoxLayout;
  head->addWidget(Label6);
  head->addWidget(new QLabel(QStringLiteral("(수리내역, 소모품, 대여내역, 판매내역은 등록후 사용이 가능합니다.)"), this));
  auto* grey = new QLabel(QStringLiteral("(상품의 기본 옵션 타이틀은 프로그램 환경설정에서 변경 가능합니다.)"), this);
  grey->setStyleSheet(QStringLiteral("color: grey"));
  head->addWidget(grey);
  head->addStretch();
  root->addLayout(head);

  // What goes into body scrolls. The heading above it and the toolbar added to root further down
  // stay in view on a low screen.
  auto* body = new QHBoxLayout(forms::AddScrollingBody(root));
  body->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  body->addLayout(left, 3);
  body->addLayout(right, 2);

  // A text field borderless inside its bordered panel of the same index.
  auto lineField = [&](int i, bool picker = false) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    named(panel, QStringLiteral("PLtxtBack"), i);
    auto* box = new QLineEdit(panel);
    box->setFrame(false);
    named(box, QStringLiteral("txtUpdate"), i);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 1, 2, 1);
    lay->addWidget(box, 1);
    txtUpdate.Set(i, box);
    PLtxtBack.Set(i, panel);
    if (picker) {
      int j = 0;
      for (; j < 8; ++j)
        if (kPickers[j].field == i) break;
      auto* pick = new QPushButton(QStringLiteral("..."), panel);
      auto* clear = new QPushButton(QStringLiteral("X"), panel);
      pick->setFixedWidth(24);
      clear->setFixedWidth(24);
      named(pick, QStringLiteral("BtnSelect"), j);
      named(clear, QStringLiteral("BtnCancel"), j);
      lay->addWidget(pick);
      lay->addWidget(clear);
      BtnSelect.Set(j, pick);
      BtnCancel.Set(j, clear);
    }
    return panel;
  };
  auto memoField = [&](int i) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    named(panel, QStringLiteral("PLtxtBack"), i);
    auto* box = new QPlainTextEdit(panel);
    box->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next field, as in the one-line fields, instead of typing a tab into the
    // text.
    box->setTabChangesFocus(true);
    named(box, QStringLiteral("txtUpdate"), i);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 1, 2, 1);
    lay->addWidget(box);
    // Memo fields share the numbering and the panels of the text fields but live in an array of
    // their own. Code that walks txtUpdate does not reach 10, 11 and 50.
    txtMemo.Set(i, box);
    PLtxtBack.Set(i, panel);
    return panel;
  };
  // The red mark is only a hint to the user; what must be filled in is enforced in BtnFunc_Click.
  auto caption = [&](const QString& text, bool required = false) {
    auto* l = new QLabel(required ? QStringLiteral("<span style='color:red'>※</span> ") + text : text, this);
    return l;
  };

  // 1. 기본정보
  auto* basic = new QGroupBox(QStringLiteral("1. 기본정보"), this);
  auto* g = new QGridLayout(basic);
  int r = 0;
  g->addWidget(caption(QStringLiteral("상품번호"), true), r, 0);
  g->addWidget(lineField(0), r, 1);
  BtnSerchJuSo = new QPushButton(QStringLiteral("상품 불러오기"), this);
  BtnSerchJuSo->setToolTip(QStringLiteral("기존 상품을 불러옵니다."));
  g->addWidget(BtnSerchJuSo, r, 2);
  g->addWidget(caption(QStringLiteral("상품상태")), r, 3);
  CbStatus = new QComboBox(this);
  CbStatus->setObjectName(QStringLiteral("CbStatus"));
  g->addWidget(CbStatus, r++, 4);
  const QStringList classCaptions{QStringLiteral("대 분 류"), QStringLiteral("중 분 류"), QStringLiteral("소 분 류")};
  for (int i = 0; i < 3; ++i) {
    auto* c = new QComboBox(this);
    named(c, QStringLiteral("CbGood"), i);
    CbGood.Set(i, c);
  }
  g->addWidget(caption(classCaptions[0], true), r, 0);
  g->addWidget(CbGood(0), r, 1, 1, 2);
  g->addWidget(caption(classCaptions[1]), r, 3);
  g->addWidget(CbGood(1), r++, 4);
  g->addWidget(caption(classCaptions[2]), r, 0);
  g->addWidget(CbGood(2), r++, 1, 1, 2);
  g->addWidget(caption(QStringLiteral("상품명칭"), true), r, 0);
  g->addWidget(lineField(3), r++, 1, 1, 4);
  g->addWidget(caption(QStringLiteral("시리얼넘버")), r, 0);
  g->addWidget(lineField(4), r, 1, 1, 2);
  g->addWidget(caption(QStringLiteral("바코드번호")), r, 3);
  g->addWidget(lineField(5), r++, 4);
  txtUpdate(5)->setToolTip(QStringLiteral("바코드번호 또는 RFID UID를 기재하시면 됩니다."));
  g->addWidget(caption(QStringLiteral("셋 트 명")), r, 0);
  g->addWidget(lineField(6, true), r, 1, 1, 2);
  g->addWidget(caption(QStringLiteral("상품구분")), r, 3);
  g->addWidget(lineField(7, true), r++, 4);
  g->addWidget(caption(QStringLiteral("규    격")), r, 0);
  g->addWidget(lineField(8, true), r++, 1, 1, 2);
  // The captions stay empty until Form_Load sets them, since their wording comes from the
  // settings.
  for (int i : {18, 19}) {
    auto* l = new QLabel(this);
    named(l, QStringLiteral("LblField"), i);
    LblField.Set(i, l);
  }
  g->addWidget(LblField(18), r, 0);
  g->addWidget(lineField(18, true), r, 1, 1, 2);
  g->addWidget(LblField(19), r, 3);
  g->addWidget(lineField(19, true), r++, 4);
  g->addWidget(caption(QStringLiteral("특    징")), r, 0);
  g->addWidget(lineField(9), r++, 1, 1, 4);
  g->addWidget(caption(QStringLiteral("관리담당")), r, 0);
  CbAdmin = new QComboBox(this);
  CbAdmin->setObjectName(QStringLiteral("CbAdmin"));
  g->addWidget(CbAdmin, r, 1, 1, 2);
  g->addWidget(caption(QStringLiteral("영업소점")), r, 3);
  CbAgent = new QComboBox(this);
  CbAgent->setObjectName(QStringLiteral("CbAgent"));
  g->addWidget(CbAgent, r++, 4);
  g->addWidget(caption(QStringLiteral("구성품목")), r, 0);
  g->addWidget(memoField(10), r++, 1, 1, 4);
  g->addWidget(caption(QStringLiteral("상품설명")), r, 0);
  g->addWidget(memoField(11), r++, 1, 1, 4);
  left->addWidget(basic);

  // 2. 구입정보
  auto* buy = new QGroupBox(QStringLiteral("2. 구입정보"), this);
  auto* b = new QGridLayout(buy);
  r = 0;
  // k = 0 is the purchase date in field 12 and k = 1 the date of manufacture in field 13. The date
  // buttons and the Tag of the calendar panel use the same k.
  for (int k = 0; k < 2; ++k) {
    const int field = 12 + k;
    b->addWidget(caption(k == 0 ? QStringLiteral("구입일시") : QStringLiteral("제조일시")), r, k * 3);
    auto* panel = lineField(field);
    auto* sel = new QPushButton(QStringLiteral("▼"), panel);
    auto* clr = new QPushButton(QStringLiteral("X"), panel);
    sel->setFixedWidth(24);
    clr->setFixedWidth(24);
    named(sel, QStringLiteral("BtnDtSelect"), k);
    named(clr, QStringLiteral("BtnDtCancel"), k);
    panel->layout()->addWidget(sel);
    panel->layout()->addWidget(clr);
    BtnDtSelect.Set(k, sel);
    BtnDtCancel.Set(k, clr);
    b->addWidget(panel, r, k * 3 + 1, 1, 2);
  }
  ++r;
  b->addWidget(caption(QStringLiteral("구 입 처")), r, 0);
  b->addWidget(lineField(14, true), r, 1, 1, 2);
  b->addWidget(caption(QStringLiteral("매입세액")), r, 3);
  CbTax = new QComboBox(this);
  CbTax->setObjectName(QStringLiteral("CbTax"));
  b->addWidget(CbTax, r++, 4, 1, 2);
  b->addWidget(caption(QStringLiteral("매입금액")), r, 0);
  b->addWidget(lineField(15), r, 1, 1, 2);
  b->addWidget(caption(QStringLiteral("판매금액")), r, 3);
  b->addWidget(lineField(16), r++, 4, 1, 2);
  b->addWidget(caption(QStringLiteral("판매금액A")), r, 0);
  b->addWidget(lineField(17), r, 1, 1, 2);
  b->addWidget(caption(QStringLiteral("판매금액B")), r, 3);
  b->addWidget(lineField(23), r++, 4, 1, 2);
  b->addWidget(caption(QStringLiteral("제 조 사")), r, 0);
  b->addWidget(lineField(21, true), r, 1, 1, 2);
  b->addWidget(caption(QStringLiteral("원 산 지")), r, 3);
  b->addWidget(lineField(22, true), r++, 4, 1, 2);
  b->addWidget(caption(QStringLiteral("상품수량")), r, 0);
  b->addWidget(lineField(1), r, 1, 1, 2);
  BtnAutoInsert = new QPushButton(QStringLiteral("자동등록"), this);
  b->addWidget(BtnAutoInsert, r++, 3);
  txtUpdate(1)->setToolTip(QStringLiteral("상품수량 기재시 동일한 상품이 해당 수량 만큼 등록이 됩니다."));
  left->addWidget(buy);

  // 3. 비고사항
  auto* notes = new QGroupBox(QStringLiteral("3. 비고사항"), this);
  auto* n = new QVBoxLayout(notes);
  n->addWidget(memoField(50));
  left->addWidget(notes);

  // 4. 요금정보
  auto* rates = new QGroupBox(QStringLiteral("4. 요금정보"), this);
  auto* rl = new QGridLayout(rates);
  BtnSelectGood = new QPushButton(QStringLiteral("기존 렌탈요금 불러오기"), this);
  BtnRentAmtDt = new QPushButton(QStringLiteral("1일 요금 자동 부여 (1일*일수)"), this);
  rl->addWidget(BtnSelectGood, 0, 0, 1, 2);
  rl->addWidget(BtnRentAmtDt, 0, 2, 1, 2);
  QStringList captions = goods::RateHeadings();
  // Changes the label on the form only; CheckNumbers fetches the headings again for its messages.
  captions[0] = QStringLiteral("06시간");
  for (int i = 0; i < 20; ++i) {
    auto* box = new QLineEdit(this);
    named(box, QStringLiteral("txtAmt"), i);
    box->setAlignment(Qt::AlignRight);
    txtAmt.Set(i, box);
    // Rates 0 to 9 go into the left pair of columns and 10 to 19 into the right one: rate 13
    // stands in row 4, columns 2 and 3.
    const int col = i < 10 ? 0 : 2;
    rl->addWidget(new QLabel(captions[i], this), 1 + i % 10, col);
    rl->addWidget(box, 1 + i % 10, col + 1);
  }
  right->addWidget(rates);

  // 5. 부가정보: the tabs.
  auto* extra = new QGroupBox(QStringLiteral("5. 부가정보"), this);
  auto* ex = new QVBoxLayout(extra);
  auto* tabs = new QHBoxLayout;
  const QStringList tabCaptions{QStringLiteral(" 상품사진"), QStringLiteral(" 수리내역"), QStringLiteral(" 소 모 품"),
                                QStringLiteral(" 할부내역"), QStringLiteral(" 대여내역")};
  for (int i = 0; i < 5; ++i) {
    auto* t = new QRadioButton(tabCaptions[i], this);
    named(t, QStringLiteral("OptTab"), i);
    OptTab.Set(i, t);
    tabs->addWidget(t);
  }
  ex->addLayout(tabs);
  // Five tabs share two pages: the first holds the picture, the second the history grid with its
  // own buttons.
  for (int i = 0; i < 2; ++i) {
    auto* p = new QFrame(this);
    named(p, QStringLiteral("PlTab"), i);
    PlTab.Set(i, p);
    ex->addWidget(p, 1);
  }
  // The picture page.
  auto* pic = new QVBoxLayout(PlTab(0));
  auto* src = new QFrame(PlTab(0));
  src->setFrameShape(QFrame::Box);
  named(src, QStringLiteral("PlImgSource"), 0);
  PlImgSource.Set(0, src);
  auto* img = new QLabel(src);
  named(img, QStringLiteral("PicImage"), 0);
  img->setAlignment(Qt::AlignCenter);
  img->setScaledContents(false);
  PicImage.Set(0, img);
  auto* sl = new QVBoxLayout(src);
  sl->addWidget(img);
  pic->addWidget(src, 1);
  auto* picButtons = new QHBoxLayout;
  const QStringList tips{QStringLiteral("사진 선택하기"), QStringLiteral("사진 삭제"), QStringLiteral("사진 원본보기")};
  for (int i = 0; i < 3; ++i) {
    auto* pb = new QPushButton(PlTab(0));
    pb->setToolTip(tips[i]);
    named(pb, QStringLiteral("BtnPic"), i);
    BtnPic.Set(i, pb);
    picButtons->addWidget(pb);
  }
  pic->addLayout(picButtons);
  // The history page.
  auto* hist = new QVBoxLayout(PlTab(1));
  fpSpread = new Spread(PlTab(1));
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  hist->addWidget(fpSpread, 1);
  auto* hb = new QHBoxLayout;
  PlCount = new QLabel(PlTab(1));
  PlCount->setObjectName(QStringLiteral("PlCount"));
  hb->addWidget(PlCount);
  hb->addStretch();
  const QStringList subCaptions{QStringLiteral("등록"), QStringLiteral("수정"), QStringLiteral("삭제"),
                                QStringLiteral("엑셀"), QStringLiteral("확대")};
  for (int i = 0; i < 5; ++i) {
    auto* sb = new QPushButton(subCaptions[i], PlTab(1));
    named(sb, QStringLiteral("BtnSubFunc"), i);
    BtnSubFunc.Set(i, sb);
    hb->addWidget(sb);
  }
  hist->addLayout(hb);
  right->addWidget(extra, 1);

  // Toolbar and audit lines.
  auto* bottom = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(this);
    named(l, QStringLiteral("LblRegDt"), i);
    LblRegDt.Set(i, l);
  }
  auto* audit = new QVBoxLayout;
  audit->addWidget(LblRegDt(0));
  audit->addWidget(LblRegDt(1));
  bottom->addLayout(audit, 1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  named(BtnFunc(0), QStringLiteral("BtnFunc"), 0);
  named(BtnFunc(1), QStringLiteral("BtnFunc"), 1);
  bottom->addWidget(BtnFunc(0));
  bottom->addWidget(BtnFunc(1));
  root->addLayout(bottom);

  // The calendar popup, over the form.
  PlMonthView = new QFrame(this);
  PlMonthView->setObjectName(QStringLiteral("PlMonthView"));
  PlMonthView->setFrameShape(QFrame::Box);
  PlMonthView->setAutoFillBackground(true);
  auto* mv = new QVBoxLayout(PlMonthView);
  // The member has the same name as its class, so the class has to be written with the leading
  // colons.
  MonthView = new ::MonthView(PlMonthView);
  MonthView->setObjectName(QStringLiteral("MonthView"));
  MonthView->show();  // shown and hidden with its panel
  mv->addWidget(MonthView);
  auto* years = new QHBoxLayout;
  for (int i = 0; i < 7; ++i) {
    auto* y = new QPushButton(PlMonthView);
    named(y, QStringLiteral("BtnYear"), i);
    BtnYear.Set(i, y);
    years->addWidget(y);
  }
  mv->addLayout(years);
  auto* mvb = new QHBoxLayout;
  btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
  btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
  mvb->addWidget(btnMonthView(0));
  mvb->addWidget(btnMonthView(1));
  mv->addLayout(mvb);
  PlMonthView->hide();
}

// The widget is the key of the map, so a second call for the same widget replaces its action
// instead of adding one.
void dlgUpdateGood_Sub::SetEnterAction(QWidget* w, std::function<void()> action) {
  EnterKeys* f = EnterFilter(this);
  f->actions[w] = std::move(action);
  w->installEventFilter(f);
}

void dlgUpdateGood_Sub::SelectText(QWidget* w) {
  w->setFocus();
  if (auto* box = qobject_cast<QLineEdit*>(w)) SelectAllText(box);
}

void dlgUpdateGood_Sub::WireFields() {
  const QColor lightGrey(247, 247, 247);
  auto setBack = [](QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setAutoFillBackground(true);
    w->setPalette(p);
  };
  // Fixed grey: the number, the quantity, the dates and the picker fields.
  for (int i : {0, 1, 6, 7, 8, 12, 13, 14, 18, 19, 21, 22}) {
    setBack(txtUpdate(i), lightGrey);
    setBack(PLtxtBack(i), lightGrey);
  }
  txtUpdate(0)->setReadOnly(true);
  txtUpdate(0)->setAlignment(Qt::AlignCenter);
  QFont bold = txtUpdate(0)->font();
  bold.setBold(true);
  txtUpdate(0)->setFont(bold);
  txtUpdate(1)->setAlignment(Qt::AlignCenter);
  // These fields are white and share no number with the grey ones above; the filter's default
  // colour on leaving suits them.
  for (int i : {3, 4, 5, 9, 15, 16, 17, 23}) txtUpdate(i)->installEventFilter(new FocusTint(txtUpdate(i), PLtxtBack(i)));
  for (int i : {10, 11, 50}) txtMemo(i)->installEventFilter(new FocusTint(txtMemo(i), PLtxtBack(i)));

  // Byte limits of the field table; change handlers ignore their own errors.
  const QList<QPair<int, int>> limits{{0, 20},  {3, 150}, {4, 20},  {5, 20},  {6, 50},  {7, 50},
                                      {8, 50},  {9, 50},  {14, 50}, {21, 50}, {22, 50}};
  for (const auto& [i, n] : limits) InstallByteLimit(txtUpdate(i), n);
  for (const auto& [i, n] : QList<QPair<int, int>>{{10, 250}, {11, 500}, {50, 500}}) {
    QPlainTextEdit* box = txtMemo(i);
    const int max = n;
    connect(box, &QPlainTextEdit::textChanged, box, [box, max] {
      // While a record is being loaded gBusy is not 0, so a stored text over the limit is shown
      // whole and is cut at the user's next change.
      if (gBusy == 0) TrapSilently([&] { LimitBytes(box, max); });
    });
  }
  // At most three characters typed into the kind and the origin.
  for (int i : {7, 22}) {
    QLineEdit* box = txtUpdate(i);
    // textEdited comes from typing and not from setText. A picked name longer than three
    // characters therefore stays whole, and the cut below does not set off this handler again.
    connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
      if (t.size() > 3) box->setText(t.left(3));
    });
  }
  // Only a pick sets a picker field's key: typing drops it.
  for (const PickerRow& p : kPickers) {
    QLineEdit* box = txtUpdate(p.field);
    // The pickers write the name with setText, which emits no textEdited, so their key survives.
    // Without this line a name typed over a pick would be saved with the key of the earlier one.
    connect(box, &QLineEdit::textEdited, box, [box] { SetTagOf(box, QString()); });
  }
  // Money fields.
  QList<QLineEdit*> money{txtUpdate(1), txtUpdate(15), txtUpdate(16), txtUpdate(17), txtUpdate(23)};
  for (int i = 0; i < 20; ++i) money << txtAmt(i);
  for (QLineEdit* box : money) {
    InstallNumericKeys(box);
    // textChanged also comes for values set by code, so loaded amounts are grouped in the same
    // way. The commas count towards the 18 bytes: 99,999,999,999,999 just fits, which leaves room
    // for 14 digits.
    connect(box, &QLineEdit::textChanged, box, [box] {
      TrapSilently([&] {
        FormatThousands(box);
        LimitBytes(box, 18);
      });
    });
  }
  for (int i = 0; i < 20; ++i) txtAmt(i)->installEventFilter(new BlueWhileFocused(txtAmt(i)));
  // Dates: separators come in as typed; ten characters are checked at once.
  for (int k = 0; k < 2; ++k) {
    const int field = 12 + k;
    QLineEdit* box = txtUpdate(field);
    InstallByteLimit(box, 10);
    connect(box, &QLineEdit::textEdited, this, [this, box, field] {
      TrapSilently([&] {
        // The focus moves on once the date is complete; until then the user goes on typing in the
        // field.
        if (TypedDateComplete(box)) FocusAfterDate(field);
      });
    });
  }

  // Enter through the form.
  SetEnterAction(txtUpdate(0), [this] { CbStatus->setFocus(); });
  SetEnterAction(CbStatus, [this] { CbGood(0)->setFocus(); });
  SetEnterAction(CbGood(0), [this] { CbGood(1)->setFocus(); });
  SetEnterAction(CbGood(1), [this] { CbGood(2)->setFocus(); });
  SetEnterAction(CbGood(2), [this] { SelectText(txtUpdate(3)); });
  SetEnterAction(txtUpdate(3), [this] { SelectText(txtUpdate(4)); });
  SetEnterAction(txtUpdate(4), [this] { SelectText(txtUpdate(5)); });
  SetEnterAction(txtUpdate(5), [this] { SelectText(txtUpdate(6)); });
  SetEnterAction(txtUpdate(15), [this] { SelectText(txtUpdate(16)); });
  SetEnterAction(txtUpdate(16), [this] { SelectText(txtUpdate(17)); });
  // Enter in a picker field opens its picker just as the button does. BtnSelect_Click then sets
  // the focus to a following field, so Enter still leads through the form.
  for (int j = 0; j < 8; ++j) SetEnterAction(txtUpdate(kPickers[j].field), [this, j] { BtnSelect_Click(j); });
  SetEnterAction(txtUpdate(9), [this] { CbAdmin->setFocus(); });
  SetEnterAction(CbAdmin, [this] { CbAgent->setFocus(); });
  SetEnterAction(CbAgent, [this] {
    if (gBusy == 0) txtMemo(10)->setFocus();
  });
  SetEnterAction(txtUpdate(12), [this] { BtnDtSelect_Click(0); });
  SetEnterAction(txtUpdate(13), [this] { BtnDtSelect_Click(1); });
  SetEnterAction(CbTax, [this] { SelectText(txtUpdate(15)); });
  SetEnterAction(txtUpdate(17), [this] { SelectText(txtUpdate(23)); });
  SetEnterAction(txtUpdate(23), [this] { SelectText(txtUpdate(21)); });
  // An empty action is still an entry in the map, so Enter in the quantity is swallowed and has no
  // effect.
  SetEnterAction(txtUpdate(1), [] {});
  // Ends at 18 because each action goes to field i + 1; in the last rate, field 19, Enter saves.
  for (int i = 0; i < 19; ++i) SetEnterAction(txtAmt(i), [this, i] { SelectText(txtAmt(i + 1)); });
  SetEnterAction(txtAmt(19), [this] { BtnFunc_Click(0); });

  // Buttons.
  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(BtnAutoInsert, &QPushButton::clicked, this, [this] { BtnAutoInsert_Click(); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });
  connect(BtnSelectGood, &QPushButton::clicked, this, [this] { BtnSelectGood_Click(); });
  connect(BtnRentAmtDt, &QPushButton::clicked, this, [this] { BtnRentAmtDt_Click(); });
  for (int j = 0; j < 8; ++j) {
    connect(BtnSelect(j), &QPushButton::clicked, this, [this, j] { BtnSelect_Click(j); });
    connect(BtnCancel(j), &QPushButton::clicked, this, [this, j] { BtnCancel_Click(j); });
  }
  for (int k = 0; k < 2; ++k) {
    connect(BtnDtSelect(k), &QPushButton::clicked, this, [this, k] { BtnDtSelect_Click(k); });
    connect(BtnDtCancel(k), &QPushButton::clicked, this, [this, k] { BtnDtCancel_Click(k); });
    connect(btnMonthView(k), &QPushButton::clicked, this, [this, k] { btnMonthView_Click(k); });
  }
  for (int i = 0; i < 7; ++i) connect(BtnYear(i), &QPushButton::clicked, this, [this, i] { BtnYear_Click(i); });
  for (int i = 0; i < 3; ++i) {
    connect(BtnPic(i), &QPushButton::clicked, this, [this, i] { BtnPic_Click(i); });
    // This signal also comes when code changes the list, so CbGood_Click tests gBusy first and
    // whoever refills the lists should hold a BusyGuard.
    connect(CbGood(i), &QComboBox::currentIndexChanged, this, [this, i] { CbGood_Click(i); });
  }
  // clicked is not emitted by setChecked, so Form_Load can preselect the first tab without running
  // OptTab_Click.
  for (int i = 0; i < 5; ++i)
    connect(OptTab(i), &QRadioButton::clicked, this, [this, i] { OptTab_Click(i); });
  for (int i = 0; i < 5; ++i)
    connect(BtnSubFunc(i), &QPushButton::clicked, this, [this, i] { BtnSubFunc_Click(i); });
  connect(fpSpread, &Spread::DblClick, this, &dlgUpdateGood_Sub::fpSpread_DblClick);
  // A mouse click sends clicked, and Enter on the marked day sends activated, so the date can be
  // taken with either.
  connect(MonthView, &QCalendarWidget::clicked, this, [this] { MonthView_DateClick(); });
  connect(MonthView, &QCalendarWidget::activated, this, [this] { MonthView_DateClick(); });
  // The year buttons count from the selected date and have to be relabelled whenever it changes.
  connect(MonthView, &QCalendarWidget::selectionChanged, this, [this] { LabelYearButtons(); });
}

void dlgUpdateGood_Sub::Form_Load() {
  // Held for the whole reset: clearing and filling the category lists emits index changes that
  // CbGood_Click would otherwise answer with queries of its own.
  BusyGuard busy(this);
  const bool ok = Trap([this] {
    PlTab(1)->hide();
    PlTab(0)->show();
    OptTab(0)->setChecked(true);
    LblField(18)->setText(GetGoodEtc1());
    LblField(19)->setText(GetGoodEtc2());
    CbGood(1)->clear();
    CbGood(1)->addItem(QStringLiteral("    --   중분류   --"), kComboTitleData);
    CbGood(2)->clear();
    CbGood(2)->addItem(QStringLiteral("    --   소분류   --"), kComboTitleData);
    CbStatus->clear();
    CbStatus->addItems(goods::StatusNames(GetProgramType()));
    CbStatus->setCurrentIndex(0);
    CbTax->clear();
    CbTax->addItems({QStringLiteral("없음"), QStringLiteral("포함"), QStringLiteral("별도")});
    CbTax->setCurrentIndex(0);
    // This text passes the check for a filled number in BtnFunc_Click. The real number is fetched
    // for each new row in WriteRecord.
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    BtnAutoInsert->setEnabled(false);
    BtnSerchJuSo->setEnabled(true);
    PicImage(0)->setPixmap(NoPicture());
    // A new registration needs its lists now. For an edit FillFromRecord fills them, together with
    // the stored choices. A user with branch code 0 gets no branch preselected, any other user the
    // branch of the login.
    if (pboolAdd) {
      DBOpenConnectionWithRetry();
      SetComboAgent(CbAgent, gAgentCd == 0 ? QString() : QString::number(gAgentCd),
                    QStringLiteral("    --   영업소   --"));
      SetComboAdmin(CbAdmin, QString(), QStringLiteral("    --   관리자   --"), QString());
      SetComboGoodClass(CbGood(0), 1, QString(), QStringLiteral("    --   대분류   --"), QString(), QStringLiteral("1"));
      DBCloseAll();
    }
    MonthView->setSelectedDate(appclock::Today());
    LabelYearButtons();
    // Asked once when the form loads; BtnPic_Click and UploadPicture go by this answer until the
    // next load.
    fileServerReady_ = storedfiles::StoreConfigured();
    loadedGoodCnt_ = 0;
  });
  if (!ok) SetMousePointer(vbDefault);
}

bool dlgUpdateGood_Sub::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

// Empty until FillFromRecord has read an item, which is how BtnFunc_Click sees that an edit has
// nothing to update.
QString dlgUpdateGood_Sub::ItemKey() const { return record.key.trimmed(); }

// --- loading ------------------------------------------------------------------

// Every field of the item, the lists' selections, the audit lines and the
// picture back to an empty item (the lists keep their entries).
void dlgUpdateGood_Sub::ClearItem() {
  record = {};
  for (int i : txtUpdate.Indexes()) {
    txtUpdate(i)->clear();
    SetTagOf(txtUpdate(i), QString());
  }
  for (int i : txtMemo.Indexes()) txtMemo(i)->clear();
  for (int i = 0; i < 20; ++i) txtAmt(i)->clear();
  CbStatus->setCurrentIndex(0);
  CbTax->setCurrentIndex(0);
  for (QComboBox* c : {CbGood(0), CbAdmin, CbAgent})
    if (c->count() > 0) c->setCurrentIndex(0);
  // The entries of these two lists depend on the category above them, so only the title row stays,
  // while the other lists keep theirs.
  for (int i : {1, 2}) {
    while (CbGood(i)->count() > 1) CbGood(i)->removeItem(1);
    CbGood(i)->setCurrentIndex(0);
  }
  LblRegDt(0)->clear();
  LblRegDt(1)->clear();
  loadedImgPath_.clear();
  loadedGoodCnt_ = 0;
  SetTagOf(PlImgSource(0), QString());
  SetTagOf(PicImage(0), QString());
  PicImage(0)->setPixmap(NoPicture());
  BtnAutoInsert->setEnabled(false);
}

// Ties the opener's callback to the saved signal through link_, the same link that TellOpener uses
// after a write.
void dlgUpdateGood_Sub::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdateGood_Sub::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateGood_Sub::OpenForEdit(int nGoodCd, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  auto& editor = forms::Get<dlgUpdateGood_Sub>();
  // Load comes first because Form_Load resets the controls. Sp_GetGood comes last: it may show the
  // form modally and then returns only after the form has closed, so the mode and the opener have
  // to be set by then.
  editor.Load();
  editor.SetCaption(QStringLiteral("상품 수정"));
  editor.Label6->setText(QStringLiteral("상품 수정"));
  editor.pboolAdd = false;
  editor.ConnectOpener(opener, name, std::move(onSaved));
  editor.Sp_GetGood(nGoodCd);
}

// Loads one item by its key, for an edit as well as for the template of a new registration;
// pboolAdd tells the two apart. A key of 0 or less, or a call while gBusy is not 0, does nothing.
void dlgUpdateGood_Sub::Sp_GetGood(int nGoodCd) {
  if (gBusy != 0) return;
  if (nGoodCd <= 0) return;
  Load();
  if (!IsLoaded()) return;
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  bool filled = false;
  const bool ok = Trap([&] {
    DBOpenConnectionWithRetry();
    if (!DBOpenRecordset(QStringLiteral("EXEC sGet_Good_Sub ?"), {nGoodCd})) return;
    if (gAdoRs->RecordCount() == 0) return;
    filled = FillFromRecord();
  });
  Q_UNUSED(ok);
  // In a trap of its own, so the connection is closed after a failed read too and an error in
  // closing does not hide the result.
  TrapSilently([] { DBCloseAll(); });
  // Released before ShowModal below, because that call lasts as long as the dialog is open and the
  // button handlers do nothing while gBusy is not 0.
  busy.Release();
  SetMousePointer(vbDefault);
  if (!filled) {
    // A hidden editor reused for an edit must not keep the earlier item: a
    // save would write over it. A new registration keeps what was typed.
    if (!pboolAdd) {
      ClearItem();
      ResetHistory();
    }
    return;
  }
  // Only an edit that is not on the screen yet is shown here. A template loaded into a new
  // registration leaves the dialog as it stands.
  if (!pboolAdd && !isVisible() && !IsShownModal()) ShowModal();
}

// Expects the row in gAdoRs and the caller's BusyGuard. Without the guard, clearing the category
// lists could run CbGood_Click, which opens a recordset of its own over the one still being read.
bool dlgUpdateGood_Sub::FillFromRecord() {
  adodb::Recordset& rs = *gAdoRs;
  auto text = [&](const char* c) { return rs.Text(QLatin1String(c)).trimmed(); };
  // An amount that cannot be parsed is shown as it is stored rather than as blank.
  auto money = [&](const char* c) {
    qint64 v = 0;
    bool blank = false;
    return goods::ParseMoney(text(c), v, blank) ? goods::MoneyText(v) : text(c);
  };
  const QString key = text("GoodCd");
  const QString mst1 = text("MstCd_1"), mst2 = text("MstCd_2"), mst3 = text("MstCd_3");
  const QString admin = text("GoodAdminCd"), agent = text("GoodAgentCd");
  const int status = text("GoodStatus").toInt(), vat = text("BuyVat").toInt();

  struct Plain {
    int field;
    const char* column;
  };
  const Plain plains[] = {{3, "GoodNm"}, {4, "SerialNo"}, {5, "BarCode"}, {9, "GoodRemark"},
                          {12, "BuyDt"}, {13, "MakeDt"}};
  // The name goes into the text and the key into the Tag. Both are needed: the user sees the
  // first, and RecordValues saves the second.
  struct Picked {
    int field;
    const char* name;
    const char* key;
  };
  const Picked picked[] = {{6, "GoodTypeNm", "GoodType"},   {7, "GoodLevelNm", "GoodLevel"},
                           {8, "GoodUnitNm", "GoodUnit"},   {18, "GoodEtc1Nm", "GoodEtc1"},
                           {19, "GoodEtc2Nm", "GoodEtc2"},  {14, "BuyCorpNm", "BuyCorpCd"},
                           {21, "MakeCorpNm", "MakeCorp"},  {22, "OrigCorpNm", "OrigCorp"}};
  const QString regLine = QStringLiteral("(등록자 : ") + text("RegAdminNm") + QStringLiteral("), 등록일시 : ") +
                          text("RegDt");
  // An item without an edit date has not been changed since it was registered, and its second
  // audit line stays empty.
  const QString editLine = rs.IsNull(QStringLiteral("EditDt"))
                               ? QString()
                               : QStringLiteral("(수정자 : ") + text("UpdateAdminNm") +
                                     QStringLiteral("), 수정일시 : ") + text("EditDt");
  const QString imgPath = text("ImgPath");
  const int goodCnt = text("GoodCnt").toInt();

  // Everything is read before the lists are filled: they replace gAdoRs.
  ClearItem();
  ResetHistory();
  // Follows ClearItem, which empties record. ShowPicture needs the key at the end of this method
  // to name the picture's folder.
  record.key = key;
  txtUpdate(0)->setText(text("GoodMNo"));
  for (const Plain& p : plains) txtUpdate(p.field)->setText(text(p.column));
  txtMemo(10)->setPlainText(text("GRemark1"));
  txtMemo(11)->setPlainText(text("GRemark2"));
  txtMemo(50)->setPlainText(text("Remark"));
  txtUpdate(15)->setText(money("BuyAmt"));
  txtUpdate(16)->setText(money("SaleAmt1"));
  txtUpdate(17)->setText(money("SaleAmt2"));
  txtUpdate(23)->setText(money("SaleAmt3"));
  txtUpdate(1)->setText(money("GoodCnt"));
  for (const Picked& p : picked) {
    txtUpdate(p.field)->setText(text(p.name));
    SetTagOf(txtUpdate(p.field), text(p.key));
  }
  // Kept so that BtnFunc_Click can tell a quantity that came with the item from one the user
  // typed.
  loadedGoodCnt_ = goodCnt;
  // A value outside the list falls back to the first entry; setCurrentIndex would otherwise leave
  // the list with no selection.
  CbStatus->setCurrentIndex(status >= 0 && status < CbStatus->count() ? status : 0);
  CbTax->setCurrentIndex(vat >= 0 && vat < CbTax->count() ? vat : 0);
  BtnAutoInsert->setEnabled(true);
  const QStringList rates = goods::RateColumns();
  for (int i = 0; i < 20; ++i) txtAmt(i)->setText(money(rates[i].toLatin1().constData()));
  LblRegDt(0)->setText(regLine);
  LblRegDt(1)->setText(editLine);
  loadedImgPath_ = imgPath;
  // The frame's Tag holds the path stored with the item, the Tag of the picture label a local file
  // the user has newly chosen. Empty in the second place means that a save has no picture to send.
  SetTagOf(PlImgSource(0), imgPath);
  SetTagOf(PicImage(0), QString());

  SetComboAgent(CbAgent, agent, QStringLiteral("    --   영업소   --"));
  SelectStored(CbAgent, agent, QStringLiteral("SELECT AgentNm FROM Agent WHERE AgentCd = ?"), agent.toLongLong());
  SetComboAdmin(CbAdmin, admin, QStringLiteral("    --   관리자   --"), QString());
  SelectStored(CbAdmin, admin, QStringLiteral("SELECT AdminNm FROM Admin WHERE AdminCd = ?"), admin.toLongLong());
  FillCategories(1, mst1, QString());
  // A lower list offers the children of the category above it, so it is filled only when that
  // category is set.
  if (!mst1.isEmpty()) FillCategories(2, mst2, mst1);
  if (!mst2.isEmpty()) FillCategories(3, mst3, mst2);
  BtnSerchJuSo->setEnabled(false);
  ShowPicture();
  return true;
}

// A stored record that its list no longer offers (a category or staff member
// out of use) is shown as stored, so that a save keeps it.
void dlgUpdateGood_Sub::SelectStored(QComboBox* combo, const QString& key, const QString& lookupSql,
                                     const QVariant& param) {
  // An index above 0 means that filling the list has already found and selected the stored key.
  if (key.isEmpty() || combo->currentIndex() > 0) return;
  // The key itself serves as the name when the lookup finds no row, so the choice is still visible
  // and is kept by a save.
  QString name = key;
  if (DBOpenRecordset(lookupSql, {param}) && !gAdoRs->Eof()) name = gAdoRs->Text(0).trimmed();
  // The lists carry numbers: category G000000012 becomes 12, and a staff or branch key is taken as
  // it stands. On saving, CategoryOrNull turns the category's number back into its code.
  const qint64 number = key.startsWith(u'G') ? key.mid(1).toLongLong() : key.toLongLong();
  combo->insertItem(1, name, number);
  combo->setCurrentIndex(1);
}

// level runs from 1 to 3 and stands for CbGood(level - 1). With an empty selectCd nothing is
// looked up and SelectStored returns at once.
void dlgUpdateGood_Sub::FillCategories(int level, const QString& selectCd, const QString& parentCd) {
  static const QString titles[] = {QStringLiteral("    --   대분류   --"), QStringLiteral("    --   중분류   --"),
                                   QStringLiteral("    --   소분류   --")};
  QComboBox* combo = CbGood(level - 1);
  SetComboGoodClass(combo, level, selectCd, titles[level - 1], parentCd, QStringLiteral("1"));
  SelectStored(combo, selectCd, QStringLiteral("SELECT MstNm FROM Good_Mst WHERE MstCd = ?"), selectCd);
}

// --- picture ----------------------------------------------------------------

QString dlgUpdateGood_Sub::LocalPicturePath(const QString& goodCd, const QString& storedPath) {
  const QString path = storedPath.trimmed();
  if (path.isEmpty() || goodCd.trimmed().isEmpty()) return QString();
  const QStringList parts = path.split(QRegularExpression(QStringLiteral("[\\\\/]")));
  // A step up anywhere in the path gives no local file at all, even though only the last part
  // would be used.
  for (const QString& p : parts)
    if (p == QLatin1String("..")) return QString();
  const QString name = parts.last().trimmed();
  if (name.isEmpty() || name == QLatin1String(".")) return QString();
  return AppPath() + QStringLiteral("/temp/G") + goodCd.trimmed() + u'/' + name;
}

QString dlgUpdateGood_Sub::PictureAddress(const QString& host, const QString& storedPath) {
  return storedfiles::WebAddress(host, storedPath);
}

void dlgUpdateGood_Sub::ShowPicture() {
  // The placeholder comes first, so that an early return or a failed download does not leave the
  // picture of the item shown before.
  PicImage(0)->setPixmap(NoPicture());
  SetTagOf(PicImage(0), QString());
  const QString stored = TagOf(PlImgSource(0)).trimmed();
  if (stored.isEmpty()) return;
  const QString local = LocalPicturePath(ItemKey(), stored);
  if (local.isEmpty()) return;
  const QString folder = QFileInfo(local).absolutePath();
  // mkpath also succeeds when the folder is already there, so a failure means that it could not be
  // made.
  if (!QDir().mkpath(folder))
    throw adodb::DbError(adodb::kErrTypeMismatch, QStringLiteral("Path not found: ") + folder);
  const QString address = PictureAddress(GetFtpHost(), stored);
  if (address.isEmpty()) return;
  SetMousePointer(vbHourglass);
  if (DownloadUrlFile(address, local)) {
    QPixmap pm(local);
    if (!pm.isNull()) PicImage(0)->setPixmap(pm.scaled(180, 135, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  SetMousePointer(vbDefault);
}

// Button 0 chooses a picture, 1 removes it and 2 opens the stored original. The first two change
// only the Tags and the preview; the file is sent and the row changed when the item is saved.
void dlgUpdateGood_Sub::BtnPic_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      if (!fileServerReady_) {
        MsgBox(QStringLiteral("파일서버 : 첨부파일을 사용하실 경우 FTP서버를 [환경설정]-[파일서버 설정]에 관련 계정을 "
                              "입력하신후 사용하시길 바랍니다."),
               vbOKOnly + vbCritical, QStringLiteral("첨부파일"));
        return;
      }
      if (txtUpdate(3)->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("상품사진 : 상품명을 입력하신후 상품사진을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
               QStringLiteral("사진 선택"));
        txtUpdate(3)->setFocus();
        return;
      }
      QString file;
      // In a test the hook gives the file name, since a real file dialog would wait for a user.
      if (testhooks::Active()) {
        if (!testhooks::TakeFileAnswer(file)) file.clear();
      } else {
        file = QFileDialog::getOpenFileName(this, QStringLiteral("이미지 선택"), QString(),
                                            QStringLiteral("이미지 파일(*.jpg *.jpeg *.gif *.bmp)"));
      }
      file = file.trimmed();
      // A cancelled dialog gives an empty name, and the earlier choice then stays in place.
      if (file.isEmpty() || !QFileInfo::exists(file)) return;
      SetTagOf(PicImage(0), QFileInfo(file).absoluteFilePath());
      QPixmap pm(file);
      PicImage(0)->setPixmap(pm.isNull() ? NoPicture()
                                         : pm.scaled(180, 135, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (index == 1) {
      // Both Tags are emptied: this one so that no new file is sent, the next so that the save
      // writes no path. After the commit BtnFunc_Click passes the old path on for removal from the
      // store.
      SetTagOf(PicImage(0), QString());
      SetTagOf(PlImgSource(0), QString());
      QPixmap pm(AppPath() + QStringLiteral("/Reports/img_Goods.gif"));
      PicImage(0)->setPixmap(pm.isNull() ? NoPicture() : pm);
    } else if (index == 2) {
      const QString address = PictureAddress(GetFtpHost(), TagOf(PlImgSource(0)));
      if (!address.isEmpty()) OpenWebPage(address);
    }
  });
}

// --- rates --------------------------------------------------------------------

void dlgUpdateGood_Sub::BtnRentAmtDt_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    QLineEdit* day = txtAmt(3);
    if (day->text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("요금 자동부여 : 1일 대여료를 입력하신후 사용하시길 바랍니다"), vbOKOnly + vbCritical,
             QStringLiteral("대여요금"));
      day->setFocus();
      return;
    }
    qint64 d = 0;
    bool blank = false;
    if (!goods::ParseMoney(day->text(), d, blank)) {
      MsgBox(QStringLiteral("요금 자동부여 : 1일 대여료는 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
             QStringLiteral("대여요금"));
      day->setFocus();
      return;
    }
    // The fill overwrites whatever the eight fields hold, so the user is asked first.
    if (MsgBox(QStringLiteral("요금 자동부여 : 1일요금 * 일수 형식으로 요금을 자동 등록하시겠습니까?"),
               vbYesNo + vbQuestion, QStringLiteral("대여요금")) != vbYes)
      return;
    // The days that belong to rate fields 4 to 11, in that order. A day rate of 30,000 gives
    // 60,000 for 2 days in field 4 and 450,000 for 15 days in field 11. Rates 0 to 2 and 12 to 19
    // are left alone.
    const int days[] = {2, 3, 4, 5, 6, 7, 10, 15};
    for (int k = 0; k < 8; ++k) txtAmt(4 + k)->setText(goods::MoneyText(d * days[k]));
  });
}

void dlgUpdateGood_Sub::BtnSelectGood_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& picker = forms::Get<dlgGoodSelect>();
    // Type and key are set before ShowModal, which returns after the picker has closed; chosen
    // rates are in the fields by then.
    picker.nType = 1;
    picker.nFrm = kFormName;
    picker.BtnFunc(2)->hide();
    picker.ShowModal();
    txtAmt(0)->setFocus();
  });
}

void dlgUpdateGood_Sub::BtnSerchJuSo_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    if (!pboolAdd) {
      MsgBox(QStringLiteral("상품등록 : 기존 상품정보는 등록시에만 가능합니다."), vbOKOnly + vbCritical,
             QStringLiteral("상품등록"));
      return;
    }
    auto& picker = forms::Get<dlgGoodSelect>();
    picker.nType = 0;
    // The added 0 leads to the second registration above, which loads a whole item instead of its
    // rates.
    picker.nFrm = kFormName + u'0';
    picker.BtnFunc(2)->hide();
    picker.ShowModal();
    // Loading the template put that item's number into the field. The placeholder goes back,
    // because the new item gets a number of its own.
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    txtUpdate(3)->setFocus();
  });
}

// --- pickers and the category cascade -----------------------------------------

void dlgUpdateGood_Sub::BtnSelect_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 7) return;
  // The field that takes the focus after each picker, in the order of kPickers. -1 stands for the
  // tax list and 50 for the notes, which are a memo. So the maker in position 0 leads to field 22,
  // the origin, and that one leads to the notes.
  static const int nextField[] = {22, 50, 7, 8, 18, -1, 19, 9};
  Trap([&] {
    const PickerRow& row = kPickers[index];
    QLineEdit* field = txtUpdate(row.field);
    if (row.group[0] != '\0') {
      auto& picker = forms::Get<dlgBasicCode>();
      picker.SetBasicType(QLatin1String(row.group));
      picker.nFrmNm = kFormName;
      picker.ShowModal();
    } else {
      finders::CustomerSearch search{.callerKey = kFormName, .field = 1, .load = true};
      // Typed text becomes the search term only while the field has no key; a name that came from
      // an earlier pick is not searched for again.
      if (TagOf(field).trimmed().isEmpty()) search.text = field->text();
      finders::OpenCustomerSearch(search);
    }
    // Reached after a cancelled picker as well, so the focus moves on either way.
    const int next = nextField[index];
    if (next < 0) CbTax->setFocus();
    else if (next == 50) txtMemo(50)->setFocus();
    else txtUpdate(next)->setFocus();
  });
}

void dlgUpdateGood_Sub::BtnCancel_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 7) return;
  QLineEdit* field = txtUpdate(kPickers[index].field);
  field->clear();
  // clear() emits no textEdited, so the handler that drops the key on typing does not run and the
  // key has to go here.
  SetTagOf(field, QString());
}

void dlgUpdateGood_Sub::CbGood_Click(int index) {
  if (gBusy != 0) return;
  // Refilling a lower list changes its index and would call this handler again for that list; the
  // guard turns those calls away.
  BusyGuard busy(this);
  Trap([&] {
    QComboBox* combo = CbGood(index);
    const bool title = combo->currentIndex() <= 0;
    // Removes entries from place 1 on, so the title row stays and becomes the selection.
    auto titleOnly = [this](int i) {
      while (CbGood(i)->count() > 1) CbGood(i)->removeItem(1);
      CbGood(i)->setCurrentIndex(0);
    };
    if (index == 0) {
      // A small category belongs to a middle one, and changing the large category drops that too.
      // The small list is therefore emptied whether a category or the title was chosen.
      titleOnly(2);
      if (title) {
        titleOnly(1);
      } else {
        DBOpenConnectionWithRetry();
        SetComboGoodClass(CbGood(1), 2, QString(), QStringLiteral("    --   중분류   --"),
                          goods::CategoryCode(combo->currentData().toLongLong()), QStringLiteral("1"));
        DBCloseAll();
      }
    } else if (index == 1) {
      if (title) {
        titleOnly(2);
      } else {
        DBOpenConnectionWithRetry();
        SetComboGoodClass(CbGood(2), 3, QString(), QStringLiteral("    --   소분류   --"),
                          goods::CategoryCode(combo->currentData().toLongLong()), QStringLiteral("1"));
        DBCloseAll();
      }
    } else if (!title) {
      // Nothing hangs below a small category, so choosing one leads on to the name.
      txtUpdate(3)->setFocus();
    }
  });
}

// --- calendar -------------------------------------------------------------------

void dlgUpdateGood_Sub::LabelYearButtons() {
  // The seven buttons offer the years after the selected one: 2024 gives 2025 to 2031.
  // BtnYear_Click reads the year from the Tag, so the caption can carry its suffix. Without a
  // selected date the count starts from today.
  const int year = MonthView->selectedDate().isValid() ? MonthView->selectedDate().year() : appclock::Today().year();
  for (int i = 1; i <= 7; ++i) {
    TrapSilently([&] {
      SetTagOf(BtnYear(i - 1), QString::number(year + i));
      BtnYear(i - 1)->setText(QString::number(year + i) + QStringLiteral("년"));
    });
  }
}

void dlgUpdateGood_Sub::BtnDtSelect_Click(int index) {
  if (index < 0 || index > 1) return;
  // An open calendar is closed even when the button of the other date was pressed; a second press
  // opens it there.
  if (PlMonthView->isVisible()) {
    PlMonthView->hide();
    return;
  }
  // PickDate reads this to find the field for the date: 0 means field 12 and 1 means field 13.
  SetTagOf(PlMonthView, QString::number(index));
  PlMonthView->adjustSize();
  // The field sits in nested panels inside the scrolling body, while the popup is a child of the
  // form, so the position has to be converted to the form's coordinates.
  const QPoint at = txtUpdate(12 + index)->mapTo(this, QPoint(0, txtUpdate(12 + index)->height()));
  PlMonthView->move(at);
  PlMonthView->raise();
  PlMonthView->show();
  // An empty or unfinished text gives an invalid date, and the calendar then starts at today.
  const QDate d = QDate::fromString(txtUpdate(12 + index)->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
  MonthView->setSelectedDate(d.isValid() ? d : appclock::Today());
  MonthView->setFocus();
  // Selecting the date that is already selected emits no selectionChanged, so the labels are also
  // set directly.
  LabelYearButtons();
}

void dlgUpdateGood_Sub::BtnDtCancel_Click(int index) {
  if (index < 0 || index > 1) return;
  txtUpdate(12 + index)->clear();
  SetTagOf(txtUpdate(12 + index), QString());
}

void dlgUpdateGood_Sub::BtnYear_Click(int index) {
  if (gBusy != 0) return;
  const int year = TagOf(BtnYear(index)).toInt();
  const QDate cur = MonthView->selectedDate();
  // 29 February in a common year becomes the 28th.
  const int day = qMin(cur.day(), QDate(year, cur.month(), 1).daysInMonth());
  // The calendar stays open, so that a day can still be chosen in the new year.
  MonthView->setSelectedDate(QDate(year, cur.month(), day));
}

void dlgUpdateGood_Sub::FocusAfterDate(int field) {
  if (field == 12) SelectText(txtUpdate(13));
  else SelectText(txtUpdate(14));
}

void dlgUpdateGood_Sub::PickDate(const QDate& date) {
  const QString tag = TagOf(PlMonthView);
  // Without a valid Tag the field is unknown, and the calendar closes without writing.
  if (tag == QLatin1String("0") || tag == QLatin1String("1")) {
    const int field = 12 + tag.toInt();
    txtUpdate(field)->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    FocusAfterDate(field);
  }
  PlMonthView->hide();
}

void dlgUpdateGood_Sub::MonthView_DateClick() {
  if (gBusy != 0) return;
  PickDate(MonthView->selectedDate());
}

void dlgUpdateGood_Sub::btnMonthView_Click(int index) {
  if (index == 0) {
    MonthView->setSelectedDate(appclock::Today());
    PickDate(appclock::Today());
  } else {
    PlMonthView->hide();
  }
}

// --- tabs -------------------------------------------------------------------------

// --- save ---------------------------------------------------------------------------

// Every money field holds a whole number or nothing.
bool dlgUpdateGood_Sub::CheckNumbers() {
  struct Money {
    QLineEdit* box;
    QString name;
  };
  QList<Money> fields{{txtUpdate(15), QStringLiteral("매입금액")},
                      {txtUpdate(16), QStringLiteral("판매금액")},
                      {txtUpdate(17), QStringLiteral("판매금액A")},
                      {txtUpdate(23), QStringLiteral("판매금액B")}};
  QStringList captions = goods::RateHeadings();
  for (int i = 0; i < 20; ++i) fields.append({txtAmt(i), captions[i] + QStringLiteral(" 요금")});
  for (const Money& m : fields) {
    qint64 v = 0;
    bool blank = false;
    if (goods::ParseMoney(m.box->text(), v, blank)) continue;
    MsgBox(m.name + QStringLiteral(" : 금액은 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical, m.name);
    m.box->setFocus();
    return false;
  }
  return true;
}

// The quantity is blank or a whole number from 1 to 999.
bool dlgUpdateGood_Sub::CheckQuantity(qint64& quantity, bool& blank) {
  if (goods::ParseMoney(txtUpdate(1)->text(), quantity, blank) && (blank || (quantity >= 1 && quantity <= kMaxQuantity)))
    return true;
  MsgBox(QStringLiteral("상품수량 : 수량은 1부터 999까지의 숫자로 기재하여 주십시오."), vbOKOnly + vbCritical,
         QStringLiteral("상품수량"));
  txtUpdate(1)->setFocus();
  return false;
}

// Asks field by field whether to go on with a number, serial number or barcode that is already
// stored; empty fields are skipped. It needs an open connection and leaves it open when the answer
// is true, since the save goes on with it.
bool dlgUpdateGood_Sub::AskDuplicates() {
  struct Check {
    int field;
    const char* column;
    QString title;
    QString question;
  };
  const Check checks[] = {
      {0, "GoodMNo", QStringLiteral("기 등록된 관리번호"),
       QStringLiteral("이미 등록된 관리번호입니다. 그래도 등록을 계속 진행하시겠습니까?")},
      {4, "SerialNo", QStringLiteral("기 등록된 시리얼넘버"),
       QStringLiteral("이미 등록된 시리얼넘버입니다. 그래도 등록을 계속 진행하시겠습니까?")},
      {5, "BarCode", QStringLiteral("기 등록된 바코드번호"),
       QStringLiteral("이미 등록된 바코드번호 입니다. 그래도 등록을 계속 진행하시겠습니까?")},
  };
  const QString key = ItemKey();
  for (const Check& c : checks) {
    const QString value = txtUpdate(c.field)->text().trimmed();
    if (value.isEmpty()) continue;
    // Column names come from the fixed list above only.
    QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt FROM Good_Sub WHERE %1 = ?").arg(QLatin1String(c.column));
    QVariantList params{value};
    if (!pboolAdd && !key.isEmpty()) {
      // An edited item would otherwise find its own row, so its key is left out of the count. A
      // new item is compared with all rows.
      sql += QStringLiteral(" AND GoodCd <> ?");
      params << key.toLongLong();
    }
    // A failed lookup stops the save, as it does not show whether the value is free.
    if (!DBOpenRecordset(sql, params)) return false;
    if (gAdoRs->Int(QStringLiteral("Cnt")) == 0) continue;
    if (MsgBox(c.question, vbYesNo + vbCritical, c.title) != vbYes) {
      txtUpdate(c.field)->setFocus();
      DBCloseAll();
      return false;
    }
  }
  return true;
}

// Gives the stored name of the picture sent, or empty when nothing was sent.
QString dlgUpdateGood_Sub::UploadPicture() {
  const QString chosen = TagOf(PicImage(0)).trimmed();
  if (chosen.isEmpty() || !fileServerReady_) return QString();
  if (chosen == loadedImgPath_) return QString();
  // The same file already sent to the place the item points at.
  if (chosen == uploadedFrom_ && TagOf(PlImgSource(0)) == uploadedTo_ && !uploadedTo_.isEmpty()) return QString();
  const QString after = pictureupload::SendPicture(kFormName, chosen, chosen, PlImgSource(0));
  if (!after.isEmpty()) {
    uploadedFrom_ = chosen;
    uploadedTo_ = after;
  }
  return after;
}

// The order of the values is fixed by kWrittenColumns: 29 values, then the 20 rates, then the
// notes and the picture path. A value added here needs its column at the same place there, or the
// values after it would go into the wrong columns.
QVariantList dlgUpdateGood_Sub::RecordValues() const {
  // A blank purchase amount, sale amount or quantity is stored as null. The rates ask for
  // zeroWhenBlank, so a blank rate is stored as 0.
  auto money = [](const QLineEdit* box, bool zeroWhenBlank) {
    qint64 v = 0;
    bool blank = false;
    goods::ParseMoney(box->text(), v, blank);
    return blank && !zeroWhenBlank ? QVariant() : QVariant(v);
  };
  auto memo = [](const QPlainTextEdit* box) { return TextOrNull(box->toPlainText()); };
  QVariantList v;
  v << QVariant()  // GoodMNo: set by the caller
    << QString::number(qMax(0, CbStatus->currentIndex())) << CategoryOrNull(CbGood(0)) << CategoryOrNull(CbGood(1))
    << CategoryOrNull(CbGood(2)) << TextOrNull(txtUpdate(3)->text()) << money(txtUpdate(1), false)
    << TextOrNull(txtUpdate(4)->text()) << TextOrNull(txtUpdate(5)->text()) << KeyOrNull(TagOf(txtUpdate(6)))
    << KeyOrNull(TagOf(txtUpdate(7))) << KeyOrNull(TagOf(txtUpdate(8))) << KeyOrNull(TagOf(txtUpdate(18)))
    << KeyOrNull(TagOf(txtUpdate(19))) << TextOrNull(txtUpdate(9)->text()) << ComboKey(CbAdmin) << ComboKey(CbAgent)
    << memo(txtMemo(10)) << memo(txtMemo(11)) << TextOrNull(txtUpdate(12)->text())
    << TextOrNull(txtUpdate(13)->text()) << KeyOrNull(TagOf(txtUpdate(14))) << money(txtUpdate(15), false)
    << money(txtUpdate(16), false) << money(txtUpdate(17), false) << money(txtUpdate(23), false)
    << QString::number(qMax(0, CbTax->currentIndex())) << KeyOrNull(TagOf(txtUpdate(21)))
    << KeyOrNull(TagOf(txtUpdate(22)));
  for (int i = 0; i < 20; ++i) v << money(txtAmt(i), true);
  v << memo(txtMemo(50)) << TextOrNull(TagOf(PlImgSource(0)));
  return v;
}

namespace {
// Matched with RecordValues by position alone. GoodMNo has to stay first, because WriteRecord puts
// the number into values[0].
const char* const kWrittenColumns[] = {
    "GoodMNo",  "GoodStatus", "MstCd_1",  "MstCd_2",   "MstCd_3",     "GoodNm",      "GoodCnt",  "SerialNo",
    "BarCode",  "GoodType",   "GoodLevel", "GoodUnit", "GoodEtc1",    "GoodEtc2",    "GoodRemark", "GoodAdminCd",
    "GoodAgentCd", "GRemark1", "GRemark2", "BuyDt",    "MakeDt",      "BuyCorpCd",   "BuyAmt",   "SaleAmt1",
    "SaleAmt2", "SaleAmt3",   "BuyVat",   "MakeCorp",  "OrigCorp"};
}  // namespace

// One transaction: `count` new rows, each with its own number, or the update
// of the edited row. Nothing stays written when any statement fails.
bool dlgUpdateGood_Sub::WriteRecord(int count) {
  BusyGuard busy(this);
  QStringList cols;
  for (const char* c : kWrittenColumns) cols << QLatin1String(c);
  cols << goods::RateColumns() << QStringLiteral("Remark") << QStringLiteral("ImgPath");
  QVariantList values = RecordValues();
  bool ok = false;
  bool gone = false;  // the edited row was deleted elsewhere
  Trap([&] {
    // Lives as long as the lambda. A return or an error before Commit ends it with nothing
    // written, and ok stays false.
    DBTransaction trans;
    if (pboolAdd) {
      QStringList marks;
      for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
      const QString sql = QStringLiteral("INSERT INTO Good_Sub (") + cols.join(QStringLiteral(", ")) +
                          QStringLiteral(", AdminCd, RegDt) VALUES (") + marks.join(QStringLiteral(", ")) +
                          QStringLiteral(", ?, getdate())");
      // Each round fetches a new number into place 0; the other values are the same for all rows,
      // the typed quantity included.
      for (int n = 0; n < count; ++n) {
        if (!DBOpenRecordset(QStringLiteral("EXEC sGet_GoodNewNo"))) return;
        values[0] = gAdoRs->Text(QStringLiteral("GoodNo"));
        QVariantList params = values;
        params << gAdminCd;
        gAdoConn->Execute(sql, params);
      }
    } else {
      QStringList sets;
      for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
      values[0] = TextOrNull(txtUpdate(0)->text());
      QVariantList params = values;
      // These two fill the last placeholders in this order: the user for UpdateAdminCd, then the
      // key for the WHERE clause.
      params << gAdminCd << ItemKey().toLongLong();
      const int changed = gAdoConn->Execute(QStringLiteral("UPDATE Good_Sub SET ") + sets.join(QStringLiteral(", ")) +
                                                QStringLiteral(", UpdateAdminCd = ?, EditDt = getdate() WHERE GoodCd = ?"),
                                            params);
      // The key names a single row, so another count than 1 means the item is no longer there.
      // Leaving without Commit drops the update.
      if (changed != 1) {
        gone = true;
        return;
      }
    }
    trans.Commit();
    ok = true;
  });
  // Told only now that the transaction has ended, so that it is not held open while the user reads
  // the message.
  if (gone) {
    DBCloseAll();
    MsgBox(QStringLiteral("상품수정 : 수정할 상품이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."),
           vbOKOnly + vbCritical, QStringLiteral("렌탈상품 수정"));
  }
  return ok;
}

void dlgUpdateGood_Sub::TellOpener() {
  link_.Tell(pFrm, [this] { emit saved(ItemKey()); });
}

// Button 1 closes without saving; button 0 and F2 save. Checks on the screen come first, then the
// questions that need the database, then the upload, and the write comes last. A refusal early on
// therefore leaves nothing to take back, and one after the upload goes through dropUpload.
void dlgUpdateGood_Sub::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    Unload();
    return;
  }
  if (index != 0) return;
  Trap([this] {
    if (pboolAdd ? !CheckRightInsert(kUpdateGoodSubModule) : !CheckRightUpdate(kUpdateGoodSubModule)) return;
    if (!pboolAdd && ItemKey().isEmpty()) return;  // no item loaded: nothing to update
    if (!CheckRequired(txtUpdate(0), QStringLiteral("관리번호"))) return;
    if (!CheckRequired(txtUpdate(3), QStringLiteral("상품명칭"))) return;
    if (CbGood(0)->currentIndex() <= 0) {
      MsgBox(QStringLiteral("필수항목 : 상품 대분류는 필수항목입니다. 반드시 선택하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("대분류"));
      CbGood(0)->setFocus();
      return;
    }
    if (!CheckDateText(txtUpdate(12))) return;
    if (!CheckDateText(txtUpdate(13))) return;
    if (!CheckNumbers()) return;
    qint64 quantity = 0;
    bool blank = true;
    if (!CheckQuantity(quantity, blank)) return;

    if (!DBOpenConnectionWithRetry()) return;
    if (!AskDuplicates()) return;
    // Taken before the upload, which replaces the path in the frame; dropUpload puts this one
    // back.
    const QString frameBefore = TagOf(PlImgSource(0));
    const QString uploaded = UploadPicture();
    // The picture sent for a save that writes nothing leaves at once; the
    // next save sends it again.
    auto dropUpload = [&] {
      DBCloseAll();
      if (uploaded.isEmpty()) return;
      storedfiles::AfterFailedWrite(uploaded, loadedImgPath_);
      SetTagOf(PlImgSource(0), frameBefore);
      uploadedFrom_.clear();
      uploadedTo_.clear();
    };
    int count = 1;
    // In a new registration a quantity above 1 means that many rows, unless it came with the
    // template. A template with quantity 5 left at 5 adds one row; changed to 3 it adds three,
    // after the question.
    if (pboolAdd && !blank && quantity > 1 && quantity != loadedGoodCnt_) {
      if (MsgBox(QStringLiteral("상품일괄등록 : 해당 기재하신 수량만큼 상품이 등록이 됩니다. 계속 하시겠습니까?"),
                 vbYesNo + vbQuestion, QStringLiteral("상품등록")) != vbYes)
        return dropUpload();
      // CheckQuantity has held the value to 999 at most, so it fits an int.
      count = int(quantity);
    }
    // The connection can be gone after the upload and the question, so it is opened again if
    // needed. If that or the write fails, the picture just sent is withdrawn.
    if ((!gAdoConn && !DBOpenConnectionWithRetry()) || !WriteRecord(count)) return dropUpload();
    DBCloseAll();
    const QString word = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
    MsgBox(QStringLiteral("정상적으로 렌탈상품 ") + word + QStringLiteral(" 하였습니다."), vbOKOnly + vbInformation,
           QStringLiteral("렌탈상품 ") + word + QStringLiteral("완료"));
    // The picture the item had before leaves the store once the change is in.
    if (!pboolAdd) storedfiles::AfterCommit(loadedImgPath_, TagOf(PlImgSource(0)));
    TellOpener();
    // Hidden and not unloaded, so the fields keep this item. That is why Sp_GetGood empties the
    // editor when a later edit finds no record.
    Hide();
  });
}

void dlgUpdateGood_Sub::BtnAutoInsert_Click() {
  if (gBusy != 0 || pboolAdd || txtUpdate(1)->text().trimmed().isEmpty()) return;
  Trap([this] {
    if (!CheckRightInsert(kUpdateGoodSubModule)) return;
    qint64 quantity = 0;
    bool blank = true;
    if (!CheckQuantity(quantity, blank) || blank) return;
    if (MsgBox(QStringLiteral("상품일괄등록 : 해당 기재하신 수량만큼 상품이 등록이 됩니다. 계속 하시겠습니까?"),
               vbYesNo + vbQuestion, QStringLiteral("상품등록")) != vbYes)
      return;
    if (!DBOpenConnectionWithRetry()) return;
    const qint64 key = ItemKey().toLongLong();
    bool ok = false;
    // The copies are one batch: all of them or none.
    Trap([&] {
      DBTransaction trans;
      // The loaded item counts as the first of the quantity: 5 makes four copies, and 1 makes
      // none.
      for (qint64 n = 1; n < quantity; ++n) {
        auto& cmd = DBNewProcedure(QStringLiteral("sI_Good_Sub_Cnt"));
        // The procedure gets the key and the user and nothing from the fields, so changes on the
        // screen that are not yet saved are not passed on to the copies.
        cmd.Append(cmd.CreateParameter(QStringLiteral("@GoodCd"), adodb::adInteger, adodb::adParamInput, 0, key));
        cmd.Append(cmd.CreateParameter(QStringLiteral("@AdminCd"), adodb::adInteger, adodb::adParamInput, 0, gAdminCd));
        cmd.Execute();
      }
      trans.Commit();
      ok = true;
    });
    DBCloseAll();
    if (ok)
      MsgBox(QStringLiteral("정상적으로 렌탈상품 일괄등록 하였습니다."), vbOKOnly + vbInformation,
             QStringLiteral("렌탈상품 등록완료"));
    TellOpener();
    Unload();
  });
}
