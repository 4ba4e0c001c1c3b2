/*
 * Decides which addresses count as web pages and whether the engine would refuse to run as root,
 * and brings the engine in from a separate module when a view first asks for one. MakeWebEngine
 * checks for the shared OpenGL contexts, looks for the module by the path of its own library, and
 * keeps the resolved function in a static for later calls. It does not check for root itself, so
 * WebEngineRefusesRootHere has to be asked first.
 */
#include "WebEngine.h"

#include <QFileInfo>
#include <QLibrary>
#include <QProcessEnvironment>

#include <dlfcn.h>
#include <unistd.h>

bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool WebEngineRefusesRoot(unsigned effectiveUser, const QStringList& environment, const QStringList& arguments) {
  if (effectiveUser != 0) return false;
  for (const QString& entry : environment) {
    // Cut at the first equals sign, so the value keeps later ones:
    // QTWEBENGINE_CHROMIUM_FLAGS=--a=b --no-sandbox gives the value "--a=b --no-sandbox".
    const QString name = entry.section(u'=', 0, 0), value = entry.section(u'=', 1);
    if (name == QLatin1String("QTWEBENGINE_DISABLE_SANDBOX") && !value.isEmpty() && value != QLatin1String("0"))
      return false;
    if (name == QLatin1String("QTWEBENGINE_CHROMIUM_FLAGS") &&
        value.split(u' ', Qt::SkipEmptyParts).contains(QLatin1String("--no-sandbox")))
      return false;
  }
  return !arguments.contains(QLatin1String("--no-sandbox"));
}

bool WebEngineRefusesRootHere() {
  return WebEngineRefusesRoot(::geteuid(), QProcessEnvironment::systemEnvironment().toStringList(),
                              QCoreApplication::arguments());
}

QString WebEngineRootRefusalText() {
  return QStringLiteral("관리자(root) 계정으로는 웹 화면을 열 수 없습니다.\r\n\r\n일반 사용자 계정으로 실행하여 주십시오.");
}

#ifdef MARROWBY_WEBENGINE
namespace {

using MakeFunction = WebEngine* (*)(QWidget*, WebLinks);

// The module sits beside this library, wherever the program runs from.
QString ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&IsWebUrl), &info) == 0 || info.dli_fname == nullptr) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/" MARROWBY_WEBENGINE_MODULE);
}

}  // namespace

WebEngine* MakeWebEngine(QWidget* parent, WebLinks links, QString* why) {
  // Loaded after the application without the shared contexts, the engine
  // crashes with its first page.
  if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
    if (why) *why = QStringLiteral("the program did not prepare the web engine before its application");
    return nullptr;
  }
  // Loaded once and kept: the engine's own threads outlive any one view.
  static MakeFunction make = nullptr;
  static QString failure;
  // A failure is kept as well, so later calls give the same reason without trying the load again.
  if (make == nullptr && failure.isEmpty()) {
    // QLibrary does not unload when it is destroyed, so the function stays valid after this local
    // object goes.
    QLibrary module(ModulePath());
    make = reinterpret_cast<MakeFunction>(module.resolve("MarrowbyMakeWebEngine"));
    if (make == nullptr) failure = module.errorString();
  }
  if (make == nullptr) {
    if (why) *why = failure;
    return nullptr;
  }
  return make(parent, links);
}
#else
WebEngine* MakeWebEngine(QWidget*, WebLinks, QString* why) {
  if (why) *why = QStringLiteral("built without Qt WebEngine");
  return nullptr;
}
#endif
