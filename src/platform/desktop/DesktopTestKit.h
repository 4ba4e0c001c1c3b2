// For tests that reach the desktop's programs through the real xdg-email and
// xdg-open: a desktop of the test's own (private XDG folders, no desktop
// session, no browser to fall back on) whose program for the registered
// types is a recording handler, which writes down every argument it gets.
#pragma once
#include "platform/desktop/DesktopHandOff.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace desktoptest {

// The MIME types the handler may take.
inline const QString kMailtoType = QStringLiteral("x-scheme-handler/mailto");
inline const QString kWorkbookType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// A mailto: link as the mail program reads it: the recipients, each field
// percent-decoded (attachments may come more than once).
struct ReceivedMail {
  QString to;
  QMap<QString, QString> fields;
  QStringList attachments;
  QString Field(const QString& name) const { return fields.value(name); }
  bool Has(const QString& name) const { return fields.contains(name); }
};

inline ReceivedMail DecodeMailto(const QString& uri) {
  ReceivedMail mail;
  QString rest = uri.startsWith(QStringLiteral("mailto:")) ? uri.mid(7) : uri;
  const qsizetype query = rest.indexOf(u'?');
  mail.to = QUrl::fromPercentEncoding(rest.left(query).toUtf8());
  if (query < 0) return mail;
  for (const QString& field : rest.mid(query + 1).split(u'&', Qt::SkipEmptyParts)) {
    const qsizetype eq = field.indexOf(u'=');
    const QString name = field.left(eq).toLower();
    const QString value = QUrl::fromPercentEncoding(field.mid(eq + 1).toUtf8());
    if (name == QLatin1String("attach")) mail.attachments << value;
    else mail.fields.insert(name, value);
  }
  return mail;
}

class RecordingDesktop {
 public:
  // Everything lives under `root` (a path without blanks).
  explicit RecordingDesktop(const QString& root) : root_(root) {
    for (const char* sub : {"config", "data/applications", "sysconfig", "sysdata", "bin"})
      QDir().mkpath(root_ + u'/' + QLatin1String(sub));
    Set("XDG_CONFIG_HOME", root_ + QStringLiteral("/config"));
    Set("XDG_DATA_HOME", root_ + QStringLiteral("/data"));
    // No system-wide program (a spreadsheet program installed here) answers.
    Set("XDG_CONFIG_DIRS", root_ + QStringLiteral("/sysconfig"));
    Set("XDG_DATA_DIRS", root_ + QStringLiteral("/sysdata"));
    // The generic path of the tools: no desktop session of any kind.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "LXQT_SESSION_CONFIG", "MAILER",
                             "XDG_MENU_PREFIX", "DESKTOP"})
      Set(name, QString(), true);
    Set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + root_ + QStringLiteral("/no-bus"));
    // The tools look for a program only with a display; none is opened.
    if (qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty()) Set("DISPLAY", QStringLiteral(":97"));
    // Nothing falls back on a real browser.
    Set("BROWSER", QStringLiteral("marrowby-test-no-browser"));
    Set("PATH", root_ + QStringLiteral("/bin:") + QString::fromLocal8Bit(qgetenv("PATH")));
    WriteScript(Handler(), "printf '%s\\0' \"$1\" >> \"" + Record().toUtf8() + "\"\nexit $(cat \"" +
                               Status().toUtf8() + "\" 2>/dev/null || echo 0)\n");
    QFile desktopFile(root_ + QStringLiteral("/data/applications/marrowby-recorder.desktop"));
    if (desktopFile.open(QIODevice::WriteOnly))
      desktopFile.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + Handler().toUtf8() + " %u\n");
    desktop::SetPatience(120000);  // a busy machine is slow, not a running program
  }
  ~RecordingDesktop() {
    desktop::SetPatience(0);
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
      if (it->second.isNull()) qunsetenv(it->first.constData());
      else qputenv(it->first.constData(), it->second);
    }
  }
  RecordingDesktop(const RecordingDesktop&) = delete;
  RecordingDesktop& operator=(const RecordingDesktop&) = delete;

  // The handler becomes the desktop's program for these types.
  void Register(const QStringList& types) {
    QByteArray list = "[Default Applications]\n";
    for (const QString& type : types) list += type.toUtf8() + "=marrowby-recorder.desktop\n";
    QFile f(root_ + QStringLiteral("/config/mimeapps.list"));
    if (f.open(QIODevice::WriteOnly)) f.write(list);
  }
  // The handler's exit status from now on (a program that fails).
  void SetHandlerStatus(int status) {
    QFile f(Status());
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(status));
  }
  // xdg-email's own hook on PATH: it writes down the final link and hands it
  // on to xdg-open, as xdg-email itself would.
  void InstallMailHook() {
    WriteScript(root_ + QStringLiteral("/bin/xdg-email-hook.sh"),
                "printf '%s\\0' \"$1\" >> \"" + HookRecord().toUtf8() + "\"\nexec xdg-open \"$1\"\n");
  }

  QStringList Received() const { return ReadRecord(Record()); }
  QStringList HookLinks() const { return ReadRecord(HookRecord()); }
  void Clear() {
    QFile::remove(Record());
    QFile::remove(HookRecord());
  }

 private:
  QString Handler() const { return root_ + QStringLiteral("/bin/marrowby-recorder"); }
  QString Record() const { return root_ + QStringLiteral("/received"); }
  QString HookRecord() const { return root_ + QStringLiteral("/hook-received"); }
  QString Status() const { return root_ + QStringLiteral("/status"); }

  static QStringList ReadRecord(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList items = QString::fromUtf8(f.readAll()).split(QChar(0));
    items.removeLast();
    return items;
  }
  static void WriteScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void Set(const char* name, const QString& value, bool unset = false) {
    saved_.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    if (unset) qunsetenv(name);
    else qputenv(name, value.toLocal8Bit());
  }

  QString root_;
  QList<QPair<QByteArray, QByteArray>> saved_;
};

}  // namespace desktoptest
