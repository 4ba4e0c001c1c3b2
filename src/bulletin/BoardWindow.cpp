/*
 * Shows one board, notices or free posts, as a window with two panels: a searchable list and a
 * single post for reading, writing and replying. Rows go from FillList to the grid, a double click
 * takes the row's number to LoadPost, and SavePost or DeletePost pass the change to boardposts and
 * then fill the list again. The flag pboolAdd decides between insert and update, while record.key,
 * gThreadId and gThreadStep carry the identity of the loaded post. gServerFileNm is the stored
 * file now attached and storedServerFileNm_ the one the saved row names; the two differ while a
 * replacement is being saved. Handlers do nothing while gBusy is not 0, and database work runs
 * between opening the connection and DBCloseAll.
 */
#include "bulletin/BoardWindow.h"

#include "bulletin/BoardPosts.h"
#include "bulletin/FtpTransferTargets.h"
#include "bulletin/StoredFiles.h"
#include "bulletin/dlgFTPFileTrans.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/KeyAscii.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModLoginHistory.h"
#include "core/ModSpread.h"
#include "core/ModWebPage.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "core/BoardPictures.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vb;

namespace {

// What the transfer dialog hands back to a board, found by its name: the
// stored place of an upload, or the emptied attachment field of a delete.
void RegisterBoardTransfers(const QString& pFrm, const QString& storeFolder, const QString& formName) {
  // The callback keeps the form's name and not a pointer, so a window closed in the meantime is
  // simply not found.
  ftptransfer::RegisterOpener(pFrm, storeFolder, [formName](const ftptransfer::Outcome& o) {
    auto* board = qobject_cast<BoardWindow*>(forms::Find(formName));
    if (!board) return;
    if (o.kind == ftptransfer::Outcome::Uploaded) {
      board->gServerFileNm = o.serverFileNm;
    } else if (board->txtUpdate.Has(o.control)) {
      // The Tag holds the file size. Both are emptied, so a later save writes NULL for name and
      // size alike.
      board->txtUpdate(o.control)->clear();
      board->txtUpdate(o.control)->setProperty("Tag", QString());
    }
  });
}

// The initializer runs at program start, which makes both forms known by name before one is asked
// for.
const bool kBoardFactories = [] {
  forms::RegisterFactory(QStringLiteral("frmBoardNotice"), [] { return static_cast<Form*>(new BoardWindow(BoardWindow::Notice)); });
  forms::RegisterFactory(QStringLiteral("frmBoardFree"), [] { return static_cast<Form*>(new BoardWindow(BoardWindow::Free)); });
  // The notice board registers under an empty name. Upload puts the same empty string in pFrm, and
  // the two must stay equal for the result to reach this board.
  RegisterBoardTransfers(QString(), QStringLiteral("notice"), QStringLiteral("frmBoardNotice"));
  RegisterBoardTransfers(QStringLiteral("frmBoardFree"), QStringLiteral("board"), QStringLiteral("frmBoardFree"));
  return true;
}();

const QString kBoardSubjectMax = QStringLiteral("128");
// Limits in bytes, applied through LimitBytes, whereas setMaxLength on the line edits counts
// characters. Korean text therefore meets them with fewer letters.
constexpr int kBoardEmailBytes = 50, kBoardSubjectBytes = 128, kBoardBodyBytes = 8000;
const QColor kBoardWhite(255, 255, 255);

QPixmap BoardAttachmentIcon() {
  QPixmap pm(10, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(250, 250, 230));
  p.drawRect(0, 0, 9, 11);
  p.drawLine(2, 4, 7, 4);
  p.drawLine(2, 7, 7, 7);
  return pm;
}

// The body as stored: lines separated by CR LF.
QString BoardBodyText(const QPlainTextEdit* box) {
  QString text = box->toPlainText();
  // Carriage returns go first so that each break is a single LF when it is replaced: "a\nb"
  // becomes "a\r\nb", never with a doubled CR. The trim also drops blank lines at both ends.
  text.remove(u'\r');
  return text.trimmed().replace(u'\n', QStringLiteral("\r\n"));
}

void BoardTint(QWidget* box, QWidget* panel, const QColor& color) {
  for (QWidget* w : {box, panel}) {
    if (!w) continue;
    QPalette pal = w->palette();
    // A line edit paints its background with Base and a frame with Window, so both roles get the
    // colour.
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  }
}

}  // namespace

