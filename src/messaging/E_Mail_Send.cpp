/*
 * Drives the window that composes a mail from a stored template and hands it to the mail program,
 * either for a list of recipients or for one recipient with attachments. Choosing a category fills
 * the subject combo, and choosing a subject fills the preview, whose text is also the body that
 * gets sent. In single mode, Send empties a local folder, fetches the marked rows over FTP and
 * passes on the paths that arrived. Events are still processed during a download, so most handlers
 * return early while gBusy is set, and closing is refused while sending_ is set.
 */
#include "messaging/E_Mail_Send.h"

#include "settings/KXceedFtp.h"
#include "bulletin/dlgFTPFileTrans.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "messaging/E_Mail_Group.h"
#include "messaging/ModMakeEMail.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/ftp/FtpClient.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

FORM_FACTORY(E_Mail_Send);

using namespace vb;

namespace {

const QString kComposeNoTemplateItem = QStringLiteral("등록된 양식없음");
const QString kComposeDownloadFailTitle = QStringLiteral("파일 다운로드 실패!!!");

// A missing remote file, and a row whose name gives no file of the folder.
void ShowComposeDownloadFailure() {
  MsgBox(QStringLiteral("파일을 다운로드 실패!!! : FTP서버에 파일이 없거나 잘못된 경로입니다. "), vbCritical,
         kComposeDownloadFailTitle);
}

QFrame* ComposePanel(QWidget* owner, const char* name) {
  auto* panel = new QFrame(owner);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

}  // namespace

E_Mail_Send::E_Mail_Send() : Form(QStringLiteral("E_Mail_Send")), XceedFtp(std::make_unique<ftp::FtpClient>()) {
  SetCaption(QStringLiteral("이메일 발송하기"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  EnterToNext = false;
  // PrepareFolder deletes through this callable and does not look at its result; a file that could
  // not be removed is dealt with later, when a row needs the same name.
  RemoveFile = [](const QString& path) { return QFile::remove(path); };
  // The two tick pictures also hold the state: a file row counts as marked when its first cell
  // shows picture 1, and IsMarked compares against these same pixmaps.
  imgCheck[0] = TickBoxPicture(false, QColor(220, 0, 0));
  imgCheck[1] = TickBoxPicture(true, QColor(220, 0, 0));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(1, 1, 1, 8);

  // The title strip, by which the borderless window is dragged.
  Picture1 = new QFrame(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  Picture1->setFixedHeight(30);
  LblTitle.Set(0, new QLabel(QStringLiteral("이메일 발송하기"), Picture1));
  LblTitle(0)->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("✕"), Picture1));
  BtnTopFunc(1)->setFixedSize(24, 22);
  BtnTopFunc(1)->setToolTip(QStringLiteral("닫기"));
  auto* band = new QHBoxLayout(Picture1);
  band->setContentsMargins(8, 2, 4, 2);
  band->addWidget(LblTitle(0));
  band->addStretch();
  band->addWidget(BtnTopFunc(1));
  root->addWidget(Picture1);

  auto* inner = new QVBoxLayout;
  inner->setContentsMargins(10, 4, 10, 0);
  root->addLayout(inner, 1);
  LblTitle.Set(1, new QLabel(QStringLiteral("이메일 발송하기 - (메일 프로그램 연동)"), this));
  LblTitle(1)->setStyleSheet(QStringLiteral("font-weight: bold;"));
  LblTitle.Set(2, new QLabel(QStringLiteral("(이메일 발송하기 사용전에 반드시 메일 프로그램에 계정을 설정     하셔야 사용이 "
                                            "가능합니다.)"),
                             this));
  LblTitle(2)->setWordWrap(true);
  LblTitle.Set(3, new QLabel(QStringLiteral("반드시 메일 프로그램에 계정을 설정"), this));
  LblTitle(3)->setStyleSheet(QStringLiteral("color: rgb(220, 0, 0);"));
  inner->addWidget(LblTitle(1));
  inner->addWidget(LblTitle(2));
  inner->addWidget(LblTitle(3));
  DragWindowBy({Picture1, LblTitle(0), this});

  // List mode.
  PlMuti = ComposePanel(this, "PlMuti");
  Label1.Set(0, new QLabel(QStringLiteral("이메일 발송대상자"), PlMuti));
  fpSpread = new Spread(PlMuti);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  auto* multi = new QVBoxLayout(PlMuti);
  multi->setContentsMargins(0, 0, 0, 0);
  multi->addWidget(Label1(0));
  multi->addWidget(fpSpread, 1);

  // Single mode, in the same place.
  PLSingle = ComposePanel(this, "PLSingle");
  Label1.Set(2, new QLabel(QStringLiteral("받는사람"), PLSingle));
  // Index 0 is the first box, index 1 the address that Send passes on as the recipient in single
  // mode.
  for (int i : {0, 1}) {
    txtUpdate.Set(i, new QLineEdit);
    txtUpdate(i)->setObjectName(forms::ControlName("txtUpdate", i));
    PLtxtBack.Set(i, FieldPanel(txtUpdate(i), PLSingle));
    PLtxtBack(i)->setObjectName(forms::ControlName("PLtxtBack", i));
    InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  }
  txtUpdate(0)->setMaxLength(50);
  // Two limits apply together: setMaxLength counts characters, while this one counts bytes, and
  // Korean text reaches 50 bytes well before 50 characters.
  InstallByteLimit(txtUpdate(0), 50);
  SetInputMode(txtUpdate(0), InputMode::Korean);
  txtUpdate(1)->setMaxLength(150);
  InstallByteLimit(txtUpdate(1), 150);
  SetInputMode(txtUpdate(1), InputMode::Latin);
  fpSpreadFile = new Spread(PLSingle);
  fpSpreadFile->setObjectName(QStringLiteral("fpSpreadFile"));
  auto* single = new QVBoxLayout(PLSingle);
  single->setContentsMargins(0, 0, 0, 0);
  single->addWidget(Label1(2));
  auto* who = new QHBoxLayout;
  who->addWidget(PLtxtBack(0), 2);
  who->addWidget(PLtxtBack(1), 3);
  single->addLayout(who);
  single->addWidget(fpSpreadFile, 1);
  // List mode is the state the window starts in. Send tells the modes apart by whether PlMuti is
  // hidden, so whoever switches to single mode must hide that panel as well as show this one.
  PLSingle->hide();

  // The template area.
  Label1.Set(1, new QLabel(QStringLiteral("메일양식 선택"), this));
  Label1(1)->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Label2.Set(0, new QLabel(QStringLiteral("1. 양식분류 선택"), this));
  CbGroup = new QComboBox(this);
  CbGroup->setObjectName(QStringLiteral("CbGroup"));
  Label2.Set(1, new QLabel(QStringLiteral("2. 메일제목 선택"), this));
  CbSubJect = new QComboBox(this);
  CbSubJect->setObjectName(QStringLiteral("CbSubJect"));
  Label2.Set(2, new QLabel(QStringLiteral("3. 본문내용 미리보기"), this));
  lblBody = new QLabel(this);
  lblBody->setObjectName(QStringLiteral("lblBody"));
  lblBody->setTextFormat(Qt::PlainText);  // a template's text, never markup
  lblBody->setWordWrap(true);
  lblBody->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblBody->setStyleSheet(QStringLiteral("background: white; padding: 3px;"));
  auto* preview = new QScrollArea(this);
  preview->setWidgetResizable(true);
  preview->setWidget(lblBody);
  preview->setMinimumHeight(160);
  BtnAdd = new QPushButton(QStringLiteral("양식편집"), this);
  BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
  auto* templates = new QVBoxLayout;
  templates->addLayout(griddialog::Line({Label1(1), BtnAdd}, Label1(1)));
  templates->addWidget(Label2(0));
  templates->addWidget(CbGroup);
  templates->addWidget(Label2(1));
  templates->addWidget(CbSubJect);
  templates->addWidget(Label2(2));
  templates->addWidget(preview, 1);

  auto* body = new QHBoxLayout;
  auto* recipients = new QVBoxLayout;
  // Both panels share one column; a hidden widget takes no room in a layout, so the visible one
  // fills the whole area.
  recipients->addWidget(PlMuti, 1);
  recipients->addWidget(PLSingle, 1);
  body->addLayout(recipients, 3);
  body->addLayout(templates, 2);
  inner->addLayout(body, 1);

  BtnFunc.Set(0, new QPushButton(QStringLiteral("발송(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  inner->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(0), BtnFunc(1)}));

  // The download panel, laid over the window while a file arrives.
  PlFileDownLoad = ComposePanel(this, "PlFileDownLoad");
  PlFileDownLoad->setFrameShape(QFrame::Box);
  PlFileDownLoad->setAutoFillBackground(true);
  Label3 = new QLabel(QStringLiteral("FTP에서 첨부파일 다운로드"), PlFileDownLoad);
  Label3->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lblStatusNm = new QLabel(QStringLiteral("파일 전송중..."), PlFileDownLoad);
  // The label shows file names taken from grid rows, which must appear literally even if they
  // contain something that looks like markup.
  lblStatusNm->setTextFormat(Qt::PlainText);
  LblStatus = new QLabel(PlFileDownLoad);
  PB = new QProgressBar(PlFileDownLoad);
  PB->setTextVisible(false);
  auto* down = new QVBoxLayout(PlFileDownLoad);
  down->addWidget(Label3);
  down->addWidget(lblStatusNm);
  down->addWidget(LblStatus);
  down->addWidget(PB);
  PlFileDownLoad->hide();

  connect(BtnFunc(0), &QPushButton::clicked, this, [this] { BtnFunc_Click(0); });
  connect(BtnFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAdd_Click(); });
  // This fires on changes made by code as well as by the user, which is why the loading methods
  // block the combo's signals while they refill it.
  connect(CbGroup, &QComboBox::currentIndexChanged, this, [this] { CbGroup_Click(); });
  connect(CbSubJect, &QComboBox::currentIndexChanged, this, [this] { CbSubJect_Click(); });
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpread_ButtonClicked(c, r); });
  connect(fpSpreadFile, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpreadFile_ButtonClicked(c, r); });
  connect(fpSpreadFile, &Spread::Click, this, [this](int c, int r) { fpSpreadFile_Click(c, r); });
  connect(txtUpdate(1), &QLineEdit::returnPressed, this, [this] { fpSpreadFile->setFocus(); });

  // The component reports on this thread while a file arrives.
  // The folder changes around a file report nothing moved: the figures of
  // the file stay.
  XceedFtp->OnProgress = [this](qint64 size, qint64 done, int percent) {
    if (size > 0 || done > 0) {
      LblStatus->setText(dlgFTPFileTrans::ProgressText(done, size));
      PB->setValue(percent);
    }
    // Keeps the window painting while the transfer holds this thread. It also lets clicks and keys
    // through in the middle of a download, so the handlers depend on gBusy and sending_ to avoid a
    // second send or a close.
    QCoreApplication::processEvents();
  };
  resize(760, 520);
}

E_Mail_Send::~E_Mail_Send() = default;

QString E_Mail_Send::AttachmentFolder() { return AppPath() + QStringLiteral("/TempMailAtteFile"); }

// Cuts after the last separator of either kind. For "docs/2024\a.pdf" the slash is at 4 and the
// backslash at 9, so the name starts at 10 and is "a.pdf". Without a separator both searches give
// -1 and the whole name is kept. A blank last part, "." or ".." returns an empty string, which
// DownloadMarked reports as a failed file.
QString E_Mail_Send::LocalFileName(const QString& rowName) {
  const int cut = qMax(rowName.lastIndexOf(u'/'), rowName.lastIndexOf(u'\\'));
  const QString last = rowName.mid(cut + 1);
  if (last.trimmed().isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) return {};
  return last;
}

// Numbers a name until it is free among those in taken; the disk is not consulted. With "a.pdf"
// taken the result is "a (2).pdf", and with that taken too, "a (3).pdf".
QString E_Mail_Send::UniqueFileName(const QString& name, const QSet<QString>& taken) {
  if (!taken.contains(name)) return name;
  const int dot = name.lastIndexOf(u'.');
  // The number goes before the last dot, so "a.tar.gz" becomes "a.tar (2).gz". A dot at position 0
  // does not start an extension: ".cfg" becomes ".cfg (2)".
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString ext = dot > 0 ? name.mid(dot) : QString();
  for (int n = 2;; ++n) {
    const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')' + ext;
    if (!taken.contains(candidate)) return candidate;
  }
}

// Sets up both grids before any rows are used. The other methods address columns by number, so a
// change of order here must be followed in the click handlers, Send and DownloadMarked.
void E_Mail_Send::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    Spread* s = fpSpread;
    griddialog::InitPickerGrid(s, 5);
    s->SetRowHeight(0, 16);
    griddialog::SetColumns(s, {{"번호", 3}, {"성명", 10}, {"이메일", 28.2}, {"삭제", 4}});
    SetColAlign(s, 1, 2);
    HideCol(s, 1);
    SetCellColor(s, 2, -1, Spread::Rgb(253, 241, 227), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(250, 250, 250), 0);
    griddialog::ButtonColumn(s, 4, QStringLiteral("삭제"));
    s->SetGrayAreaBackColor(Spread::Rgb(255, 255, 255));
    s->SetReDraw(true);

