// The rules a shown screen must keep on a real display: it fits the screen,
// a dialog opens over its owner, and every visible control lies inside its
// window, overlaps no sibling and is wide enough for what it holds.
//
//   for (const auto& f : layoutcheck::CheckWindow(form, owner)) ADD_FAILURE() << f.Text();
//
// Every screen is checked by these same rules, so a new screen needs no rules
// of its own; a grid whose rows are fixed (a totals line, say) is no listing
// and says so with the property kFixedRowsProperty.
#pragma once
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace layoutcheck {

// A control that breaks a rule, in the coordinates of its window.
struct Finding {
  QString form;
  QString control;  // object name, or class with its text or the label before it
  QRect geometry;
  QString problem;
  QString Text() const;  // "dlgX: QLineEdit after "고객명" at 10,20 60x22: ..."
};

// Set (to true) on a grid that shows a fixed few rows rather than a listing.
inline constexpr char kFixedRowsProperty[] = "layoutFixedRows";

// Rows that a listing grid shows at the least.
inline constexpr int kListingRows = 5;

// Checks a shown form: the window (a child window inside the main window's
// area, or a window of its own centred over `owner` when given) and every
// visible control in it, on each page of its tabs. A line edit without a
// declared maximum is filled with digits to see how many it keeps (its text
// is put back).
QList<Finding> CheckWindow(QWidget* form, QWidget* owner = nullptr);

}  // namespace layoutcheck
