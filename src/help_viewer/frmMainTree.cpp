/*
 * Builds the help window and steers its page view. Loading fills the topic tree from a fixed
 * table, fits the controls to the window and opens the page A000. A click on a node takes the
 * topic code stored in it to OpenPage, which makes an address of it, keeps that in asked_ and
 * hands it to the web view. The view answers through two signals: progress moves the bar, and
 * completion hides the loading panel or puts a failure text with asked_ in place of the page.
 * Layout rules are reckoned in twips and turned into pixels at the widgets.
 */
#include "frmMainTree.h"

#include "core/ErrorTrap.h"
#include "core/InstallSettings.h"
#include "platform/web/VendorWebView.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The window was laid out in twips; 15 make a pixel at 96 dpi.
constexpr int kHelpTwipsPerPixel = 15;
// Whole pixels, with the remainder dropped: 260 twips give 17. A small negative such as -10 gives
// 0, which is why the sign is tested in twips before converting.
constexpr int HelpPx(int twips) { return twips / kHelpTwipsPerPixel; }
constexpr int HelpTwips(int pixels) { return pixels * kHelpTwipsPerPixel; }

// The pictures of ImageList1 that the nodes show.
constexpr int kChapterImage = 1, kTopicImage = 3, kUpdateImage = 4;

struct HelpTopic {
  const char* code;
  const char* title;
};

// Chapters end in "000"; each topic follows its chapter.
constexpr HelpTopic kHelpTopics[] = {
    {"A000", "프로그램 소개"},    {"A001", "설치요구사항"},      {"A002", "설치방법"},
    {"A003", "프로그램 실행및종료"}, {"A004", "설치제거"},          {"A005", "업데이트방법"},
    {"B000", "환경설정"},        {"B001", "환경설정"},          {"B002", "프로그램 정보"},
    {"C000", "사용자관리"},       {"C001", "사용자관리"},         {"C002", "권한설정"},
    {"D000", "영업소관리"},       {"D001", "영업소관리"},         {"E000", "차량관리"},
    {"E001", "차량분류"},        {"E002", "차종관리"},          {"E003", "차량관리"},
    {"E004", "요금관리"},        {"E005", "보험내역"},          {"E006", "점검관리"},
    {"E007", "위반관리"},        {"F000", "고객관리"},          {"F001", "고객관리"},
    {"G000", "렌트관리"},        {"G001", "예약관리"},          {"G002", "대여관리"},
    {"G003", "입금현황"},        {"G004", "미납현황"},          {"H000", "스케줄관리"},
    {"H001", "차량 스케줄"},      {"H002", "업무 스케줄"},        {"H003", "공휴일 설정"},
    {"I000", "매출현황"},        {"I001", "월간 매출현황"},       {"I002", "영업소별 매출현황"},
    {"I003", "차종별 매출현황"},    {"I004", "차량별 매출현황"},     {"J000", "부가서비스"},
    {"J001", "현금출납관리"},      {"J002", "발신자번호관리"},      {"J003", "세금계산서발행"},
};

const QString kHelpPageMissing = QStringLiteral("도움말 페이지를 열 수 없습니다.");

// A height or width that the window's rules ask for; a negative one is
// refused and the control keeps its size.
void SetHelpHeight(QWidget* w, int twips) {
  if (twips >= 0) w->resize(w->width(), HelpPx(twips));
}
void SetHelpWidth(QWidget* w, int twips) {
  // With 150 pixels inside the window, the web view would get 2250 - (3135 + 60) = -945 twips, so
  // it keeps the width it had.
  if (twips >= 0) w->resize(HelpPx(twips), w->height());
}

// The node comes back without a parent; the caller must add it to the tree or to a chapter, which
// then owns it. The code stored under kKeyRole is what a click later reads.
QTreeWidgetItem* HelpNode(const HelpTopic& t, int image, const QIcon& icon) {
  auto* node = new QTreeWidgetItem(QStringList{QString::fromUtf8(t.title)});
  node->setData(0, frmMainTree::kKeyRole, QString::fromLatin1(t.code));
  node->setData(0, frmMainTree::kImageRole, image);
  node->setIcon(0, icon);
  return node;
}

}  // namespace