// Builds the widgets and connections for both kinds. The combo boxes and grid stay empty until
// Form_Load, and no query runs here.
BoardWindow::BoardWindow(Kind kind)
    : Form(kind == Notice ? QStringLiteral("frmBoardNotice") : QStringLiteral("frmBoardFree")), kind_(kind) {
  const QString title = kind == Notice ? QStringLiteral("공지사항") : QStringLiteral("일반게시판");
  SetCaption(title);
  ImgDown = BoardAttachmentIcon();
  auto* root = new QVBoxLayout(this);
  Label6 = new QLabel(title, this);
  Label6->setObjectName(QStringLiteral("Label6"));
  root->addWidget(Label6);
  LblKey = new QLabel(kind == Notice ? QStringLiteral("(영업점 직원이 공지사항 등록시 해당 영업소 직원들만 공지가 됩니다.)")
                                     : QStringLiteral("(영업점 직원이 게시물 등록시 해당 영업소 직원들만 게시물이 표기됩니다.)"),
                      this);
  LblKey->setObjectName(QStringLiteral("LblKey"));
  root->addWidget(LblKey);

  // Panel 0 is the list and panel 1 the post; the methods that switch views show one and hide the
  // other.
  for (int i : {0, 1}) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PlBoard(%1)").arg(i));
    PlBoard.Set(i, panel);
    root->addWidget(panel);
  }

  // The list panel: search bar and grid.
  auto* list = new QVBoxLayout(PlBoard(0));
  auto* bar = new QHBoxLayout;
  CbSerch = new QComboBox(PlBoard(0));
  CbSerchDt = new QComboBox(PlBoard(0));
  TxtSerch = new QLineEdit(PlBoard(0));
  TxtSerch->installEventFilter(this);
  BtnSerchList = new QPushButton(QStringLiteral("검색"), PlBoard(0));
  bar->addWidget(CbSerchDt);
  bar->addWidget(CbSerch);
  bar->addWidget(TxtSerch, 1);
  bar->addWidget(BtnSerchList);
  bar->addStretch();
  for (int i : {0, 1}) {
    auto* b = new QPushButton(i == 0 ? QStringLiteral("글쓰기") : QStringLiteral("삭제하기"), PlBoard(0));
    BtnSendListFun.Set(i, b);
    bar->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { BtnSendListFun_Click(i); });
  }
  list->addLayout(bar);
  fpSpread = new Spread(PlBoard(0));
  list->addWidget(fpSpread, 1);
  connect(BtnSerchList, &QPushButton::clicked, this, &BoardWindow::BtnSerchList_Click);
  connect(fpSpread, &Spread::DblClick, this, &BoardWindow::fpSpread_DblClick);
  // The activated signal comes only from a choice by the user, so setCurrentIndex in Form_Load
  // starts no search. A new search field just moves the focus to the text, while a new period
  // searches at once.
  connect(CbSerch, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (gBusy == 0) TxtSerch->setFocus();
  });
  connect(CbSerchDt, qOverload<int>(&QComboBox::activated), this, [this](int) { BtnSerchList_Click(); });

  // The post panel: six fields, the reading information and the buttons.
  auto* post = new QVBoxLayout(PlBoard(1));
  auto* fields = new QGridLayout;
  const QStringList captions = {QStringLiteral("작성자"), QStringLiteral("작성일"), QStringLiteral("이메일"),
                                QStringLiteral("제목"), QStringLiteral("내용"), QStringLiteral("첨부파일")};
  // The index is the field's identity throughout: 0 writer, 1 date, 2 e-mail, 3 subject, 4 body, 5
  // attachment. The body is a multi-line box kept in txtBody, so txtUpdate has no entry 4, and
  // loops over its indexes leave the body out.
  for (int i = 0; i < 6; ++i) {
    auto* frame = new QFrame(PlBoard(1));
    frame->setObjectName(QStringLiteral("PLWrite(%1)").arg(i));
    PLWrite.Set(i, frame);
    auto* in = new QHBoxLayout(frame);
    in->setContentsMargins(2, 2, 2, 2);
    QWidget* box;
    if (i == 4) {
      txtBody = new QPlainTextEdit(frame);
      txtBody->setObjectName(QStringLiteral("txtUpdate(4)"));
      box = txtBody;
    } else {
      auto* line = new QLineEdit(frame);
      line->setObjectName(QStringLiteral("txtUpdate(%1)").arg(i));
      // Writer, date and attachment are filled by the program; a file is picked through
      // BtnFileSerch.
      line->setReadOnly(i == 0 || i == 1 || i == 5);
      if (i == 2) line->setMaxLength(100);
      if (i == 3) line->setMaxLength(kBoardSubjectMax.toInt());
      txtUpdate.Set(i, line);
      box = line;
    }
    // eventFilter reads this property to tell which field an event belongs to.
    box->setProperty("FieldIndex", i);
    box->installEventFilter(this);
    in->addWidget(box);
    fields->addWidget(new QLabel(captions[i], PlBoard(1)), i, 0);
    fields->addWidget(frame, i, 1);
  }
  for (int i : txtUpdate.Indexes()) BoardTint(txtUpdate(i), PLWrite(i), kBoardWhite);
  BtnFileSerch = new QPushButton(QStringLiteral("파일"), PlBoard(1));
  fields->addWidget(BtnFileSerch, 5, 2);
  post->addLayout(fields, 1);
  auto* info = new QHBoxLayout;
  lblReadCnt = new QLabel(PlBoard(1));
  lblReadCnt->setObjectName(QStringLiteral("lblReadCnt"));
  lblDownCnt = new QLabel(PlBoard(1));
  lblDownCnt->setObjectName(QStringLiteral("lblDownCnt"));
  LblIpAddress = new QLabel(PlBoard(1));
  LblIpAddress->setObjectName(QStringLiteral("LblIpAddress"));
  LblEditDt = new QLabel(PlBoard(1));
  LblEditDt->setObjectName(QStringLiteral("LblEditDt"));
  for (QLabel* l : {lblReadCnt, lblDownCnt, LblIpAddress, LblEditDt}) info->addWidget(l);
  info->addStretch();
  post->addLayout(info);
  auto* buttons = new QHBoxLayout;
  const QStringList faces = {QStringLiteral("확인"), QStringLiteral("목록"), QStringLiteral("글쓰기"), QStringLiteral("삭제"),
                             QStringLiteral("답글")};
  // The fifth button, the reply, exists only on the free board, which has threads.
  for (int i = 0; i < (kind == Free ? 5 : 4); ++i) {
    auto* b = new QPushButton(faces[i], PlBoard(1));
    b->setObjectName(QStringLiteral("BtnFunc(%1)").arg(i));
    BtnFunc.Set(i, b);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  buttons->addStretch();
  post->addLayout(buttons);
  connect(BtnFileSerch, &QPushButton::clicked, this, &BoardWindow::BtnFileSerch_Click);

  // The limits act on typing only: with gBusy raised, text written by LoadPost or ClearFields
  // passes unchanged.
  connect(txtUpdate(2), &QLineEdit::textChanged, this, [this] { if (gBusy == 0) LimitBytes(txtUpdate(2), kBoardEmailBytes); });
  connect(txtUpdate(3), &QLineEdit::textChanged, this, [this] { if (gBusy == 0) LimitBytes(txtUpdate(3), kBoardSubjectBytes); });
  connect(txtBody, &QPlainTextEdit::textChanged, this, [this] { if (gBusy == 0) LimitBytes(txtBody, kBoardBodyBytes); });
  PlBoard(1)->hide();
}

