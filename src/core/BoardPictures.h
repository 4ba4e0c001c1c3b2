// The pictures and the age of a post, shared by the board panes of the main
// screen and the board windows.
#pragma once
#include <QList>
#include <QPixmap>
#include <QString>

// Cell pictures of the board panes and the board windows: 0 the blinking
// "N" (two frames), 1 the dot, 2 the reply arrow, 3 none.
QList<QList<QPixmap>> BoardPictures();

// Hours from `regDt` to now as the server's hour difference counts them
// (hour boundaries crossed); empty when the text is no date and time.
QString AgeInHours(const QString& regDt);