    Spread* f = fpSpreadFile;
    griddialog::InitPickerGrid(f, 6);
    f->SetRowHeight(0, 16);
    griddialog::SetColumns(f, {{"첨부", 4}, {"구분", 5}, {"파일명", 30.2}, {"삭제", 4}});
    SetColAlign(f, 1, 2);
    SetColAlign(f, 2, 2);
    SetCellPicture2(f, 1, -1, imgCheck[0]);
    SetCellColor(f, 2, -1, Spread::Rgb(253, 241, 227), 0);
    SetCellColor(f, 3, -1, Spread::Rgb(250, 250, 250), 0);
    griddialog::ButtonColumn(f, 4, QStringLiteral("삭제"));
    // Hidden working columns: 5 holds the remote path of the file, 6 receives "1" once the file
    // has arrived in the current send.
    HideCol(f, 5);
    HideCol(f, 6);
    f->SetGrayAreaBackColor(Spread::Rgb(255, 255, 255));
    f->SetReDraw(true);
  });
  // While the count is zero the combo handlers do nothing, so changes made before Form_Activate do
  // not start queries.
  activateCount_ = 0;
}

// No row is asked to stay chosen: LoadTemplates treats a template key of 0 as none, and a category
// key that is not found falls back to the first category.
void E_Mail_Send::Form_FirstActivate() { LoadTemplates(0, 0); }