// The last grid column. Notices have 8 visible and 4 hidden columns, 12 in all; the free board has
// 9 visible and 7 hidden, 16 in all. LayoutGrid and the hidden cells of FillList must agree with
// it.
int BoardWindow::ColFileNm() const { return kind_ == Free ? 16 : 12; }
// Table and KeyColumn must name the same table and column as NoticeBoard and FreeBoard in
// boardposts, since reads here and writes there use the same post number.
QString BoardWindow::Table() const { return kind_ == Free ? QStringLiteral("Board_Board1") : QStringLiteral("Board_Notice"); }
QString BoardWindow::KeyColumn() const { return kind_ == Free ? QStringLiteral("G_Key") : QStringLiteral("G_Id"); }
QString BoardWindow::Module() const { return kind_ == Free ? QStringLiteral("D0009") : QStringLiteral("D0008"); }
QString BoardWindow::Word() const { return kind_ == Free ? QStringLiteral("게시물") : QStringLiteral("공지사항"); }
QString BoardWindow::DeleteTitle() const { return kind_ == Free ? QStringLiteral("게시물 삭제") : QStringLiteral("공지 삭제"); }

void BoardWindow::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    LayoutGrid();
    CbSerch->addItems({QStringLiteral("제목 + 내용"), QStringLiteral("제목"), QStringLiteral("내용")});
    CbSerch->setCurrentIndex(0);
    // The order of these entries is what FillList switches on: 0 a week, 1 a month, 2 a year, 3
    // everything. The same holds for the search fields above, where 0 means subject or body.
    CbSerchDt->addItems({QStringLiteral(" 최근 1주"), QStringLiteral(" 최근 1달"), QStringLiteral(" 최근 1년"),
                         QStringLiteral(" 전체기간")});
    CbSerchDt->setCurrentIndex(2);
    PlBoard(0)->show();
    PlBoard(1)->hide();
  });
}

void BoardWindow::Form_FirstActivate() {
  // Decides later whether BtnFileSerch_Click offers a file dialog and whether SavePost uploads.
  ftpReady_ = storedfiles::StoreConfigured();
  Trap([this] {
    BusyGuard busy(this);
    if (!DBOpenConnectionWithRetry()) return;
    FillList();
    DBCloseAll();
  });
}

void BoardWindow::LayoutGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  const bool free = kind_ == Free;
  s->SetMaxCols(ColFileNm());
  s->SetMaxRows(0);
  struct Col {
    const char* title;
    double width;
    bool centred;
  };
  // Only the free board has the second narrow column, for the reply picture; it moves every later
  // column one to the right.
  QList<Col> cols = {{"번호", 8, true}, {"", 1.5, true}};
  if (free) cols << Col{"", 1.5, true};
  cols << Col{"제목", free ? 40.0 : 42.0, false} << Col{"영업점", 9, true} << Col{"작성자", 8, true}
       << Col{"작성일", 19, true} << Col{"조회수", free ? 6.5 : 7.0, true} << Col{"파일", 4, true};
  for (int c = 0; c < cols.size(); ++c) {
    s->SetText(c + 1, 0, QString::fromUtf8(cols[c].title));
    s->SetColWidth(c + 1, cols[c].width);
    if (cols[c].centred) SetColAlign(s, c + 1, 2);
  }
  // The remaining columns carry row data that FillList writes but the user does not see.
  for (int c = cols.size() + 1; c <= ColFileNm(); ++c) HideCol(s, c);
  s->SetRowHeadersShow(false);
}

void BoardWindow::BtnSerchList_Click() {
  if (gBusy != 0) return;
  Trap([this] { Search(); });
}

// Opens and closes its own connection, so it must not be called by a method that still needs the
// open one.
void BoardWindow::Search() {
  if (!CheckRightRead(Module())) return;
  BusyGuard busy(this);
  if (!DBOpenConnectionWithRetry()) return;
  FillList();
  DBCloseAll();
}

