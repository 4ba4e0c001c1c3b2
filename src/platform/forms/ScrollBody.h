// The body of a form that may be taller than the screen: it asks for its whole
// size, and when the window is made smaller (a small display) it scrolls.
//
//   auto* root = new QVBoxLayout(this);
//   root->addLayout(head);
//   auto* body = new QHBoxLayout(forms::AddScrollingBody(root));
//   root->addLayout(buttons);
#pragma once

class QBoxLayout;
class QWidget;

namespace forms {

// Adds a frameless scroll area to `root` and returns the widget inside it,
// on which the caller sets the body's layout.
QWidget* AddScrollingBody(QBoxLayout* root, int stretch = 1);

}  // namespace forms