// The categories and the templates of the chosen one; the category and the
// template of the given keys stay chosen while they exist.
void E_Mail_Send::LoadTemplates(qint64 keepGroup, qint64 keepTemplate) {
  BusyGuard busy(this);
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    {
      // Clearing and filling the combo changes its index, which would otherwise run CbGroup_Click.
      // The block ends with this scope, before the subjects are loaded.
      const QSignalBlocker quiet(CbGroup);
      CbGroup->clear();
      adodb::Recordset rs;
      if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GroupCd,GroupNm FROM MailGroupMst ORDER BY GroupCd")))
        for (; !rs.Eof(); rs.MoveNext())
          CbGroup->addItem(rs.Text(QStringLiteral("GroupNm")), rs.Int(QStringLiteral("GroupCd")));
      // findData gives -1 for a category that no longer exists, and qMax turns that into 0, the
      // first entry.
      if (CbGroup->count() > 0) CbGroup->setCurrentIndex(qMax(0, CbGroup->findData(keepGroup)));
    }
    if (CbGroup->currentIndex() >= 0) {
      LoadMailSubjectCombo(CbGroup->currentData().toLongLong());
      const int kept = keepTemplate != 0 ? CbSubJect->findData(keepTemplate) : -1;
      // Index 0 needs no work, because LoadMailSubjectCombo has already selected it and shown its
      // body. For a later index the signals are blocked, so the body has to be read here.
      if (kept > 0) {
        const QSignalBlocker quiet(CbSubJect);
        CbSubJect->setCurrentIndex(kept);
        adodb::Recordset rs;
        if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GBody FROM MailGroupSub WHERE GSubCd = ?"), {keepTemplate}) &&
            !rs.Eof())
          SetBody(rs.Text(QStringLiteral("GBody")));
      }
    }
    DBCloseAll();
  });
}

