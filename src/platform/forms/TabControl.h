// The tab control of the classic forms: a row of tabs with the current index
// (Tab, from 0) and the click event with the tab that was current before.
//
//   auto* tab = new TabControl(this);
//   tab->AddTab("사용"); tab->AddTab("비사용");
//   connect(tab, &TabControl::Click, this, [this](int previousTab) { ... Tab() ... });
//
// Click fires when the user changes the tab, not for SetTab from code.
// Tests act as the user with ClickTab(i).
#pragma once
#include <QTabBar>

class TabControl : public QTabBar {
  Q_OBJECT
 public:
  explicit TabControl(QWidget* parent = nullptr);

  int AddTab(const QString& caption) { return addTab(caption); }
  int Tab() const { return currentIndex(); }
  void SetTab(int index);
  int Tabs() const { return count(); }

  // Test hook: the user clicks tab `index`.
  void ClickTab(int index);

 signals:
  void Click(int previousTab);

 private:
  int previous_ = -1;
  bool fromCode_ = false;
};
