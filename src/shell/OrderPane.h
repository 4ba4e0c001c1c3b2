// The two panes of the day's work at the counter: today's dispatches
// (DocPane4) and today's returns (DocPane5). They differ only in the points
// of OrderPaneTraits.
#pragma once
#include "DocPaneForm.h"

struct OrderPaneTraits {
  const char* name;         // form name, also the editor's pFrm
  const char* title;
  const char* status;       // RStatus of the orders listed
  const char* dateColumn;   // the date that has come: S_Dt or E_Dt
  const char* timeColumns;  // its hour and minute, for the order
  const char* agentColumn;  // branch of the order: InAgentCd or OutAgentCd
  const char* agentTitle;
  const char* moreScreen;   // full list opened by "더보기"
};

class OrderPane : public DocPaneForm {
  Q_OBJECT
 public:
  explicit OrderPane(const OrderPaneTraits& info);

  // Reloads the pane: opens the tenant database, reads the rows, closes it.
  Q_INVOKABLE void CallData();

  void fpSpread_DblClick(int Col, int Row);
  void BtnMore_Click();

 protected:
  void LayoutPaneGrid() override;
  void LoadPaneRows() override;

 private:
  const OrderPaneTraits& traits_;
};
