#include "ScrollBody.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace forms {
namespace {

// A plain scroll area offers a fraction of its contents; this one offers all
// of it, with room for the vertical bar so that a shortened window scrolls
// only up and down.
class WholeBodyArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widget()->sizeHint() + QSize(bar + 2 * frameWidth(), 2 * frameWidth());
  }
  QSize minimumSizeHint() const override {
    if (!widget()) return QScrollArea::minimumSizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // As wide as the body needs, any height.
    return QSize(widget()->minimumSizeHint().width() + bar + 2 * frameWidth(), 4 * bar);
  }
};

}  // namespace

QWidget* AddScrollingBody(QBoxLayout* root, int stretch) {
  auto* area = new WholeBodyArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* body = new QWidget;
  area->setWidget(body);
  root->addWidget(area, stretch);
  return body;
}

}  // namespace forms
