// The main screen "메인화면": six docking panes (notices, free board,
// consumables due, today's dispatches and returns, goods free to rent), each
// showing its own pane form. The user may move the panes but neither close
// nor float them; the arrangement is kept per user and restored next time.
#pragma once
#include "platform/forms/Form.h"

#include <QList>

class QDockWidget;
class QMainWindow;

class frmMaininformation : public Form {
  Q_OBJECT
 public:
  frmMaininformation();

  // The docking manager: a main window of the screen's own holding the panes.
  QMainWindow* DockingPaneManager;

  // The pane with this Id (1 to 6), nullptr for any other.
  QDockWidget* Pane(int id) const;
  // The pane form shown by the pane with this Id (created and loaded on first use).
  static Form* PaneForm(int id);

  // Where the layout is kept: organisation, application and settings group.
  static QString LayoutGroup();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void CreatePanes();
  void LoadLayout();
  void SaveLayout();
  void DockingPaneManager_AttachPane(int id);

  QList<QDockWidget*> panes_;  // by Id - 1
  qint16 activations_ = 0;
};
