// What the customer and partner search and the address search write into the
// editors that are not in the program yet. Each writes by control name into the loaded editor of
// its key, so a stand-in of that editor receives the same values the real one
// will. An editor that lands registers its own writer in its own file and
// removes its row here (a key registered twice stops the program at start-up).
#include "customers/dlgAddressSerch.h"
#include "customers/dlgSerchCustom.h"

#include "platform/forms/CallByName.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPair>

namespace {

using customerpicker::PickedRow;

QString Arr(const char* name, int index) { return forms::ControlName(name, index); }

// One write: a control, whether its Tag or its text, and the cell it takes.
struct Write {
  QString control;
  bool tag;
  int cell;
};

void RegisterWrites(const QString& key, const QString& formName, const QList<Write>& writes) {
  customerpicker::RegisterTarget(key, [formName, writes](const PickedRow& row) {
    Form* f = forms::LoadedForm(formName);
    if (!f) return;
    for (const Write& w : writes) {
      if (w.tag) forms::SetControlTag(f, w.control, row.Cell(w.cell));
      else forms::SetControlText(f, w.control, row.Cell(w.cell));
    }
  });
}

// A combo's position from a cell; a cell that is no position the combo has
// leaves it as it was.
void SetIndex(Form* f, const QString& control, const QString& cell) {
  bool ok = false;
  const int i = cell.toInt(&ok);
  if (auto* c = f->findChild<QComboBox*>(control); c && ok && i >= 0 && i < c->count()) c->setCurrentIndex(i);
}

const bool kSearchTargets = [] {
  const auto t = [](const QString& c, int cell) { return Write{c, false, cell}; };
  const auto g = [](const QString& c, int cell) { return Write{c, true, cell}; };

  // Partners: the key into the field's Tag, then the partner's name.
  RegisterWrites(QStringLiteral("dlgUpdateHar"), QStringLiteral("dlgUpdateHar"),
                 {g(Arr("txtUpdate", 2), 1), t(Arr("txtUpdate", 2), 4)});

  // Customers into the documents, the repair case and the consultation.
  RegisterWrites(QStringLiteral("dlgUpdateCounsel"), QStringLiteral("dlgUpdateCounsel"),
                 {t(Arr("txtUpdate", 3), 2), t(Arr("txtUpdate", 4), 4), t(Arr("txtUpdate", 5), 33),
                  t(Arr("txtUpdate", 6), 5), t(Arr("txtUpdate", 7), 23), t(Arr("txtUpdate", 8), 18),
                  t(Arr("txtUpdate", 13), 6)});
  RegisterWrites(QStringLiteral("dlgUpdateAS"), QStringLiteral("dlgUpdateAS"),
                 {g(Arr("TxtSerch", 0), 1), t(Arr("TxtSerch", 0), 2), t(Arr("PLRent", 3), 3), t(Arr("PLRent", 6), 4),
                  t(Arr("PLRent", 7), 33), t(Arr("PLRent", 8), 5), t(Arr("PLRent", 10), 23)});

  // The client-variant reservation: the customer's fields only.
  customerpicker::RegisterTarget(QStringLiteral("dlgUpdateOrderCorlin"), [](const PickedRow& row) {
    Form* f = forms::LoadedForm(QStringLiteral("dlgUpdateOrderCorlin"));
    if (!f) return;
    forms::SetControlTag(f, Arr("txtUpdate", 0), row.Cell(1));
    forms::SetControlText(f, Arr("txtUpdate", 0), row.Cell(2));
    SetIndex(f, QStringLiteral("CbCustType"), row.Cell(13));
    static const int cells[] = {4, 28, 33, 5, 15, 16, 17, 18};
    for (int i = 0; i < 8; ++i) forms::SetControlText(f, Arr("txtUpdate", i + 1), row.Cell(cells[i]));
  });

  // Addresses: postcode, address and the rest into three fields.
  const auto address = [](const QString& key, const QString& formName, int zip, int addr, int rest,
                          QList<int> phones = {}) {
    addresspicker::RegisterTarget(key, [=](const addresspicker::PickedAddress& a) {
      Form* f = forms::LoadedForm(formName);
      if (!f) return;
      forms::SetControlText(f, Arr("txtUpdate", zip), a.zipCode);
      forms::SetControlText(f, Arr("txtUpdate", addr), a.address);
      forms::SetControlText(f, Arr("txtUpdate", rest), a.rest);
      // The area code starts a phone number not yet typed; a number already
      // there is kept.
      for (int i : phones) {
        auto* box = f->findChild<QLineEdit*>(Arr("txtUpdate", i));
        if (box && box->text().trimmed().isEmpty()) box->setText(a.areaCode + u'-');
      }
    });
  };
  address(QStringLiteral("Company"), QStringLiteral("dlgUpdateCompany"), 7, 9, 10, {11, 12});
  address(QStringLiteral("dlgUpdateOrderCorlin"), QStringLiteral("dlgUpdateOrderCorlin"), 5, 6, 7);
  return true;
}();

}  // namespace