// Opens the gate for CbGroup_Click and CbSubJect_Click, which ignore changes while this count is
// zero.
void E_Mail_Send::Form_Activate() { ++activateCount_; }

void E_Mail_Send::Form_QueryUnload(bool& cancel, UnloadMode) {
  if (sending_) cancel = true;  // the downloads unwind first
}

// Returns true for the two keys it handles and false for the others. Both go through
// BtnFunc_Click, so they meet the same gBusy check as the buttons.
bool E_Mail_Send::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) BtnFunc_Click(0);
  else if (key == Qt::Key_Escape) BtnFunc_Click(1);
  else return false;
  return true;
}

// Run on an open connection; the combo's own selection stays quiet.
void E_Mail_Send::LoadMailSubjectCombo(qint64 groupCd) {
  // With signals blocked, CbSubJect_Click does not run for the new selection; the body of the
  // first row is therefore set in the loop below, to match index 0.
  const QSignalBlocker quiet(CbSubJect);
  CbSubJect->clear();
  SetBody(QString());
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs,
                          QStringLiteral("SELECT GSubCd, GroupCd, GSubNm, GBody FROM MailGroupSub WHERE GroupCd = ? "
                                         "ORDER BY GSubNm, GSubCd"),
                          {groupCd})) {
    for (; !rs.Eof(); rs.MoveNext()) {
      if (CbSubJect->count() == 0) SetBody(rs.Text(QStringLiteral("GBody")));
      CbSubJect->addItem(rs.Text(QStringLiteral("GSubNm")), rs.Int(QStringLiteral("GSubCd")));
    }
  }
  // The placeholder carries key 0, which the rest of the class reads as "no template": the preview
  // stays empty and Send uses an empty subject.
  if (CbSubJect->count() == 0) CbSubJect->addItem(kComposeNoTemplateItem, qint64(0));
  CbSubJect->setCurrentIndex(0);
}