// Expects the caller to have opened the connection and to close it afterwards, because the rows
// are read through the shared gAdoRs. SavePost relies on this to refresh the list on the
// connection it already holds.
void BoardWindow::FillList() {
  if (!CheckRightRead(Module())) return;
  const bool free = kind_ == Free;
  QString sql = QStringLiteral("SELECT P.") + KeyColumn() + QStringLiteral(" AS PostNo, ");
  if (free) sql += QStringLiteral("P.G_Id, P.G_Step, P.G_Depth, ");
  // A NULL branch or writer is shown under a fixed name. WritePost stores such NULLs when gAgentCd
  // or gAdminCd is 0. The left joins keep these posts in the list.
  sql += QStringLiteral(
      "P.Subject, CASE WHEN P.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END AS AgentNm, "
      "CASE WHEN P.AdminCd IS NULL THEN 'Master' ELSE M.AdminNm END AS AdminNm, "
      "P.RegDt, P.ReadCnt, P.ServerFileNm, P.FileSize, P.FileNm FROM ") +
         Table() +
         QStringLiteral(" P LEFT JOIN Agent A ON A.AgentCd = P.AgentCd LEFT JOIN Admin M ON M.AdminCd = P.AdminCd");
  // Conditions and parameters grow side by side; each condition's values must be added in the
  // order of its marks.
  QStringList conds;
  QVariantList params;
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty()) {
    // Escaping makes a typed % or _ match itself and not act as a wildcard.
    const QString pattern = u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    const adodb::Dialect& d = DBDialect();
    if (CbSerch->currentIndex() == 1) {
      conds << d.Like(QStringLiteral("P.Subject"));
      params << pattern;
    } else if (CbSerch->currentIndex() == 2) {
      conds << d.Like(QStringLiteral("P.Contents"));
      params << pattern;
    } else {
      conds << u'(' + d.Like(QStringLiteral("P.Subject")) + QStringLiteral(" OR ") + d.Like(QStringLiteral("P.Contents")) +
                   u')';
      // The pattern goes in twice, once for the subject and once for the body.
      params << pattern << pattern;
    }
  }
  // Both bounds as days, the last included; the stored stamps start with the day.
  const QDate today = appclock::Today();
  // These wide bounds stay in force for the whole period, entry 3, so the date condition is built
  // the same way for each choice.
  QDate first(1900, 1, 1), last(2099, 12, 31);
  switch (CbSerchDt->currentIndex()) {
    case 0: first = today.addDays(-7), last = today; break;
    // Qt falls back to the last day of a shorter month, so one month before the 31st of May is the
    // 30th of April.
    case 1: first = today.addMonths(-1), last = today; break;
    case 2: first = today.addYears(-1), last = today; break;
    default: break;
  }
  rentperiod::AddDayRange(conds, params, QStringLiteral("P.RegDt"), first.toString(QStringLiteral("yyyyMMdd")),
                          last.toString(QStringLiteral("yyyyMMdd")));
  listwindow::AddOwnBranch(conds, params, QStringLiteral("P.AgentCd"));
  sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  // The newest thread comes first, and inside it the first post and then the replies by step, with
  // equal steps in order of number. If posts 60 and 61 both answer 57, and 62 answers 60, the
  // order is 57, 60, 61, 62.
  sql += free ? QStringLiteral(" ORDER BY P.G_Id DESC, P.G_Step, P.G_Key") : QStringLiteral(" ORDER BY P.G_Id DESC");
  fpSpread->SetReDraw(false);
  // Resets the grid to no rows before the query, so a failed one leaves an empty list and not the
  // previous result.
  LayoutGrid();
  fpSpread->SetReDraw(true);
  if (!DBOpenRecordset(sql, params)) return;

  const QList<QList<QPixmap>> pictures = BoardPictures();
  Spread* s = fpSpread;
  s->SetMaxRows(gAdoRs->RecordCount());
  // Shifts the columns after the subject on the free board: the branch is column 4 for notices and
  // 5 there.
  const int off = free ? 1 : 0;
  int row = 0;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
    ++row;
    if (row % 2 == 0) SetCellColor(s, -1, row, Spread::Rgb(249, 249, 249), Spread::Rgb(0, 0, 0));
    const QString age = AgeInHours(gAdoRs->Text("RegDt"));
    s->SetText(ColKey(), row, gAdoRs->Text("PostNo"));
    // Posts younger than 48 hours get the first picture. An unknown age is tested before the
    // conversion, which would turn it into 0 and make the post look new.
    SetCellPicture(s, 2, row, !age.isEmpty() && age.toLongLong() < 48 ? pictures[0][0] : pictures[1][0]);
    if (free && gAdoRs->Text("G_Depth") == QLatin1String("1")) SetCellPicture(s, 3, row, pictures[2][0]);
    s->SetText(ColSubject(), row, gAdoRs->Text("Subject"));
    s->SetText(4 + off, row, gAdoRs->Text("AgentNm"));
    s->SetText(5 + off, row, gAdoRs->Text("AdminNm"));
    s->SetText(6 + off, row, gAdoRs->Text("RegDt"));
    s->SetText(7 + off, row, gAdoRs->Text("ReadCnt"));
    if (!gAdoRs->Text("FileNm").trimmed().isEmpty()) SetCellPicture(s, 8 + off, row, ImgDown);
    // From here the order must fill exactly the columns that LayoutGrid hid: 9 to 12 for notices,
    // 10 to 16 on the free board.
    int hidden = 9 + off;
    if (free) {
      s->SetText(hidden++, row, gAdoRs->Text("G_Id"));
      s->SetText(hidden++, row, gAdoRs->Text("G_Step"));
      s->SetText(hidden++, row, gAdoRs->Text("G_Depth"));
    }
    s->SetText(hidden++, row, age);
    s->SetText(hidden++, row, gAdoRs->Text("ServerFileNm"));
    s->SetText(hidden++, row, gAdoRs->Text("FileSize"));
    s->SetText(hidden, row, gAdoRs->Text("FileNm"));
  }
}

// Opening a post asks for the update right, as the post view is also the edit form. A click on the
// header gives a row below 1 and is ignored.
void BoardWindow::fpSpread_DblClick(int, int row) {
  if (gBusy != 0) return;
  Trap([&] {
    if (!CheckRightUpdate(Module())) return;
    if (fpSpread->MaxRows() == 0 || row < 1) return;
    const QString key = GetCellText(fpSpread, ColKey(), row).trimmed();
    if (key.isEmpty()) return;
    // Set before loading, so that a save from this view updates the post and does not insert a
    // second one.
    pboolAdd = false;
    ShowPostView(true);
    LoadPost(key.toInt());
  });
}

