/*
 * Builds the wizard's three pages and drives them from start through progress to finish. Entering
 * the progress page queues Begin, which starts the transfer at once in automatic mode and
 * otherwise runs the check first. A check that finds nothing to install moves straight on to the
 * finish page. That page takes its outcome from the process-wide State(), so the state must be
 * settled before the page is entered.
 */
#include "UpdateWizard.h"

#include "SallowinMain.h"
#include "SallowinState.h"
#include "platform/ini/Cp949.h"
#include "platform/update/Manifest.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

namespace sallowin {
namespace {

const QString kDetailsClosed = QStringLiteral("자세히 >>");
const QString kDetailsOpen = QStringLiteral("자세히 <<");
const QString kInstalledText = QStringLiteral(
    "Vintrel(R) 자동 업데이트 마법사가 사용자의 컴퓨터에 최신버전의 'Vintrel Norvo렌탈관리' 업데이트 파일을 정상적으로 "
    "설치 완료 하였습니다.");

// Id 0 leaves the object name unset, for fixed texts; any other id becomes the name, so 1004 gives
// "1004". The start and finish pages both use 1004 and 1015, so a search by name has to begin at
// the page, not at the wizard.
QLabel* Label(QWidget* parent, int id, const QString& text) {
  auto* l = new QLabel(text, parent);
  if (id) l->setObjectName(QString::number(id));
  return l;
}

// The side picture of the start and finish pages, and the progress page's
// header picture: painted, in the program's blue.
QPixmap SidePicture(const QSize& size) {
  // A new QPixmap holds undefined pixels; the gradient fill below covers the whole rectangle.
  QPixmap pm(size);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
  g.setColorAt(1, QColor(0x8e, 0xb4, 0xe3));
  p.fillRect(pm.rect(), g);
  return pm;
}

// Works on the frame, title bar included, because move() also places the frame's corner. In an
// available area of 1920 by 1040 at the origin, a 500 by 400 frame lands at (710, 320).
void CentreOnScreen(QWidget* window) {
  if (!window) return;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r = window->frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  window->move(r.topLeft());
}

// Tries UTF-8 first and decodes the same bytes again as CP949 if a sequence was invalid. An
// unreadable file gives an empty string.
QString ReadNotes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = f.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder works lazily: the conversion to QString does the decoding. With auto here,
  // hasError() would be asked before a byte was read.
  const QString text = utf8(bytes);
  return utf8.hasError() ? cp949::Decode(bytes) : text;
}

}  // namespace

StartPage::StartPage(const PageData& data) {
  setObjectName(QStringLiteral("101"));
  auto* layout = new QVBoxLayout(this);
  QLabel* title = Label(this, 1004, QStringLiteral("Vintrel(R) 업데이트 마법사 시작"));
  title->setFont(data.titleFont);
  QLabel* text = Label(this, 1015,
                       QStringLiteral("Vintrel(R) 자동 업데이트 마법사가 사용자의 컴퓨터에 최신버전의 'Vintrel "
                                      "Norvo렌탈관리' 업데이트 파일을 설치합니다."));
  text->setWordWrap(true);
  layout->addWidget(title);
  layout->addSpacing(16);
  layout->addWidget(text);
  layout->addStretch();
  layout->addWidget(Label(this, 0, QStringLiteral("계속 진행하려면 [다음]을 누르십시오.")));
}

void StartPage::initializePage() {
  CentreOnScreen(wizard());
  // The button belongs to the wizard, not to a page, and the finish page disables it, so each page
  // sets it on entry.
  if (QAbstractButton* cancel = wizard()->button(QWizard::CancelButton)) cancel->setEnabled(true);
}