void E_Mail_Send::CbGroup_Click() {
  // An index below zero means there is no category to load, so the subject list is left alone.
  if (gBusy != 0 || activateCount_ == 0 || CbGroup->currentIndex() < 0) return;
  BusyGuard busy(this);
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    LoadMailSubjectCombo(CbGroup->currentData().toLongLong());
    DBCloseAll();
  });
}

void E_Mail_Send::CbSubJect_Click() {
  if (gBusy != 0 || activateCount_ == 0) return;
  BusyGuard busy(this);
  // Cleared before anything can return early, so that the text of the previous template does not
  // stay under a new subject if the key is 0 or the query brings no row.
  SetBody(QString());
  const qint64 key = CbSubJect->currentData().toLongLong();
  if (key == 0) return;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GBody FROM MailGroupSub WHERE GSubCd = ?"), {key}) && !rs.Eof())
      SetBody(rs.Text(QStringLiteral("GBody")));
    DBCloseAll();
  });
}

// The body is stored with CR LF; the preview shows Qt's line breaks.
void E_Mail_Send::SetBody(const QString& stored) {
  lblBody->setText(VbTrim(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Reverses the line break change of SetBody. The label is the only place the chosen body is kept,
// so whatever the preview holds is what gets sent.
QString E_Mail_Send::Body() const { return lblBody->text().replace(u'\n', QStringLiteral("\r\n")); }

void E_Mail_Send::BtnAdd_Click() {
  // No BusyGuard is held here: the manager window runs first, and LoadTemplates takes its own
  // guard afterwards.
  if (gBusy != 0) return;
  Trap([this] {
    forms::Get<E_Mail_GroupSelect>().ShowModal();
    // What the manager and its editors changed shows at once.
    LoadTemplates(CbGroup->currentData().toLongLong(), CbSubJect->currentData().toLongLong());
  });
}

// Index 1 closes and any other index sends. While gBusy is set both are ignored, the close button
// included.
void E_Mail_Send::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    Unload();
    return;
  }
  Trap([this] { Send(); });
}

void E_Mail_Send::fpSpread_ButtonClicked(int col, int row) {
  if (gBusy != 0 || fpSpread->MaxRows() == 0 || col != 4 || row < 1 || row > fpSpread->MaxRows()) return;
  fpSpread->SetRow(row);
  // The row is hidden rather than removed, so row numbers stay as they are; Send leaves hidden
  // rows out of the recipients.
  fpSpread->SetRowHidden(true);
}

void E_Mail_Send::fpSpreadFile_ButtonClicked(int col, int row) {
  if (gBusy != 0 || fpSpreadFile->MaxRows() == 0 || col != 4 || row < 1 || row > fpSpreadFile->MaxRows()) return;
  fpSpreadFile->SetActiveCell(col, row);
  fpSpreadFile->SetRow(row);
  // A hidden file row keeps its mark and its path, but DownloadMarked skips it.
  fpSpreadFile->SetRowHidden(true);
}

void E_Mail_Send::fpSpreadFile_Click(int col, int row) {
  // Column 4 is the delete button and has its own handler. A click on another column of a data row
  // flips the mark; row numbers below 1 are not data rows.
  if (col == 4 || row < 1 || row > fpSpreadFile->MaxRows()) return;
  SetCellPicture2(fpSpreadFile, 1, row, imgCheck[IsMarked(row) ? 0 : 1]);
}

// The cache key comparison is quick and matches when the cell still shares the stored pixmap. If
// the keys differ, the pixels decide, so an equal picture held as a separate pixmap still counts.
// An empty cell is unmarked.
bool E_Mail_Send::IsMarked(int row) const {
  const QPixmap shown = fpSpreadFile->PictureAt(1, row);
  if (shown.isNull()) return false;
  return shown.cacheKey() == imgCheck[1].cacheKey() || shown.toImage() == imgCheck[1].toImage();
}

// Gathers recipients, subject and body, then takes one of three ways: the list draft, a single
// draft when the file grid has no rows, or a single draft after the downloads. Recipients are
// joined with a semicolon after each, so rows A and B give "A;B;".
void E_Mail_Send::Send() {
  QString recipients;
  for (int row = 1; row <= fpSpread->MaxRows(); ++row)
    if (!fpSpread->IsRowHidden(row)) recipients += GetCellText2(fpSpread, 3, row).trimmed() + u';';
  // The combo has no selection until a category has been loaded; the placeholder entry does count
  // as a selection and passes this check.
  if (CbSubJect->currentIndex() < 0) {
    MsgBox(QStringLiteral("메일발송 : 전송하실 메일 제목을 선택하여 주십시오.!!!"), vbCritical, QStringLiteral("메일발송"));
    CbSubJect->setFocus();
    return;
  }
  // The placeholder's caption must not become the subject of a mail, so key 0 gives an empty one.
  const QString subject = CbSubJect->currentData().toLongLong() != 0 ? CbSubJect->currentText() : QString();
  const QString body = Body();
  if (!PlMuti->isHidden()) {
    // The window stays while the mail program has not taken the draft.
    if (messaging::MakeListEMail(recipients, subject, body)) Unload();
    return;
  }
  const QString to = txtUpdate(1)->text();
  if (fpSpreadFile->MaxRows() == 0) {
    messaging::MakeEMail(to, subject, body);
    return;
  }
  QStringList files;
  {
    // Nothing else runs while the folder is emptied and the files arrive.
    BusyGuard busy(this);
    // Form_QueryUnload refuses to close while this is set, because the download loop is still
    // using the form's widgets. The scope guard resets it on every way out of the block.
    sending_ = true;
    const auto sent = qScopeGuard([this] { sending_ = false; });
    // Arrival flags from an earlier try must go first, otherwise a retry would start with rows
    // already marked as fetched.
    for (int row = 1; row <= fpSpreadFile->MaxRows(); ++row) fpSpreadFile->SetText(6, row, QString());
    const QString folder = AttachmentFolder();
    // Maps the row number to the local path. The path cannot be rebuilt from the row's name, since
    // UniqueFileName may have numbered it.
    QMap<int, QString> arrived;
    if (PrepareFolder(folder)) arrived = DownloadMarked(folder, busy);
    for (int row = 1; row <= fpSpreadFile->MaxRows(); ++row)
      if (GetCellText2(fpSpreadFile, 6, row).trimmed() == QLatin1String("1") && arrived.contains(row))
        files << arrived.value(row);
  }
  // Without an attachment the window stays, so that the user can try again.
  if (!messaging::MakeEMail(to, subject, body, files) || files.isEmpty()) return;
  // This has to stay outside the block above: with sending_ still set, Form_QueryUnload would
  // cancel the close.
  Unload();
}

// Creates the folder if needed and deletes the files in it, hidden and system ones too; subfolders
// are left. False means the folder could not be created, and Send then goes on without downloads.
bool E_Mail_Send::PrepareFolder(const QString& folder) {
  const QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder)) {
    MsgBox(QStringLiteral("첨부파일 폴더를 만들 수 없습니다. (") + QDir::toNativeSeparators(folder) + u')', vbCritical,
           kComposeDownloadFailTitle);
    return false;
  }
  // A file that stays is met by the replace question of its row.
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    QCoreApplication::processEvents();
    RemoveFile(file.absoluteFilePath());
    QCoreApplication::processEvents();
  }
  return true;
}

