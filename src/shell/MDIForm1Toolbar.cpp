// The six tab headers of the main window and the row of command buttons of
// the selected group.
#include "MDIForm1.h"
#include "shell/Twips.h"

#include "ToolbarImages.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "platform/forms/MsgBox.h"

#include <QFrame>
#include <QToolButton>

namespace {

// n is the button's index in ToolBar and also the number in its tag and its image paths. Changing
// it means changing the command table too.
struct RowButton {
  int n;
  const char* caption;
  int left;  // twips
};

struct GroupRow {
  QList<RowButton> buttons;
  QList<int> separators;  // twips
  // Buttons 0 to 8 are not hidden when the group changes, so a group that lacks one must list it
  // here. Otherwise the previous group's button would stay visible with its old tag.
  QList<int> alsoHidden;  // besides 9 to 16
};

// g counts from 1, as in the tags, and is clamped to 1 to 6, so group 5 reads rows[4]. The table
// is built at the first call and shared after that.
const GroupRow& Group(int g) {
  static const GroupRow rows[6] = {
      {{{0, "예약관리", 90}, {1, "대여관리", 930}, {2, "배송관리", 1770}, {3, "금일출고", 2730}, {4, "금일반납", 3570},
        {5, "출고지연", 4410}, {6, "반납지연", 5250}, {7, "대여현황", 6195}, {8, "재고현황", 7035}, {9, "청구관리", 7980},
        {10, "수납내역", 8820}, {11, "미납내역", 9660}, {12, "상담관리", 10605}},
       {2655, 6135, 7920, 10545, 12330},
       {}},
      {{{0, "상품분류", 90}, {1, "분류현황", 930}, {2, "상품관리", 1770}, {3, "판매관리", 2730}, {4, "판매현황", 3570},
        {5, "구매현황", 4410}, {6, "수리관리", 5355}, {7, "수리현황", 6195}, {8, "소모품", 7140}, {9, "교환대상", 7980},
        {10, "교환내역", 8820}, {11, "재고관리", 9660}, {12, "재고현황", 10500}, {13, "할부관리", 11445},
        {14, "할부금", 12285}, {15, "할인율", 13230}, {16, "편도요금", 14070}},
       {2655, 5295, 7080, 11385, 13170, 14955},
       {}},
      {{{0, "고객관리", 90}, {1, "월정액제", 930}, {2, "쿠폰고객", 1770}, {3, "포인트", 2730}, {4, "거래처", 3570},
        {5, "거래현황", 4410}, {6, "월별집계", 5250}, {7, "영업소", 6195}, {8, "수수료", 7050}, {9, "불량고객", 7980}},
       {2655, 6135, 7935, 8850},
       {}},
      {{{0, "시간별", 90}, {1, "요일별", 930}, {2, "일별", 1770}, {3, "주간별", 2610}, {4, "월별", 3450},
        {5, "년별", 4305}, {6, "상품별", 5250}, {7, "시리얼", 6090}, {8, "분류별", 6945}, {9, "영업소별", 7890},
        {10, "직원별", 8730}, {11, "고객별", 9675}, {12, "보증인", 10515}, {13, "고객구분", 11370},
        {14, "수납방식", 12315}, {15, "요금타입", 13170}},
       {5190, 7830, 9615, 12255, 14055},
       {}},
      {{{0, "현금출납", 90}, {1, "출납집계", 930}, {2, "계산서", 1770}, {3, "명세서", 2610}, {4, "견적서", 3450},
        {5, "문자발송", 4395}, {8, "이메일", 6945}, {9, "공지사항", 7890}, {10, "일반게시", 8730},
        {11, "렌탈일정", 9675}, {12, "업무일정", 10515}, {13, "공휴일", 11370}},
       {4335, 7830, 9615, 12255},
       {6, 7}},
      {{{0, "기초코드", 90}, {1, "직원관리", 1035}, {2, "환경설정", 1875}, {3, "공지사항", 2820}, {4, "원격지원", 3660},
        {5, "요청사항", 4500}, {6, "홈페이지", 5340}, {8, " 종 료 ", 7125}},
       {975, 2760, 7065, 8010},
       {7}},
  };
  return rows[qBound(1, g, 6) - 1];
}

const char* const kTabCaptions[6] = {"렌탈관리", "상품관리", "고객.업체", "매출현황", "보조서비스", "환경설정"};
// Left edges in twips. The headers are 1245 wide, so these steps leave gaps of 60 to 75 twips
// between them.
const int kTabLefts[6] = {915, 2235, 3540, 4845, 6150, 7455};

}  // namespace

