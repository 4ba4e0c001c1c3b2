/*
 * Adds the previous index to Qt's tab change and uses a flag to keep changes made through SetTab
 * silent.
 */
#include "TabControl.h"

TabControl::TabControl(QWidget* parent) : QTabBar(parent) {
  setExpanding(false);
  setDrawBase(true);
  connect(this, &QTabBar::currentChanged, this, [this](int index) {
    const int before = previous_;
    previous_ = index;
    // The first tab added becomes current from -1, which is no click.
    if (!fromCode_ && before >= 0) emit Click(before);
  });
}

void TabControl::SetTab(int index) {
  fromCode_ = true;
  setCurrentIndex(index);
  previous_ = currentIndex();
  fromCode_ = false;
}

void TabControl::ClickTab(int index) {
  if (index < 0 || index >= count() || !isEnabled() || !isTabEnabled(index)) return;
  setCurrentIndex(index);  // what a click on the tab does
}
