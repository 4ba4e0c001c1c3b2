/*
 * Shows one of two pictures on a toolbar button, depending on whether the pointer is over it.
 * Loading a picture and entering or leaving the button change the state first and then call
 * ShowPicture, which alone sets the icon.
 */
#include "PictureButton.h"

#include <QEnterEvent>
#include <QImageReader>

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setAutoRaise(true);
  setIconSize(QSize(36, 36));
  // A click leaves the keyboard focus in the field where the user was.
  setFocusPolicy(Qt::NoFocus);
}

namespace {
QPixmap ReadPicture(const QString& file) {
  QImageReader reader(file);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
}  // namespace

bool PictureButton::LoadPicture(const QString& file) {
  // The file is read into a local first, so a failed read cannot replace the current picture.
  const QPixmap p = ReadPicture(file);
  if (p.isNull()) return false;
  picture_ = p;
  ShowPicture();
  return true;
}

bool PictureButton::LoadHoverPicture(const QString& file) {
  const QPixmap p = ReadPicture(file);
  if (p.isNull()) return false;
  hover_ = p;
  ShowPicture();
  return true;
}

void PictureButton::enterEvent(QEnterEvent* e) {
  QToolButton::enterEvent(e);
  hovered_ = true;
  ShowPicture();
}

void PictureButton::leaveEvent(QEvent* e) {
  QToolButton::leaveEvent(e);
  hovered_ = false;
  ShowPicture();
}

void PictureButton::ShowPicture() { setIcon(QIcon(ShowsHoverPicture() ? hover_ : picture_)); }