// Without reading, for a new post or a reply, the counters and the buttons from index 2 up are
// hidden, leaving only save and back to list.
void BoardWindow::ShowPostView(bool reading) {
  PlBoard(0)->hide();
  PlBoard(1)->show();
  for (QWidget* w : {static_cast<QWidget*>(lblReadCnt), static_cast<QWidget*>(lblDownCnt),
                     static_cast<QWidget*>(LblIpAddress), static_cast<QWidget*>(LblEditDt)})
    w->setVisible(reading);
  for (int i : BtnFunc.Indexes())
    if (i >= 2) BtnFunc(i)->setVisible(reading);
}

// Each of these two loads a post only on its own kind of board and does nothing on the other.
// Neither switches panels nor changes pboolAdd.
void BoardWindow::Sp_GetNotice(qint32 key) {
  if (kind_ == Notice) LoadPost(key);
}
void BoardWindow::Sp_GetBoard(qint32 key) {
  if (kind_ == Free) LoadPost(key);
}

// Fills the post fields from the row and then counts the reading. It returns at once while gBusy
// is raised, so a caller must not hold a BusyGuard of its own.
void BoardWindow::LoadPost(qint32 key) {
  if (gBusy != 0) return;
  Trap([&] {
    BusyGuard busy(this);
    if (!DBOpenConnectionWithRetry()) return;
    QString sql = QStringLiteral("SELECT P.") + KeyColumn() + QStringLiteral(" AS PostNo, ");
    if (kind_ == Free) sql += QStringLiteral("P.G_Id, P.G_Step, ");
    sql += QStringLiteral(
               "P.AdminCd, CASE WHEN P.AdminCd IS NULL THEN '본사' ELSE M.AdminNm END AS AdminNm, P.Subject, P.Email, "
               "P.Contents, P.ReadCnt, P.DownCnt, P.FileNm, P.FileSize, P.IP_Addr, P.ServerFileNm, P.RegDt, P.EditDt "
               "FROM ") +
           Table() + QStringLiteral(" P LEFT JOIN Admin M ON M.AdminCd = P.AdminCd WHERE P.") + KeyColumn() +
           QStringLiteral(" = ?");
    if (!DBOpenRecordset(sql, {key})) return DBCloseAll();
    // The post may have been deleted since the list was filled; the fields are then left untouched
    // and nothing is counted.
    if (gAdoRs->Eof()) {
      DBCloseAll();
      DBErrorMessage(50000, kNoRowChangedMessage);
      return;
    }
    auto text = [](const char* name) { return gAdoRs->Text(name).trimmed(); };
    record.key = text("PostNo");
    txtUpdate(0)->setProperty("Tag", text("AdminCd"));
    txtUpdate(0)->setText(text("AdminNm"));
    txtUpdate(1)->setText(text("RegDt"));
    txtUpdate(2)->setText(text("Email"));
    txtUpdate(3)->setText(text("Subject"));
    // The box works with LF alone; BoardBodyText restores the CR when the post is saved.
    txtBody->setPlainText(gAdoRs->Text("Contents").trimmed().remove(u'\r'));
    txtUpdate(5)->setProperty("Tag", text("FileSize"));
    txtUpdate(5)->setText(text("FileNm"));
    // The field itself may later show a newly chosen path. This copy of the stored name lets
    // SavePost notice the difference.
    PLWrite(5)->setProperty("Tag", text("FileNm"));
    gServerFileNm = text("ServerFileNm");
    // The saved row's file. It stays put while an upload changes gServerFileNm, so SavePost can go
    // back to it or have the replaced file removed.
    storedServerFileNm_ = gServerFileNm;
    ShowAttachmentStyle(!text("FileNm").isEmpty() && !text("FileSize").isEmpty());
    if (kind_ == Free) {
      // Kept for Reply, which joins the new post to this thread.
      gThreadId = gAdoRs->Value("G_Id").toInt();
      gThreadStep = gAdoRs->Value("G_Step").toInt();
    }
    const QString reads = text("ReadCnt"), downs = text("DownCnt");
    // A count of 0 leaves the label empty.
    lblReadCnt->setText(reads != QLatin1String("0") ? QStringLiteral("조회수 : ") + reads : QString());
    lblDownCnt->setText(downs != QLatin1String("0") ? QStringLiteral("다운수 : ") + downs : QString());
    LblIpAddress->setText(text("IP_Addr"));
    LblEditDt->setText(gAdoRs->Value("EditDt").isNull() ? QString() : QStringLiteral("수정일 ") + text("EditDt"));
    // Runs after the labels are set, so the count on screen does not include this reading.
    DBExecute(QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET ReadCnt = ReadCnt + 1 WHERE ") + KeyColumn() +
                  QStringLiteral(" = ?"),
              {key});
    DBCloseAll();
  });
}

// Shows the file name underlined in blue when there is an attachment to open, and in the window's
// normal text colour otherwise.
void BoardWindow::ShowAttachmentStyle(bool link) {
  QFont f = txtUpdate(5)->font();
  f.setUnderline(link);
  txtUpdate(5)->setFont(f);
  QPalette pal = txtUpdate(5)->palette();
  pal.setColor(QPalette::Text, link ? QColor(0, 0, 255) : palette().color(QPalette::Text));
  txtUpdate(5)->setPalette(pal);
}

