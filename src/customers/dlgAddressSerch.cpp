/*
 * Finds an address by the name of its district, lets the user add the rest and hands the result to
 * the editor that asked. A search fills the grid, whose hidden columns carry what the user needn't
 * see; taking a row copies it into the preview field and a hidden label, and applying reads it
 * from there. The opener is known only by the key in the Tag of lblAddrType, which must be set
 * before the address is applied. The handlers do nothing while gBusy is not 0.
 */
#include "customers/dlgAddressSerch.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgAddressSerch);

using namespace vb;


namespace {
// An empty part still adds its blank: "A", "B", "C" and "" give "A B C " with a blank at the end.
QString Join(const QStringList& parts) { return parts.join(u' '); }
}  // namespace

dlgAddressSerch::dlgAddressSerch() : Form(QStringLiteral("dlgAddressSerch")) {
  // Enter has its own meaning here: it searches in the first field, takes the row in the grid and
  // applies in the last field. Moving on to the next control would get in the way.
  EnterToNext = false;
  SetCaption(QStringLiteral("주소찾기"));
  resize(560, 480);
  auto* root = new QVBoxLayout(this);
  lblAddrType = new QLabel(QStringLiteral("찾을 동/면/읍의 이름을 입력하십시오."), this);
  lblAddrType->setObjectName(QStringLiteral("lblAddrType"));
  root->addWidget(lblAddrType);
  auto* search = new QHBoxLayout;
  txtAddress = new QLineEdit(this);
  txtAddress->setMaxLength(40);
  SetInputMode(txtAddress, InputMode::Korean);
  BtnAddressSerch = new QPushButton(QStringLiteral("찾기(F5)"), this);
  search->addWidget(txtAddress, 1);
  search->addWidget(BtnAddressSerch);
  root->addLayout(search);
  Label1.Set(2, new QLabel(QStringLiteral("▶ 검색된 주소를 선택하시고, 나머지 주소를 입력하여 주십시오. !"), this));
  root->addWidget(Label1(2));
  fpSpread1 = new Spread(this);
  root->addWidget(fpSpread1, 1);
  auto* chosen = new QHBoxLayout;
  Label1.Set(1, new QLabel(QStringLiteral("■ 선택한 주소 : "), this));
  txtPostAddress = new QLineEdit(this);
  txtPostAddress->setReadOnly(true);
  QPalette grey = txtPostAddress->palette();
  grey.setColor(QPalette::Base, QColor(0xF7, 0xF7, 0xF7));
  txtPostAddress->setPalette(grey);
  // Never shown; it keeps the postcode of the row taken until the address is applied.
  Label2 = new QLabel(this);
  Label2->hide();
  chosen->addWidget(Label1(1));
  chosen->addWidget(txtPostAddress, 1);
  chosen->addWidget(Label2);
  root->addLayout(chosen);
  auto* rest = new QHBoxLayout;
  Label1.Set(3, new QLabel(QStringLiteral("■ 나머지 주소 : "), this));
  txtLastAddress = new QLineEdit(this);
  txtLastAddress->setMaxLength(150);
  SetInputMode(txtLastAddress, InputMode::Korean);
  rest->addWidget(Label1(3));
  rest->addWidget(txtLastAddress, 1);
  root->addLayout(rest);
  auto* buttons = new QHBoxLayout;
  BtnAddressApply = new QPushButton(QStringLiteral("적용(F2)"), this);
  BtnAddressCancel = new QPushButton(QStringLiteral("닫기(E)"), this);
  buttons->addStretch();
  buttons->addWidget(BtnAddressApply);
  buttons->addWidget(BtnAddressCancel);
  root->addLayout(buttons);

  connect(BtnAddressSerch, &QPushButton::clicked, this, [this] { BtnAddressSerch_Click(); });
  connect(BtnAddressApply, &QPushButton::clicked, this, [this] { BtnAddressApply_Click(); });
  connect(BtnAddressCancel, &QPushButton::clicked, this, [this] { BtnAddressCancel_Click(); });
  connect(txtAddress, &QLineEdit::returnPressed, this, [this] { BtnAddressSerch_Click(); });
  connect(txtLastAddress, &QLineEdit::returnPressed, this, [this] { BtnAddressApply_Click(); });
  connect(fpSpread1, &Spread::Click, this, &dlgAddressSerch::fpSpread1_Click);
  connect(fpSpread1, &Spread::DblClick, this, &dlgAddressSerch::fpSpread1_DblClick);
  // The key code comes by reference, and setting it to 0 uses the key up, so the grid doesn't act
  // on Enter as well. For the arrow and page keys the row is taken through the event queue,
  // because at this moment the old row is still the active one.
  connect(fpSpread1, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (gBusy != 0) return;
    if (keyCode == 13) {
      TakeActiveRow();
      txtLastAddress->setFocus();
      keyCode = 0;
    } else if (keyCode == 38 || keyCode == 40 || keyCode == 33 || keyCode == 34) {
      // the arrow keys move first; the row they land on is taken afterwards
      QMetaObject::invokeMethod(this, [this] { TakeActiveRow(); }, Qt::QueuedConnection);
    }
  });
}