ProgressPage::ProgressPage(const PageData& data) : data_(data) {
  setObjectName(QStringLiteral("102"));
  setTitle(QStringLiteral("설치 진행 중"));
  // The subtitle is what makes QWizard draw the header with the logo; the start and finish pages
  // set none.
  setSubTitle(QStringLiteral("Vintrel Norvo렌탈관리 - Vintrel"));
  setCommitPage(true);
  auto* grid = new QGridLayout(this);
  QLabel* state = Label(this, 1005, QStringLiteral("진행 상태"));
  state->setFont(data.titleFont);
  status = Label(this, 1000, QString());
  QPalette pal = status->palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  // The label's background is painted from the Window role, and only with setAutoFillBackground
  // on.
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  status->setPalette(pal);
  status->setAutoFillBackground(true);
  currentFile = Label(this, 1007, QString());
  fileKb = Label(this, 1008, QString());
  fileKb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fileCount = Label(this, 1010, QStringLiteral("전체 파일"));
  totalKb = Label(this, 1009, QString());
  totalKb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto bar = [this](int id) {
    auto* b = new QProgressBar(this);
    b->setObjectName(QString::number(id));
    b->setTextVisible(false);
    // QProgressBar takes int values, so byte counts must be scaled to this range first: 3 MB of 12
    // MB is 250.
    b->setRange(0, kBarSteps);
    b->setValue(0);
    return b;
  };
  fileBar = bar(1001);
  totalBar = bar(1003);
  auto scale = [this](QGridLayout* g, int row) {
    auto* line = new QHBoxLayout;
    line->addWidget(Label(this, 0, QStringLiteral("0%")));
    line->addStretch();
    line->addWidget(Label(this, 0, QStringLiteral("50%")));
    line->addStretch();
    line->addWidget(Label(this, 0, QStringLiteral("100%")));
    // Spans the same two columns as the bar above it; with their equal stretch, 50% stays under
    // the bar's middle.
    g->addLayout(line, row, 1, 1, 2);
  };
  grid->setColumnMinimumWidth(0, 12);
  grid->addWidget(state, 0, 0, 1, 3);
  grid->addWidget(status, 1, 1, 1, 2);
  grid->addWidget(currentFile, 2, 1, 1, 2);
  grid->addWidget(Label(this, 0, QStringLiteral("현재 파일")), 3, 0, 1, 2);
  grid->addWidget(fileKb, 3, 2);
  grid->addWidget(fileBar, 4, 1, 1, 2);
  scale(grid, 5);
  grid->addWidget(fileCount, 6, 0, 1, 2);
  grid->addWidget(totalKb, 6, 2);
  grid->addWidget(totalBar, 7, 1, 1, 2);
  scale(grid, 8);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
}

void ProgressPage::initializePage() {
  if (QAbstractButton* cancel = wizard()->button(QWizard::CancelButton)) cancel->setEnabled(true);
  // In automatic mode this is the first page shown, so the start page has not centred the window.
  if (data_.automatic) CentreOnScreen(wizard());
  // After the page is on screen, so that the check's texts show.
  QTimer::singleShot(0, this, [this] { Begin(); });
}

// Runs from the event loop, after initializePage has returned. In automatic mode the silent check
// has already made the list, so a second check is skipped.
void ProgressPage::Begin() {
  if (data_.automatic) {
    totalBar->setRange(0, kBarSteps);
    totalBar->setValue(0);
    StartTransfer(this);
    return;
  }
  // On false there is no transfer to wait for. next() still leaves the page although isComplete()
  // is false, since it asks validatePage() instead.
  if (CheckForUpdates(this, 1))
    StartTransfer(this);
  else
    wizard()->next();
}

