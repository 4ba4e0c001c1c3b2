// The bare browser window of the vendor's popup notice: 800 x 800, not
// resizable, no address, menu, tool or status bar. The program keeps no
// reference to it; the user closes it.
#pragma once
#include <QString>

class QWidget;

// Opens a new window on the page and returns it (nullptr where the program has
// no web engine; the page then opens in the system browser).
QWidget* ShowPopupBrowser(const QString& address);