void BoardWindow::ClearFields() {
  for (int i : txtUpdate.Indexes()) {
    txtUpdate(i)->clear();
    txtUpdate(i)->setProperty("Tag", QString());
  }
  txtBody->clear();
  txtBody->setProperty("Tag", QString());
}

void BoardWindow::BtnSendListFun_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) NewPost();
    else if (index == 1) DeletePost();
  });
}

// Also called by eventFilter with index 0, so Enter in the attachment field saves the post.
void BoardWindow::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    switch (index) {
      case 0: SavePost(); break;
      case 1: BackToList(); break;
      case 2: NewPost(); break;
      case 3: DeletePost(); break;
      case 4:
        if (kind_ == Free) Reply();
        break;
      default: break;
    }
  });
}

// Empties everything that ties the view to a stored post: number, file names and thread. With the
// thread at 0 and 0, Insert starts a new one.
void BoardWindow::NewPost() {
  pboolAdd = true;
  {
    BusyGuard quiet;  // the limits leave the program's own writes alone
    ClearFields();
  }
  ShowAttachmentStyle(false);
  gServerFileNm.clear();
  storedServerFileNm_.clear();
  record.key.clear();
  PLWrite(5)->setProperty("Tag", QString());
  gThreadId = 0;
  gThreadStep = 0;
  ShowPostView(false);
  txtUpdate(0)->setText(gAdminNm);
  txtUpdate(0)->setProperty("Tag", QString::number(gAdminCd));
  txtUpdate(1)->setText(QStringLiteral("자동 등록"));
  txtUpdate(3)->setFocus();
}

// Turns the post on screen into a draft that quotes it. Unlike NewPost it leaves gThreadId and
// gThreadStep as LoadPost set them, and these make the insert a reply.
void BoardWindow::Reply() {
  // Taken before the fields are rewritten below.
  const QString subject = txtUpdate(3)->text();
  const QString body = txtBody->toPlainText();
  {
    BusyGuard quiet;
    for (int i : {0, 1, 2, 5}) {
      txtUpdate(i)->clear();
      txtUpdate(i)->setProperty("Tag", QString());
    }
  }
  ShowAttachmentStyle(false);
  gServerFileNm.clear();
  storedServerFileNm_.clear();
  PLWrite(5)->setProperty("Tag", QString());
  pboolAdd = true;
  ShowPostView(false);
  txtUpdate(0)->setText(gAdminNm);
  txtUpdate(0)->setProperty("Tag", QString::number(gAdminCd));
  txtUpdate(1)->setText(QStringLiteral("자동 등록"));
  // The prefix and the quote may pass the limits: they are cut there.
  txtUpdate(3)->setText(QStringLiteral("RE: ") + subject);
  LimitBytes(txtUpdate(3), kBoardSubjectBytes);
  txtBody->setPlainText(QStringLiteral("------- 원본 내용 ---------\n\n") + body +
                        QStringLiteral("\n\n------- 답글 내용 ---------\n"));
  LimitBytes(txtBody, kBoardBodyBytes);
  txtBody->moveCursor(QTextCursor::End);
  txtBody->setFocus();
}

void BoardWindow::BackToList() {
  {
    BusyGuard quiet;
    ClearFields();
  }
  PlBoard(0)->show();
  PlBoard(1)->hide();
  // A thread left over from the post just read must not turn a later new post into a reply.
  gThreadId = 0;
  gThreadStep = 0;
}

void BoardWindow::BtnFileSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    if (!ftpReady_) {
      MsgBox(QStringLiteral("파일서버 : 첨부파일을 사용하실 경우 FTP서버를 [환경설정]-[파일서버 설정]에 관련 계정을 입력하신후 "
                            "사용하시길 바랍니다.") +
                 kCrlf + kCrlf + QStringLiteral("설정 방법은 고객지원센터로 문의하여 주십시오."),
             vbCritical, QStringLiteral("첨부파일"));
      return;
    }
    const QString path = forms::ChooseOpenFile(this, QStringLiteral("첨부파일 선택"), QStringLiteral("모든파일 (*.*)"));
    // A cancelled dialog or a missing file leaves the current attachment as it was.
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) return;
    txtUpdate(5)->setText(path);
    // The size in bytes travels in the Tag and is what WritePost stores.
    txtUpdate(5)->setProperty("Tag", QString::number(QFileInfo(path).size()));
  });
}

// False when the chosen file was not stored: the transfer dialog has said why.
bool BoardWindow::Upload() {
  const QString path = txtUpdate(5)->text().trimmed();
  // Emptied first, since the result comes back only through the callback set up in
  // RegisterBoardTransfers. A name that is filled after the dialog closes means the file was
  // stored.
  gServerFileNm.clear();
  auto& dlg = forms::Get<dlgFTPFileTrans>();
  dlg.pAction = 0;
  dlg.pControl = 5;
  dlg.pFrm = kind_ == Free ? QStringLiteral("frmBoardFree") : QString();
  // A new post has no stored file of its own; a changed one passes the name its row holds.
  dlg.pOwnFile = pboolAdd ? QString() : storedServerFileNm_;
  dlg.LblFileNm->setText(path);
  dlg.LblFileNm->setProperty("Tag", appclock::Now().toString(kind_ == Free ? QStringLiteral("yyyyMMdd")
                                                                           : QStringLiteral("yyyyMMdd_HHmm")));
  // Whole kilobytes, rounded down: 1535 bytes show as 1KB.
  dlg.LblFileSize->setText(FormatAmount(QString::number(QFileInfo(path).size() / 1024), QStringLiteral("#,###,###")) +
                           QStringLiteral("KB"));
  dlg.ShowModal();
  return !gServerFileNm.isEmpty();
}