FinishPage::FinishPage(const PageData& data) {
  setObjectName(QStringLiteral("103"));
  setCommitPage(true);
  setFinalPage(true);
  auto* layout = new QVBoxLayout(this);
  QLabel* title = Label(this, 1004, QStringLiteral("Vintrel(R) 업데이트 마법사 완료"));
  title->setFont(data.titleFont);
  text = Label(this, 1015, kInstalledText);
  text->setWordWrap(true);
  details = new QPushButton(kDetailsClosed, this);
  details->setObjectName(QStringLiteral("1012"));
  notes = new QPlainTextEdit(this);
  notes->setObjectName(QStringLiteral("1013"));
  notes->setReadOnly(true);
  notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Hidden explicitly, so the box stays closed when the page is shown, and the first click opens
  // it.
  notes->hide();
  auto* buttonLine = new QHBoxLayout;
  buttonLine->addWidget(details);
  buttonLine->addStretch();
  layout->addWidget(title);
  layout->addSpacing(16);
  layout->addWidget(text);
  layout->addLayout(buttonLine);
  layout->addWidget(notes, 1);
  layout->addStretch();
  layout->addWidget(Label(this, 0, QStringLiteral("마법사를 종료하려면 [마침]을 누르십시오.")));
  connect(details, &QPushButton::clicked, this, &FinishPage::ToggleNotes);
}

void FinishPage::initializePage() {
  if (QAbstractButton* cancel = wizard()->button(QWizard::CancelButton)) cancel->setEnabled(false);
  // Reached after a check that installs nothing: says so, and why.
  const QString failure = State().failure;
  // Set in both cases, replacing whatever text the label had. On failure the reason stands between
  // two fixed sentences, and the notes are not loaded.
  text->setText(failure.isEmpty() ? kInstalledText
                                  : QStringLiteral("업데이트 파일을 설치하지 않았습니다. ") + failure +
                                        QStringLiteral("\n사용자의 컴퓨터에 설치된 파일은 바뀌지 않았습니다."));
  if (!failure.isEmpty()) return;
  const QString name = State().info.notes;
  // The library accepts plain paths only; checked again, since this reads the file.
  if (!name.isEmpty() && update::IsPlainRelativePath(name))
    notes->setPlainText(ReadNotes(update::UpdateFolder() + u'/' + name));
}

void FinishPage::ToggleNotes() {
  const bool show = !notes->isVisible();
  notes->setVisible(show);
  details->setText(show ? kDetailsOpen : kDetailsClosed);
}

UpdateWizard::UpdateWizard(bool automatic) {
  setObjectName(QStringLiteral("UpdateWizard"));
  setWindowTitle(QString::fromUtf8(kWizardTitle));
  setWizardStyle(QWizard::ModernStyle);
  setFont(QFont(QStringLiteral("굴림"), 9));
  // Follows the start id, so in automatic mode it applies to the progress page.
  setOption(QWizard::NoBackButtonOnStartPage);
  // Set here, whatever translation of the toolkit is loaded.
  setButtonText(QWizard::BackButton, QStringLiteral("< 뒤로"));
  setButtonText(QWizard::NextButton, QStringLiteral("다음 >"));
  // On commit pages QWizard shows this button in place of Next, so both carry the same text.
  setButtonText(QWizard::CommitButton, QStringLiteral("다음 >"));
  setButtonText(QWizard::FinishButton, QStringLiteral("마침"));
  setButtonText(QWizard::CancelButton, QStringLiteral("취소"));
  setPixmap(QWizard::WatermarkPixmap, SidePicture(QSize(164, 267)));
  setPixmap(QWizard::LogoPixmap, SidePicture(QSize(49, 49)));
  PageData data;
  data.titleFont = QApplication::font("QMessageBox");
  data.titleFont.setWeight(QFont::Bold);
  data.automatic = automatic;
  auto* start = new StartPage(data);
  // Once the user leaves a commit page, Back cannot return to it.
  start->setCommitPage(true);
  // setPage hands the page to the wizard, which deletes it.
  setPage(kStartPage, start);
  progress_ = new ProgressPage(data);
  setPage(kProgressPage, progress_);
  finish_ = new FinishPage(data);
  setPage(kFinishPage, finish_);
  setStartId(automatic ? kProgressPage : kStartPage);
}

// Escape and closing the window arrive here too, not just the Cancel button. On the progress page
// the update is cancelled before the dialog closes; elsewhere it simply closes.
void UpdateWizard::reject() {
  if (currentId() == kProgressPage) update::CancelUpdate();
  QWizard::reject();
}

}  // namespace sallowin
