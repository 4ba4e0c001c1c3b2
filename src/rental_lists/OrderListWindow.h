// The toolbar commands that the reservation list and the contract list share:
// new, edit, delete, Excel, contract, close, column view, SMS, e-mail or the
// approval request, and the hand-over receipt. The order forms, printing and
// messaging are reached by name, so this folder includes none of them.
#pragma once
#include "rental_lists/RentalListFrame.h"

class OrderListWindow : public RentalListFrame {
  Q_OBJECT
 public:
  // Sends the standard close request to the client-variant form (kind 0) or
  // the rental order form (kind 1) when it is open; errors are ignored.
  Q_INVOKABLE void CloseOrderEditor(int kind);
  // Applies RurEzez.ini section VIEW to the grid.
  Q_INVOKABLE virtual void UseColView() = 0;

  // The client firm's users other than administrators get the client-variant form.
  static bool VariantCondition();

 protected:
  struct ListKind {
    const char* module;       // rights module
    const char* title;        // "예약관리", "대여관리"
    const char* addCaption;   // the new order's button: "예약(F2)", "계약(F2)"
    int viewId, mailId;       // the column-view and e-mail commands' BtnFunc indices
    int viewType;             // nType of the column-view dialog
    const char* editTitle;    // title of the edit message
  };
  // The list and its commands: new, edit, delete, Excel, contract and close,
  // then the column view, the SMS, the e-mail and the hand-over receipt, in
  // the order of their indices.
  OrderListWindow(const QString& name, const QString& caption, const QString& branchTitle, int counters,
                  const QList<Badge>& badges, const ListKind& kind);

  virtual void NewOrder() = 0;
  virtual void DeleteOrder() = 0;
  // Opens the named order form for a new order, modally.
  void OpenNew(const QString& editor, bool dispatched);
  // The two questions before an order is deleted, the first naming the
  // customer and what goes ("예약건", "대여건"); true when both are answered yes.
  static bool ConfirmDelete(const QString& name, const QString& what, const QString& title,
                            const QString& againTitle);

  const ListKind kind_;

 private:
  void EditOrder();
  void ColumnView();
  void Mail();
  void PrintContract();
  void PrintReceipt();
};