// Works in a fixed order: checks, upload, database write, list refresh, removal of the replaced
// file. The file is stored first because the row must name it, and the old one goes last because
// until then the row still names it.
void BoardWindow::SavePost() {
  if (!CheckRequired(txtUpdate(3), QStringLiteral("제목"))) return;
  if (!CheckRequired(txtBody, QStringLiteral("내용"))) return;
  if (pboolAdd ? !CheckRightInsert(Module()) : !CheckRightUpdate(Module())) return;
  const QString attachment = txtUpdate(5)->text().trimmed();
  QString uploaded;  // the file this save put into the store
  if (ftpReady_ && !attachment.isEmpty()) {
    // For a new post a file counts as chosen when the path exists on this machine. For a stored
    // post the field shows the bare stored name until another file is picked, so a difference from
    // the Tag means a new choice.
    const bool chosen = pboolAdd ? QFileInfo::exists(attachment) : attachment != PLWrite(5)->property("Tag").toString();
    // A file that did not reach the store is not saved with the post: the
    // post stays on screen with the file, for the user to try again.
    if (chosen && QFileInfo::exists(attachment)) {
      if (!Upload()) return;
      uploaded = gServerFileNm;
    }
    // A stored post would otherwise name a file that never reached the store.
    if (!pboolAdd && chosen && !QFileInfo::exists(attachment)) {
      MsgBox(QStringLiteral("첨부파일 : 선택하신 파일을 찾을 수 없습니다. 파일을 다시 선택하여 주십시오."), vbCritical,
             QStringLiteral("첨부파일"));
      return;
    }
    // A new post whose file has disappeared is saved without an attachment. Name and size are
    // emptied together so the row holds neither.
    if (pboolAdd && !QFileInfo::exists(attachment)) {
      BusyGuard quiet;
      txtUpdate(5)->clear();
      txtUpdate(5)->setProperty("Tag", QString());
    }
  }
  // Starts as a failure, so a connection that cannot be opened takes the same way out as a failed
  // write.
  boardposts::Saved saved = boardposts::Saved::Failed;
  if (DBOpenConnectionWithRetry()) {
    BusyGuard busy(this);
    saved = WritePost();
  }
  if (saved != boardposts::Saved::Done) {
    DBCloseAll();
    // The upload leaves the store at once; the post stays on screen.
    storedfiles::AfterFailedWrite(uploaded, storedServerFileNm_);
    // The upload is given up, so the attached file is again the one the row names. On a new post
    // both are empty.
    if (!uploaded.isEmpty()) gServerFileNm = storedServerFileNm_;
    // Only this outcome needs a message here; boardposts reports failures itself.
    if (saved == boardposts::Saved::ThreadGone)
      MsgBox(QStringLiteral("답글등록 : 답글을 달 원본 게시물이 삭제되어 답글을 등록할 수 없습니다. 목록을 다시 확인하여 "
                            "주십시오."),
             vbCritical, QStringLiteral("답글 등록"));
    return;
  }
  const QString act = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
  MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(3)->text() + QStringLiteral("에 대한 ") + Word() + QStringLiteral("을 ") +
             act + QStringLiteral(" 하였습니다."),
         vbInformation, (kind_ == Free ? QStringLiteral("게시물 ") : QStringLiteral("공지사항 ")) + act + QStringLiteral("완료"));
  PlBoard(0)->show();
  PlBoard(1)->hide();
  {
    // The list is refreshed on the connection opened for the write, which is closed just below.
    BusyGuard busy(this);
    FillList();
  }
  DBCloseAll();
  // The file the post named before leaves once the change is in.
  if (!pboolAdd) storedfiles::AfterCommit(storedServerFileNm_, gServerFileNm);
  // The row now names this file, so a further save compares with it.
  storedServerFileNm_ = gServerFileNm;
}

// Gathers the fields into PostValues and picks Update or Insert by pboolAdd. The caller must have
// opened the connection and finished the upload, since gServerFileNm is stored as it stands.
boardposts::Saved BoardWindow::WritePost() {
  const QString ip = GetLocalIPAddress().trimmed();
  const QString attachment = txtUpdate(5)->text().trimmed();
  // Without a file store a stored post keeps its attachment as it was.
  const QString fileNm = attachment.isEmpty() ? QString() : FileNameOfPath(attachment);
  boardposts::PostValues v;
  // Code 0 is stored as NULL, which the queries of this window show under a fixed name. On a
  // change boardposts ignores agentCd and records adminCd as the editor.
  v.agentCd = gAgentCd == 0 ? QVariant() : QVariant(gAgentCd);
  v.adminCd = gAdminCd == 0 ? QVariant() : QVariant(gAdminCd);
  v.email = TextOrNull(txtUpdate(2)->text());
  v.subject = txtUpdate(3)->text().trimmed();
  v.contents = BoardBodyText(txtBody);
  v.fileNm = TextOrNull(fileNm);
  v.fileSize = TextOrNull(txtUpdate(5)->property("Tag").toString());
  v.ipAddr = TextOrNull(ip);
  v.serverFileNm = TextOrNull(gServerFileNm);
  const boardposts::Board& board = kind_ == Free ? boardposts::FreeBoard() : boardposts::NoticeBoard();
  if (!pboolAdd)
    return boardposts::Update(board, record.key.toInt(), v) ? boardposts::Saved::Done
                                                                                     : boardposts::Saved::Failed;
  // Notices pass 0 and 0, as their board has no thread columns.
  return boardposts::Insert(board, v, kind_ == Free ? gThreadId : 0, kind_ == Free ? gThreadStep : 0);
}