// Creates the headers, the marker, the row buttons and the separators inside Picture1. Picture1
// and the three TopButton controls must exist beforehand. The row buttons get their tags, captions
// and places later, from BuildTabRow.
void MDIForm1::BuildToolbar() {
  for (int i = 0; i < 6; ++i) {
    auto* tab = new TagButton(QString::fromUtf8(kTabCaptions[i]), Picture1);
    tab->setGeometry(Px(kTabLefts[i]), 0, Px(1245), Px(360));
    tab->setFocusPolicy(Qt::NoFocus);
    ToolBarTab.Set(i, tab);
    connect(tab, &QPushButton::clicked, this, [this, i] { ToolBarTab_Click(i); });
  }
  // The marker is a button of its own lying over the selected header with the same size and text,
  // so the headers themselves keep their style.
  ToolbarSelect = new TagButton(ToolBarTab(0)->text(), Picture1);
  ToolbarSelect->setObjectName(QStringLiteral("ToolbarSelect"));
  ToolbarSelect->setGeometry(ToolBarTab(0)->geometry());
  ToolbarSelect->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #2f6db5; border: none;"));
  ToolbarSelect->setFocusPolicy(Qt::NoFocus);
  ToolbarSelect->raise();

  // Runs up to 17 because RunCommand needs that last button as its tag carrier. It stays hidden,
  // since no group has a button 17.
  for (int i = 0; i <= 17; ++i) {
    auto* b = new PictureButton(Picture1);
    // As wide as the step between two buttons of a row, so that none covers the next.
    b->resize(Px(840), Px(1020));
    b->hide();
    ToolBar.Set(i, b);
    connect(b, &QToolButton::clicked, this, [this, i] { ToolBar_Click(i); });
  }
  for (int i = 0; i <= 6; ++i) {
    auto* line = new QFrame(Picture1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->resize(3, Px(960));
    LineBar.Set(i, line);
  }
  for (int i = 0; i < 3; ++i) {
    TopButton(i)->setIcon(QIcon(QPixmap::fromImage(DrawTopButtonImage(i, false))));
  }
}

// Moves the marker and fills the row for the chosen group. The login check matches the one in
// ToolBar_Click, including the pass before the first activation. Headers count from 0 and groups
// from 1, hence Index + 1.
void MDIForm1::ToolBarTab_Click(int Index) {
  if (Index < 0 || Index > 5) return;
  if (activationCount_ != 0 && !gLoggedIn) {
    MsgBox(QStringLiteral("프로그램 사용을 위해서 로그인을 하여 주십시오.!"), vb::vbOKOnly + vb::vbCritical,
           QStringLiteral("프로그램 로그인"));
    return;
  }
  ToolbarSelect->move(ToolBarTab(Index)->pos());
  ToolbarSelect->setText(ToolBarTab(Index)->text());
  ToolbarSelect->raise();
  BuildTabRow(Index + 1);
}

// Reuses the same buttons and separators for every group. Hiding comes before the loop that shows
// the group's own buttons; the other way round, buttons 9 to 16 would vanish from the groups that
// use them.
void MDIForm1::BuildTabRow(int g) {
  const GroupRow& row = Group(g);
  for (int i = 0; i <= 6; ++i) LineBar(i)->show();
  for (int i = 9; i <= 16; ++i) ToolBar(i)->hide();
  for (int i : row.alsoHidden) ToolBar(i)->hide();
  for (int i = 0; i <= 6; ++i) {
    // A group has fewer separators than the seven controls, so the rest are hidden: group 3 places
    // four and hides three.
    if (i < row.separators.size()) LineBar(i)->move(Px(row.separators.at(i)), Px(450));
    else LineBar(i)->hide();
  }
  const QString folder = AppPath();
  for (const RowButton& rb : row.buttons) {
    PictureButton* b = ToolBar(rb.n);
    b->show();
    // This tag is what ToolBar_Click looks up: group 1, button 3 becomes TAB1_3, the board of
    // today's deliveries.
    b->Tag = QStringLiteral("TAB") + QString::number(g) + u'_' + QString::number(rb.n);
    b->move(Px(rb.left), Px(420));
    b->SetCaption(QString::fromUtf8(rb.caption));
    b->LoadPicture(ToolbarImagePath(folder, QStringLiteral("Normal"), g, rb.n));
    b->LoadHoverPicture(ToolbarImagePath(folder, QStringLiteral("Hover"), g, rb.n));
    b->raise();
    b->update();
  }
  // Comes last because the loop raised every button it placed, which would leave the separators
  // underneath.
  for (int i = 0; i <= 6; ++i) LineBar(i)->raise();
}