// Fetches visible, marked rows that have a remote path, in row order, and returns the local path
// for each row that succeeded. One failed file does not stop the others, but a failed connection
// ends the loop.
QMap<int, QString> E_Mail_Send::DownloadMarked(const QString& folder, BusyGuard& busy) {
  QMap<int, QString> arrived;
  QSet<QString> taken;  // the local names of this send
  bool connected = false;
  for (int row = 1; row <= fpSpreadFile->MaxRows(); ++row) {
    if (fpSpreadFile->IsRowHidden(row) || !IsMarked(row)) continue;
    const QString remote = GetCellText2(fpSpreadFile, 5, row);
    if (remote.trimmed().isEmpty()) continue;
    // Only the name's last part: a row's name never leads out of the folder.
    const QString name = LocalFileName(GetCellText2(fpSpreadFile, 3, row));
    if (name.isEmpty()) {
      ShowComposeDownloadFailure();
      continue;
    }
    // Two rows may carry the same file name; without this the second download would meet the first
    // one's file. Rows named "a.pdf" twice arrive as "a.pdf" and "a (2).pdf".
    const QString localName = UniqueFileName(name, taken);
    const QString local = folder + u'/' + localName;
    const Fetch got = DownloadAttachment(remote, local, connected);
    busy.Renew();  // a report on the way took the flag down
    if (got == Fetch::NoConnection) break;
    if (got == Fetch::Arrived) {
      fpSpreadFile->SetText(6, row, QStringLiteral("1"));
      arrived.insert(row, local);
      // Only names that arrived are reserved, so after a failed row the next one with the same
      // name can use it unnumbered.
      taken.insert(localName);
    }
  }
  FtpDisconnect(*XceedFtp);
  return arrived;
}