// Opens the stored file in the browser and counts the download. A file just chosen for a new post
// has no stored name yet, so a click on it does nothing.
void BoardWindow::txtAttachment_Click() {
  if (gBusy != 0) return;
  if (gServerFileNm.trimmed().isEmpty() || txtUpdate(5)->text().trimmed().isEmpty()) return;
  Trap([this] {
    const QString address = storedfiles::WebAddress(GetFtpHost(), gServerFileNm);
    if (!address.isEmpty()) OpenWebPage(address);
    if (!DBOpenConnectionWithRetry()) return;
    DBExecute(QStringLiteral("UPDATE ") + Table() + QStringLiteral(" SET DownCnt = DownCnt + 1 WHERE ") + KeyColumn() +
                  QStringLiteral(" = ?"),
              {record.key.toInt()});
    DBCloseAll();
  });
}

// Deletes one post, or a whole thread when Delete finds that it is the first post. It returns to
// the list even when the user answers no.
void BoardWindow::DeletePost() {
  if (!CheckRightDelete(Module())) return;
  // In the reading view the post on screen is deleted, wherever it was
  // opened from; in the list, the current row's.
  QString key, subject;
  // The record counts only in the reading view. A draft reply still carries the number of the post
  // it answers in record.key, which is why pboolAdd is checked too.
  if (!PlBoard(1)->isHidden() && !pboolAdd) {
    key = record.key.trimmed();
    subject = txtUpdate(3)->text();
  } else {
    if (fpSpread->MaxRows() == 0) return;
    const int row = fpSpread->ActiveRow();
    key = GetCellText(fpSpread, ColKey(), row).trimmed();
    subject = GetCellText(fpSpread, ColSubject(), row);
  }
  const QString notice = kind_ == Free ? QStringLiteral("게시물삭제") : QStringLiteral("공지삭제");
  if (key.isEmpty()) {
    MsgBox(notice + QStringLiteral(" : 삭제하실 대상을 선택하여 주십시오."), vbCritical, DeleteTitle());
    return;
  }
  QString question = QStringLiteral("삭제확인 : ") + subject + QStringLiteral("에 대한 ") + Word() + QStringLiteral("을 삭제하시겠습니까.?");
  if (kind_ == Free) question += kCrlf + kCrlf + QStringLiteral("답글이 존재하는 게시물 삭제시 답글까지 전부 삭제가 됩니다.!!!");
  // The connection is opened only after a yes, so none is held while the question waits for an
  // answer.
  if (MsgBox(question, vbYesNo + vbQuestion, DeleteTitle()) == vbYes && DBOpenConnectionWithRetry()) {
    QStringList files;  // of every row deleted
    bool deleted;
    {
      // The guard covers just the delete and is released before the message box and the final
      // Search.
      BusyGuard busy(this);
      deleted = boardposts::Delete(kind_ == Free ? boardposts::FreeBoard() : boardposts::NoticeBoard(), key.toInt(), files);
    }
    if (deleted) {
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 ") + Word() + QStringLiteral("이 삭제 되었습니다."), vbInformation,
             QStringLiteral("삭제완료"));
      // A file leaves the store when no row names it; a failure there keeps the delete.
      for (const QString& file : files) storedfiles::RemoveUnlessNamed(file);
    }
    DBCloseAll();
  }
  PlBoard(0)->show();
  PlBoard(1)->hide();
  // Search opens a connection of its own, hence the DBCloseAll above. It also drops the deleted
  // rows from the grid.
  Search();
}

// Handles Enter, the focus colour and clicks on the attachment for the fields that installed this
// filter. Returning true ends the key press here; the rest goes on to the base class.
bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && event->type() == QEvent::KeyPress) {
    int key = KeyAsciiOf(static_cast<QKeyEvent*>(event));
    if (key != kKeyEnter) return Form::eventFilter(watched, event);
    if (watched == TxtSerch) {
      BtnSerchList_Click();
      return true;
    }
    const QVariant idx = w->property("FieldIndex");
    if (!idx.isValid()) return Form::eventFilter(watched, event);
    const int i = idx.toInt();
    if (i == 4) {
      // In the body Enter makes a new line and does not move on.
      EnterNewLine(key, txtBody);
    } else if (i == 5) {
      BtnFunc_Click(0);
    } else {
      // Enter walks from field to field; from the subject, 3, the next index is 4, which is the
      // body box and not part of txtUpdate.
      QWidget* next = i + 1 == 4 ? static_cast<QWidget*>(txtBody) : static_cast<QWidget*>(txtUpdate(i + 1));
      next->setFocus();
      if (i + 1 == 4) SelectAllText(txtBody);
      else SelectAllText(txtUpdate(i + 1));
    }
    return true;
  }
  if (w && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const QVariant idx = w->property("FieldIndex");
    // The body is left out because txtUpdate has no field 4 to colour.
    if (idx.isValid() && idx.toInt() != 4) {
      const int i = idx.toInt();
      // The present colour serves as the state: only a white field is tinted on entry, and only a
      // tinted one turns white again on leaving.
      const bool white = txtUpdate(i)->palette().color(QPalette::Base) == kBoardWhite;
      if (event->type() == QEvent::FocusIn && white) BoardTint(txtUpdate(i), PLWrite(i), kFocusTint);
      else if (event->type() == QEvent::FocusOut && !white) BoardTint(txtUpdate(i), PLWrite(i), kBoardWhite);
    }
  }
  if (watched == txtUpdate(5) && event->type() == QEvent::MouseButtonPress) txtAttachment_Click();
  return Form::eventFilter(watched, event);
}