frmMainTree::frmMainTree() : Form(QStringLiteral("frmMainTree")) {
  SetCaption(QStringLiteral("Fennick"));
  EnterToNext = false;
  // Makes the form a top-level window even if it has a parent.
  setWindowFlag(Qt::Window, true);
  resize(HelpPx(13245), HelpPx(9375));

  QStyle* style = QApplication::style();
  // The keys are the image numbers that BuildTree looks up. A number without an entry would give
  // an empty icon rather than an error.
  ImageList1.insert(kChapterImage, style->standardIcon(QStyle::SP_DirClosedIcon));
  ImageList1.insert(kTopicImage, style->standardIcon(QStyle::SP_FileIcon));
  ImageList1.insert(kUpdateImage, style->standardIcon(QStyle::SP_BrowserReload));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::HLine);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(0, 0, width(), HelpPx(30));

  QFont gulim(QStringLiteral("굴림"));
  gulim.setPointSize(9);
  PlLeftBar = new QFrame(this);
  PlLeftBar->setObjectName(QStringLiteral("PlLeftBar"));
  // The selector names this one frame because the tree inside is a QFrame as well and would
  // otherwise take the rule over.
  PlLeftBar->setStyleSheet(QStringLiteral("QFrame#PlLeftBar { background: white; }"));
  PlLeftBar->setFont(gulim);
  PlLeftBar->setGeometry(HelpPx(15), HelpPx(30), HelpPx(3135), HelpPx(5760));

  TreeVSerchRult = new QTreeWidget(PlLeftBar);
  TreeVSerchRult->setObjectName(QStringLiteral("TreeVSerchRult"));
  TreeVSerchRult->setHeaderHidden(true);
  TreeVSerchRult->setColumnCount(1);
  TreeVSerchRult->setFrameShape(QFrame::NoFrame);
  TreeVSerchRult->setGeometry(HelpPx(105), HelpPx(105), HelpPx(2985), HelpPx(6750));

  WebBHelp = new VendorWebView(this);
  WebBHelp->setObjectName(QStringLiteral("WebBHelp"));
  WebBHelp->SetContextMenuEnabled(false);
  WebBHelp->setGeometry(HelpPx(3180), HelpPx(30), HelpPx(7215), HelpPx(9180));

  // Created after the web view and so stacked above it, where the panel has to appear while a page
  // loads.
  PNDataProcess = new QFrame(this);
  PNDataProcess->setObjectName(QStringLiteral("PNDataProcess"));
  PNDataProcess->setStyleSheet(
      QStringLiteral("QFrame#PNDataProcess { background: white; border: 1px solid rgb(98, 167, 209); }"));
  PNDataProcess->resize(HelpPx(5925), HelpPx(1305));
  Label4 = new QLabel(QStringLiteral("도움말 로딩중......"), PNDataProcess);
  Label4->setObjectName(QStringLiteral("Label4"));
  QFont bold = gulim;
  bold.setBold(true);
  Label4->setFont(bold);
  Label4->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background: transparent;"));
  Label4->move(HelpPx(420), HelpPx(360));
  // Measured after the font is set, since the bold text needs more room.
  Label4->adjustSize();
  Panel3 = new QFrame(PNDataProcess);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setGeometry(HelpPx(420), HelpPx(720), HelpPx(5175), HelpPx(260));
  PB = new QProgressBar(Panel3);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setTextVisible(false);
  auto* bar = new QVBoxLayout(Panel3);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(PB);
  // A child not hidden here would appear together with the window. The panel is shown by a click
  // on a topic, so the first page loads without it.
  PNDataProcess->hide();

  // Connected last, when the controls that the handlers touch all exist.
  connect(TreeVSerchRult, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeVSerchRult_NodeClick(node); });
  connect(WebBHelp, &VendorWebView::ProgressChange, this, [this](int p, int m) { WebBHelp_ProgressChange(p, m); });
  connect(WebBHelp, &VendorWebView::DocumentComplete, this,
          [this](const QUrl& url, bool ok) { WebBHelp_DocumentComplete(url, ok); });
}

// Nothing is put between address and code, so the setting has to bring its own closing slash:
// "help/" and "E002" give "help/E002.htm". The setting is read at each call, so a changed address
// holds from the next topic on.
QString frmMainTree::PageAddress(const QString& code) {
  return InstallSetting(QStringLiteral("HelpAddress")).trimmed() + code + QStringLiteral(".htm");
}

// The controls get their final sizes before the first page is asked for. The hourglass covers the
// building of the tree, not the loading of the page.
void frmMainTree::Form_Load() {
  SetMousePointer(vbHourglass);
  TrapSilently([this] { BuildTree(); });
  SetMousePointer(vbDefault);
  Form_Resize();
  TrapSilently([this] { OpenPage(QStringLiteral("A000")); });
}