void dlgAddressSerch::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    Spread* s = fpSpread1;
    InitSpread(s);
    // Column 2 shows the full address and 3 the postcode. The hidden column 4 holds the address
    // without its lot number and 5 the area code; column 1 stays empty and hidden.
    s->SetMaxCols(5);
    s->SetMaxRows(0);
    s->SetColWidth(1, 5);
    s->SetColWidth(2, 52.5);
    s->SetColWidth(3, 10);
    s->SetText(1, 0, QStringLiteral("  "));
    s->SetText(2, 0, QStringLiteral("주소"));
    s->SetText(3, 0, QStringLiteral("우편번호"));
    s->SetScrollBars(Spread::ScrollBarsVertical);
    for (int c : {1, 3, 4, 5}) SetColAlign(s, c, 2);
    for (int c : {1, 4, 5}) HideCol(s, c);
  });
}

void dlgAddressSerch::BtnAddressSerch_Click() {
  if (gBusy != 0) return;
  const QString text = txtAddress->text().trimmed();
  // Blanks alone are turned away, since an empty text would be contained in every name and list
  // the whole table.
  if (text.isEmpty()) {
    MsgBox(QStringLiteral("검색하시고자 하는 해당동을 입력하여 주십시오."), vbOKOnly + vbInformation,
           QStringLiteral("주소 검색"));
    txtAddress->setFocus();
    return;
  }
  Trap([&] {
    std::unique_ptr<adodb::Connection> conn = OpenAddressDb(IsListedLicensee(QStringLiteral("CorlinRegNo")));
    // The typed text is matched as it stands, anywhere in the name.
    const adodb::ResultData rows = conn->Query(
        QStringLiteral("SELECT SIDO, GUGUN, DONG, BUNJI, ZIPCODE, ri, AREACODE FROM ZIPCODE WHERE ") +
            conn->SqlDialect().Contains(QStringLiteral("DONG")),
        {text});
    // The rows are already in memory, so the connection can be closed before a message box waits
    // for the user.
    conn->Close();
    Spread* s = fpSpread1;
    if (rows.rows.isEmpty()) {
      MsgBox(QStringLiteral("검색된 동이 없습니다."), vbOKOnly + vbExclamation, QStringLiteral("주소찾기"));
      ClearSpread(s, true);
      return;
    }
    s->SetMaxRows(int(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r) {
      const QVariantList& v = rows.rows[r];
      // A NULL becomes an empty text, so a place without a lot number or "ri" is still listed.
      auto at = [&](int i) { return v.value(i).isNull() ? QString() : v.value(i).toString(); };
      // The "ri" is selected sixth but belongs behind the district, hence index 5 after 2.
      const QString place = Join({at(0), at(1), at(2), at(5)});
      // Only the visible column gets the lot number; the address handed back comes from column 4,
      // without it.
      s->SetText(2, r + 1, Join({place, at(3)}));
      s->SetText(3, r + 1, at(4));
      s->SetText(4, r + 1, place);
      s->SetText(5, r + 1, at(6) + u' ');
    }
    HideCol(s, 4);
    HideCol(s, 5);
    s->SetActiveCell(2, 1);
    // Takes the first hit at once, so the user can apply it without clicking a row.
    TakeActiveRow();
    s->setFocus();
  });
}

// The one place that marks an address as chosen. Row 0 is the caption row and an empty grid has no
// valid row; in both cases the earlier choice stands.
void dlgAddressSerch::TakeActiveRow() {
  Spread* s = fpSpread1;
  const int row = s->ActiveRow();
  if (row < 1 || row > s->MaxRows()) return;
  txtPostAddress->setText(s->GetText(4, row));
  Label2->setText(s->GetText(3, row));
  chosen_ = true;
}

void dlgAddressSerch::fpSpread1_Click(int, int) {
  if (gBusy != 0) return;
  TakeActiveRow();
}

// Just moves on to the rest of the address; taking the row is left to the click handler.
void dlgAddressSerch::fpSpread1_DblClick(int, int) {
  if (gBusy != 0) return;
  if (fpSpread1->MaxRows() > 0) txtLastAddress->setFocus();
}

void dlgAddressSerch::BtnAddressApply_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    // Without a chosen address the opener keeps what it holds.
    if (chosen_) {
      addresspicker::PickedAddress a;
      a.zipCode = Label2->text();
      a.address = txtPostAddress->text();
      a.rest = txtLastAddress->text();
      // The area code is kept in no field, so it is read from the active row; without a valid row
      // it stays empty.
      const int row = fpSpread1->ActiveRow();
      if (row >= 1 && row <= fpSpread1->MaxRows()) a.areaCode = GetCellText(fpSpread1, 5, row);
      // Must come before Unload, while the key and the fields are still there. The key, such as
      // "Company", selects the writer registered for that editor.
      addresspicker::HandBack(lblAddrType->property("Tag").toString(), a);
    }
    // Reached without a choice too: the dialog then closes and nothing is handed back.
    Unload();
  });
}

void dlgAddressSerch::BtnAddressCancel_Click() {
  if (gBusy != 0) return;
  Unload();
}

// The keys call the button handlers, so the busy check covers them as well. They count as handled
// even when the handler returns at once.
bool dlgAddressSerch::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F5) {
    BtnAddressSerch_Click();
    return true;
  }
  if (key == Qt::Key_F2) {
    BtnAddressApply_Click();
    return true;
  }
  if (key == Qt::Key_Escape) {
    BtnAddressCancel_Click();
    return true;
  }
  return false;
}