E_Mail_Send::Fetch E_Mail_Send::DownloadAttachment(const QString& remotePath, const QString& localPath,
                                                   bool& connected) {
  const QString name = QFileInfo(localPath).fileName();
  // Starts as failed, so a path through the body below that does not set a result counts as a file
  // that did not arrive.
  Fetch result = Fetch::Failed;
  ShowDownloadPanel(true);
  const bool ran = Trap([&] {
    // One connection for the whole send, made again after a failed file dropped it.
    if (!connected) {
      if (!FtpConnect(*XceedFtp)) {
        MsgBox(QStringLiteral("FTP서비스에 연결되지 않습니다.!!\r\n\r\n"
                              "환경설정을 확인하시거나 보안프로그램이 있다면 실행하여 주십시오.!!!"),
               vbCritical, QStringLiteral("FTP 서비스 연결"));
        result = Fetch::NoConnection;
        // Leaves only the lambda; the panel is still hidden at the end of the method. The same
        // holds for the return after the replace question.
        return;
      }
      connected = true;
    }
    lblStatusNm->setText(QStringLiteral("파일 전송중...") + name);
    lblStatusNm->repaint();
    PB->setMaximum(100);
    PB->setValue(0);
    // Only a file that could not be deleted when the folder was emptied.
    if (QFileInfo::exists(localPath) &&
        MsgBox(QStringLiteral("이 폴더에 이미 파일이 있습니다. '") + name +
                   QStringLiteral("' 기존 파일을 이 파일로 바꾸시겠습니까?"),
               vbYesNo + vbQuestion, QStringLiteral("파일 바꾸기 확인")) != vbYes) {
      result = Fetch::Arrived;  // the copy kept is the one attached
      return;
    }
    QString target = localPath;
    bool missing = false;
    if (FtpReceiveFile(*XceedFtp, remotePath, target, &missing)) {
      lblStatusNm->setText(QStringLiteral("파일 전송완료!!!   ") + name);
      lblStatusNm->repaint();
      result = Fetch::Arrived;
    } else if (missing) {
      ShowComposeDownloadFailure();
    }
    // A failed transfer may have ended the session. Clearing the flag makes the next row connect
    // again, while a session that is still up is reused.
    if (XceedFtp->State() != ftp::kStateConnected) connected = false;
  });
  // Trap reports that the body did not run to its end. The state of the connection is then
  // unknown, so it is dropped and the next row starts with a new one, and a result set earlier is
  // withdrawn.
  if (!ran) {
    FtpDisconnect(*XceedFtp);
    connected = false;
    result = Fetch::Failed;
  }
  ShowDownloadPanel(false);
  return result;
}

void E_Mail_Send::ShowDownloadPanel(bool shown) {
  if (shown) {
    // Measured at each showing, because the window's size may have changed. At a width of 760 the
    // panel gets min(720, 420) = 420 and starts at x = 170.
    const QSize size(qMin(width() - 40, 420), PlFileDownLoad->sizeHint().height());
    PlFileDownLoad->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    // The panel belongs to no layout and overlaps its siblings, so it must be brought to the front
    // to be seen.
    PlFileDownLoad->raise();
  }
  PlFileDownLoad->setVisible(shown);
  // Painted at once, since the transfer that follows occupies this thread and a queued repaint
  // would wait for the next event processing.
  PlFileDownLoad->repaint();
}
