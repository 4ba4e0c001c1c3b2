// Where the code picker hands a chosen code back: the code rows of the one
// picker registry (platform/forms/HandBack.h, kind handback::kCode), keyed by
// the caller key that the opener puts into dlgBasicCode::nFrmNm. Each editor
// that opens the picker registers its own rows, next to its own controls, so
// the picker never needs to know them (a key registered twice stops the
// program at start-up):
//
//   static const bool kRows = [] {
//     codepicker::RegisterField<dlgUpdateCounsel>("dlgUpdateCounsel_14", 14);
//     return true;
//   }();
//
// A picked code reaches the field as two values: Text the name (Value1) and
// the control's "Tag" property the key (BasicCd).
#pragma once
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace codepicker {

// The active row of the picker.
struct PickedCode {
  QString group;   // the group the picker was opened on
  QString key;     // BasicCd
  QString name;    // Value1
  QString remark;  // Value2
};

using Writer = std::function<void(const PickedCode&)>;

// Registers the writer of a caller key.
void RegisterTarget(const QString& callerKey, Writer writer);
// A key whose picker only maintains the group: known, writes nothing.
void RegisterNoTarget(const QString& callerKey);
bool HasTarget(const QString& callerKey);
QStringList TargetKeys();
// Runs the writer of the key; false when the key is unknown.
bool HandBack(const QString& callerKey, const PickedCode& code);

// The "Tag" of a control: the hidden key of a code field.
inline QString Tag(const QObject* control) { return control->property("Tag").toString(); }
inline void SetTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }

// Writes the code into a text box: the name into Text, the key into Tag.
inline void WriteField(QLineEdit* box, const PickedCode& code) {
  box->setText(code.name);
  SetTag(box, code.key);
}

// The common row: field txtUpdate(index) of F's instance (none: nothing written).
template <class F>
void RegisterField(const QString& callerKey, int index) {
  RegisterTarget(callerKey, [index](const PickedCode& code) {
    if (F* f = forms::Existing<F>()) WriteField(f->txtUpdate(index), code);
  });
}

// One key for several fields, the field chosen by the picker's group; any
// other group writes nothing.
template <class F>
void RegisterFieldsByGroup(const QString& callerKey, const QList<QPair<QString, int>>& groupToIndex) {
  RegisterTarget(callerKey, [groupToIndex](const PickedCode& code) {
    F* f = forms::Existing<F>();
    if (!f) return;
    for (const auto& [group, index] : groupToIndex)
      if (group == code.group) WriteField(f->txtUpdate(index), code);
  });
}

// A delivery company's waybill lookup address as a button may open it: only
// an http or https address; anything else gives an empty address.
QString AcceptedWaybillAddress(const QString& remark);

}  // namespace codepicker
