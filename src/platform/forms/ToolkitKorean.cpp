/*
 * Switches Qt's default locale and its own translated texts to Korean, or back. The two are
 * separate: the locale supplies month and day names, the translator the button texts.
 */
#include "platform/forms/ToolkitKorean.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool UseKoreanToolkit(bool undo) {
  // Kept for the program's life: the application reads it on every text.
  static QTranslator* toolkitKorean = nullptr;
  if (undo) {
    QLocale::setDefault(QLocale::system());
    if (toolkitKorean) QCoreApplication::removeTranslator(toolkitKorean);
    return true;
  }
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  QLocale::setDefault(korean);
  if (!toolkitKorean) {
    toolkitKorean = new QTranslator(QCoreApplication::instance());
    if (!toolkitKorean->load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      // Clearing the pointer lets a later call try the load again; after `undo` the loaded
      // translator is kept and only reinstalled.
      delete toolkitKorean;
      toolkitKorean = nullptr;
      return false;
    }
  }
  return QCoreApplication::installTranslator(toolkitKorean);
}
