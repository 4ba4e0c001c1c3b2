// The user at an SMS sender's window, for the road tests. The road loads
// this library into the real Pelliset or Quorrel (LD_PRELOAD) that the main
// client's SMS button starts. It waits for the program's main window, notes
// what it shows, types the message, sends it through the send dialog,
// answers each message box as a user does, reads the send history and
// closes the program. It writes what it saw as one JSON array per line into
// the file ROAD_SENDER_REPORT names; without that variable it does nothing.
//
//   ROAD_SENDER_CLOCK    the program's clock, fixed ("yyyy-MM-dd HH:mm:ss")
//   ROAD_SENDER_MESSAGE  the text typed into the compose box
//
// Lines: ["start", pid], ["window", program, arguments, title, view,
// group rows [flag, key, name, phone], per-person rows [name, phone]],
// ["dialog", targets], ["box", title, text], ["history", headers, rows,
// count text], ["quit"]; ["timeout", step] when a step never came.
#include "core/Globals.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelTransport.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/frmSMSMain.h"
#include "tests/support/TypeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kSenderUserPollMs = 20;
constexpr int kSenderUserPatienceMs = 60000;

struct SenderUserStep {
  const char* name;
  std::function<bool()> ready;
  std::function<void()> act;
};

QJsonArray SenderGridRows(Spread* s, std::initializer_list<int> cols, int mustHold) {
  QJsonArray rows;
  for (int r = 1; r <= s->MaxRows(); ++r) {
    if (s->IsRowHidden(r) || s->GetText(mustHold, r).trimmed().isEmpty()) continue;
    QJsonArray row;
    for (int c : cols) row.append(s->GetText(c, r).trimmed());
    rows.append(row);
  }
  return rows;
}

// A click where a user clicks: the middle of the button.
void ClickButton(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

class SenderUser {
 public:
  static SenderUser& Get() {
    static SenderUser user;
    return user;
  }

  bool Open(const QString& path) {
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Append);
  }

  void Say(const QJsonArray& line) {
    file_.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    file_.flush();
  }

  void Begin() {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { Say({QStringLiteral("quit")}); });
    const bool web = QCoreApplication::applicationName() == QLatin1String("Quorrel");
    auto window = [] { return forms::Existing<frmSMSMain>(); };
    auto idle = [] { return gBusy == 0 && QApplication::activeModalWidget() == nullptr; };
    steps_ = {
        {"the main window",
         [=] { return window() && window()->isVisible() && window()->ActivationCount() > 0 && idle(); },
         [=, this] {
           frmSMSMain* w = window();
           Say({QStringLiteral("window"), QCoreApplication::applicationFilePath(),
                QJsonArray::fromStringList(QCoreApplication::arguments().mid(1)), w->windowTitle(),
                w->ActiveToolbarIndex(), SenderGridRows(w->fpSpreadGroupSend, {1, 3, 4, 5}, 5),
                SenderGridRows(w->fpSpread, {2, 3}, 3)});
           QPlainTextEdit* box = web ? w->TxtPerSendMsg : w->TxtGroupSendMsg;
           box->setFocus();
           testsupport::TypeText(box, qEnvironmentVariable("ROAD_SENDER_MESSAGE"));
           ClickButton(web ? w->BtnSend(0) : w->BtnGroupSend(0));
         }},
        {"the send dialog",
         [] {
           QWidget* m = QApplication::activeModalWidget();
           return m && m->isVisible() && (qobject_cast<MakeSMSTransport*>(m) || qobject_cast<quorrel::MakeSMSTransport*>(m));
         },
         [this] {
           QWidget* m = QApplication::activeModalWidget();
           if (auto* d = qobject_cast<MakeSMSTransport*>(m)) return Send(*d);
           Send(*qobject_cast<quorrel::MakeSMSTransport*>(m));
         }},
        {"the send's end", idle, [=] { ClickButton(window()->BtnToolbarDis(kSmsHistoryView)); }},
        {"the history",
         [=] { return window()->ActiveToolbarIndex() == kSmsHistoryView && idle(); },
         [=, this] {
           Spread* s = window()->fpSpreadSendList;
           QJsonArray headers;
           for (int c = 1; c <= s->MaxCols(); ++c) headers.append(s->GetText(c, 0).trimmed());
           QJsonArray rows;
           for (int r = 1; r <= s->MaxRows(); ++r) {
             QJsonArray row;
             for (int c = 1; c <= s->MaxCols(); ++c) row.append(s->GetText(c, r).trimmed());
             rows.append(row);
           }
           Say({QStringLiteral("history"), headers, rows, window()->LblSendListCnt->text()});
           ClickButton(window()->BtnWindows(2));
         }},
    };
    Poll();
  }

 private:
  template <class Dialog>
  void Send(Dialog& d) {
    Say({QStringLiteral("dialog"), d.LblSendSMS(0)->text().trimmed()});
    ClickButton(d.BtnSendS(0));
  }

  // One look at the screen: a message box is read and answered, else the
  // next step is taken once it is ready. The next look is booked before a
  // step acts, so that it comes inside the modal loops the step opens.
  void Poll() {
    if (deadline_.hasExpired()) {
      Say({QStringLiteral("timeout"), QString::fromUtf8(next_ < steps_.size() ? steps_[next_].name : "the end")});
      std::_Exit(3);
    }
    QTimer::singleShot(kSenderUserPollMs, [this] { Poll(); });
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      Say({QStringLiteral("box"), box->windowTitle(), box->text()});
      Answer(*box);
      return;
    }
    if (next_ < steps_.size() && steps_[next_].ready()) steps_[next_++].act();
  }

  // Every question on the road is answered yes; any other box is closed.
  static void Answer(QMessageBox& box) {
    QAbstractButton* pick = box.defaultButton();
    for (QAbstractButton* b : box.buttons())
      if (box.buttonRole(b) == QMessageBox::YesRole) pick = b;
    if (!pick && !box.buttons().isEmpty()) pick = box.buttons().first();
    if (pick) ClickButton(pick);
  }

  QFile file_;
  std::vector<SenderUserStep> steps_;
  size_t next_ = 0;
  QDeadlineTimer deadline_{kSenderUserPatienceMs};
};

void StartSenderUser() {
  const QString report = qEnvironmentVariable("ROAD_SENDER_REPORT");
  if (report.isEmpty() || !SenderUser::Get().Open(report)) return;
  // Nothing the program starts in turn is played.
  qunsetenv("LD_PRELOAD");
  const QDateTime clock = QDateTime::fromString(qEnvironmentVariable("ROAD_SENDER_CLOCK"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (clock.isValid()) appclock::SetFixed(clock);
  SenderUser::Get().Say({QStringLiteral("start"), QCoreApplication::applicationPid()});
  // The program's own start (its argument, lock and window) comes first.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [] { SenderUser::Get().Begin(); }, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartSenderUser)
