// A toolbar button with a picture and a mouse-over picture under its caption.
#pragma once
#include <QPixmap>
#include <QString>
#include <QToolButton>

class PictureButton : public QToolButton {
 public:
  explicit PictureButton(QWidget* parent = nullptr);

  QString Tag;

  void SetCaption(const QString& caption) { setText(caption); }
  QString Caption() const { return text(); }

  // A file that cannot be read leaves the picture as it was; true when it loaded.
  bool LoadPicture(const QString& file);
  bool LoadHoverPicture(const QString& file);
  bool HasPicture() const { return !picture_.isNull(); }
  bool HasHoverPicture() const { return !hover_.isNull(); }
  // Which picture the button shows now.
  bool ShowsHoverPicture() const { return hovered_ && !hover_.isNull(); }
  QPixmap Picture() const { return picture_; }

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void ShowPicture();
  QPixmap picture_, hover_;
  bool hovered_ = false;
};
