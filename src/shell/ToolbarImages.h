// The pictures of the toolbar buttons: one image per button and state, drawn
// here and written as vtres/Normal/Tab_<g>_<n>.jpg and vtres/Hover/... into the
// program folder when they are missing.
#pragma once
#include <QImage>
#include <QString>

// Writes the pictures of every row button that has none yet. False when a
// file could not be written (the buttons then keep their captions only).
bool EnsureToolbarImages(const QString& programFolder);

// The file of a row button's picture ("Normal" or "Hover").
QString ToolbarImagePath(const QString& programFolder, const QString& state, int group, int button);

// One picture, as the files hold it.
QImage DrawToolbarImage(int group, int button, bool hover);
// The picture of a top button (0 request board, 1 remote support, 2 manual).
QImage DrawTopButtonImage(int index, bool hover);
