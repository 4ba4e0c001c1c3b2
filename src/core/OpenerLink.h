// The one connection from an editor's saved(key) to the opener that asked to
// hear of it, keyed by the opener's name in the editor's pFrm: once another
// opener (or none) is named there, the earlier one hears no more saves.
// EditorForm holds one; an editor on another frame holds one beside its own
// saved signal:
//   void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
//     link_.Connect(this, &dlgUpdateTax::saved, pFrm, opener, name, std::move(onSaved));
//   }
//   ... link_.Tell(pFrm, [&] { emit saved(key); });
#pragma once
#include <QObject>
#include <QString>
#include <functional>

class OpenerLink {
 public:
  using OnSaved = std::function<void(const QString& key)>;

  // `opener`, named `name` (written into `openerKey`), hears each `signal`
  // of `editor` through `onSaved` until `openerKey` names another or
  // `opener` goes; an opener connected before loses its connection. Without
  // `opener` or `onSaved` only the name is kept: that opener hears nothing.
  template <class Editor>
  void Connect(Editor* editor, void (Editor::*signal)(const QString&), QString& openerKey, QObject* opener,
               const QString& name, OnSaved onSaved) {
    QObject::disconnect(link_);
    openerKey = name;
    linked_ = name.trimmed();
    if (!opener || !onSaved) return;
    link_ = QObject::connect(editor, signal, opener,
                             [onSaved = std::move(onSaved)](const QString& key) { onSaved(key); });
  }

  // Runs `emitSaved`, first dropping the connection when `openerKey` no
  // longer names the opener that connected.
  void Tell(const QString& openerKey, const std::function<void()>& emitSaved);

 private:
  QString linked_;
  QMetaObject::Connection link_;
};