// Clearing first keeps a second run from doubling the nodes. The table must begin with a chapter,
// because topics are added through `chapter`, which is null until one is met.
void frmMainTree::BuildTree() {
  TreeVSerchRult->clear();
  QTreeWidgetItem* chapter = nullptr;
  for (const HelpTopic& t : kHelpTopics) {
    const QString code = QString::fromLatin1(t.code);
    if (code.endsWith(QLatin1String("000"))) {
      chapter = HelpNode(t, kChapterImage, ImageList1.value(kChapterImage));
      // Added to the tree before its topics, because setExpanded has no effect on an item outside
      // a tree.
      TreeVSerchRult->addTopLevelItem(chapter);
      continue;
    }
    const bool update = code == QLatin1String("A005");
    const int image = update ? kUpdateImage : kTopicImage;
    QTreeWidgetItem* node = HelpNode(t, image, ImageList1.value(image));
    chapter->addChild(node);
    if (update) {
      // Made visible: its chapter opens, the others stay closed.
      chapter->setExpanded(true);
      TreeVSerchRult->scrollToItem(node);
    }
  }
}

void frmMainTree::OpenPage(const QString& code) {
  // Kept before navigating, since the failure text quotes it both on a refusal here and on a
  // failed load later.
  asked_ = PageAddress(code);
  if (!WebBHelp->Navigate(asked_)) ShowPageMissing();
}

// Hides the panel itself, because a refused address leads here straight from OpenPage, just after
// a click has shown the panel.
void frmMainTree::ShowPageMissing() {
  PNDataProcess->hide();
  WebBHelp->ShowText(kHelpPageMissing + u'\n' + asked_);
}

void frmMainTree::TreeVSerchRult_NodeClick(QTreeWidgetItem* Node) {
  if (!Node) return;
  // Copied out of the node before the steps below let other events run.
  const QString code = Node->data(0, kKeyRole).toString();
  TrapSilently([] {
    SetMousePointer(vbHourglass);
    QCoreApplication::processEvents();
  });
  TrapSilently([this] {
    // Back to zero, so that the panel does not open with the last page's progress; the events
    // handled next let it be painted before loading starts.
    PB->setValue(0);
    PNDataProcess->show();
    PNDataProcess->raise();
    QCoreApplication::processEvents();
  });
  TrapSilently([this, code] {
    OpenPage(code);
    QCoreApplication::processEvents();
  });
  // The page may still be loading at this point; from here on the panel alone shows that, until
  // the page completes.
  SetMousePointer(vbDefault);
}

void frmMainTree::WebBHelp_ProgressChange(int Progress, int ProgressMax) {
  // A maximum of 0 would turn the bar into Qt's endless busy display, so such a report is dropped
  // and the bar stays as it was.
  if (ProgressMax <= 0 || Progress < 0 || Progress > ProgressMax) return;
  // The maximum goes first, because the bar ignores a value beyond its range: 150 of 200 would be
  // lost while the maximum was still 100.
  PB->setMaximum(ProgressMax);
  PB->setValue(Progress);
}

void frmMainTree::WebBHelp_DocumentComplete(const QUrl& url, bool ok) {
  // A failure quotes the address that was asked for, not the one the view ended at.
  Q_UNUSED(url);
  TrapSilently([this, ok] {
    PNDataProcess->hide();
    // The site out of reach or the page missing: said in place of the page;
    // the next topic tries again.
    if (!ok) ShowPageMissing();
  });
}

void frmMainTree::Form_Resize() {
  const QRect inner = contentsRect();
  const int w = HelpTwips(inner.width()), h = HelpTwips(inner.height());
  TrapSilently([&] {
    PNDataProcess->move(inner.width() / 2 - PNDataProcess->width() / 2,
                        inner.height() / 2 - PNDataProcess->height() / 2);
  });
  TrapSilently([&] { Panel1->resize(inner.width(), Panel1->height()); });
  // The bar's height must be set before the tree's, which is taken from it below. With 700 pixels
  // inside, the bar gets 10500 - 60 = 10440 twips, or 696 pixels, and the tree 10440 - 130 =
  // 10310, or 687.
  TrapSilently([&] { SetHelpHeight(PlLeftBar, h - 60); });
  TrapSilently([&] { SetHelpHeight(WebBHelp, h - 60); });
  TrapSilently([&] { SetHelpWidth(WebBHelp, w - (HelpTwips(PlLeftBar->width()) + 60)); });
  TrapSilently([&] { SetHelpHeight(TreeVSerchRult, HelpTwips(PlLeftBar->height()) - 130); });
}

void frmMainTree::Form_QueryUnload(bool& cancel, UnloadMode mode) {
  // Left as it came, so this handler does not itself hold the window open, whatever the mode.
  Q_UNUSED(cancel);
  Q_UNUSED(mode);
  // A page still loading is stopped, so that one that never completes does
  // not keep the window open.
  if (WebBHelp->Busy()) WebBHelp->Stop();
}
