/*
 * Edits one branch row of the Agent table on a first tab and shows the goods that branch holds on
 * a second. An edit enters through Sp_GetAgent, which loads the form and fills it from two
 * queries; for a new branch the opener sets pboolAdd and loads the form with its defaults. Save
 * checks the name, may ask about a duplicate, and lets WriteRow choose INSERT or UPDATE by
 * pboolAdd. The area box holds two values that must stay in step: the visible name as text and its
 * code as tag. The database steps run inside Trap and share the global recordset gAdoRs.
 */
#include "staff/dlgUpdateAgent.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/FinderRows.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "staff/StaffCommon.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateAgent);

using namespace vb;

namespace {
// The constant exists for the side effect of its initialiser, which registers the boxes a picker
// may write to before any editor is built. The key "dlgUpdateAgent_10" must equal the nFrmNm set
// in BtnSelect_Click, and "AGENT" the name passed in BtnSerchJuSo_Click, or the picked values find
// no target.
const bool kUpdateAgentPickerRows = [] {
  codepicker::RegisterField<dlgUpdateAgent>(QStringLiteral("dlgUpdateAgent_10"), 10);
  // The address search: postcode, address and the rest.
  addresspicker::RegisterFields<dlgUpdateAgent>(QStringLiteral("AGENT"), 5, 6, 7);
  return true;
}();

// The position in this list is the index used for LblTitle, PLtxtBack and txtUpdate everywhere
// below, so an entry cannot be moved or inserted without renumbering. The number is a length limit
// in bytes: 50 lets a branch name hold 25 Hangul syllables of two bytes.
const QList<StaffEditor::Field> kUpdateAgentFields = {{"영업소번호", 0}, {"영업소명", 50}, {"영업소장", 40},  {"전화번호", 15},
                           {"휴대번호", 15},  {"우편번호", 7},  {"주    소", 80},  {"상세주소", 80},
                           {"이 메 일", 80},  {"메모사항", 255}, {"지    역", 0}};
}  // namespace

dlgUpdateAgent::dlgUpdateAgent() : StaffEditor(QStringLiteral("dlgUpdateAgent"), QStringLiteral("영업소 등록")) {
  auto* root = new QVBoxLayout(this);
  AddTitle(root, QStringLiteral("영업소 등록"));
  Label5 = new QLabel(QStringLiteral("(영업소는 해당 영업소 데이터만 관리 합니다.)"), this);
  root->addWidget(Label5);
  SSTab1 = new QTabWidget(this);
  root->addWidget(SSTab1, 1);

  auto* page = new QWidget(SSTab1);
  auto* pageLay = new QVBoxLayout(page);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("1. 기본정보"), page));
  head->addStretch();
  head->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), page));
  pageLay->addLayout(head);
  // Index 9 is the memo, a multi-line widget kept in its own member, which is why the loops over
  // txtUpdate further down leave 9 out.
  txtUpdate9 = AddFields(page, kUpdateAgentFields, 9);
  QFont bold = LblTitle(1)->font();
  bold.setBold(true);
  LblTitle(1)->setFont(bold);
  CbStatus = new QComboBox(page);
  LblTitle.Set(31, new QLabel(QStringLiteral("영업소상태"), page));
  BtnSelect = new QPushButton(QStringLiteral("선택"), page);
  BtnCancel = new QPushButton(QStringLiteral("취소"), page);
  BtnSerchJuSo = new QPushButton(QStringLiteral("우편번호 검색"), page);

  auto* grid = new QGridLayout;
  // The field takes the stretch of its cell, so buttons passed as extra keep their natural width
  // at its right.
  auto add = [&](int row, QWidget* label, QWidget* field, QList<QWidget*> extra = {}) {
    grid->addWidget(label, row, 0);
    auto* cell = new QHBoxLayout;
    cell->addWidget(field, 1);
    for (QWidget* w : extra) cell->addWidget(w);
    grid->addLayout(cell, row, 1);
  };
  // The required mark stands before the caption; the caption alone names
  // the field for the required check.
  auto* nameLabel = new QWidget(page);
  auto* nameLay = new QHBoxLayout(nameLabel);
  nameLay->setContentsMargins(0, 0, 0, 0);
  nameLay->setSpacing(2);
  auto* mark = new QLabel(QStringLiteral("※"), nameLabel);
  mark->setFont(bold);
  nameLay->addWidget(mark);
  LblTitle(1)->setParent(nameLabel);
  nameLay->addWidget(LblTitle(1));
  nameLay->addStretch();
  add(0, LblTitle(0), PLtxtBack(0));
  add(1, nameLabel, PLtxtBack(1));
  add(2, LblTitle(31), CbStatus);
  // The status box occupies row 2, so fields 2 to 8 land one row below their index: the postcode,
  // index 5, goes to row 6 together with its search button. Area and memo then trade places, index
  // 10 in row 10 and index 9 in row 11.
  for (int i = 2; i <= 8; ++i) add(i + 1, LblTitle(i), PLtxtBack(i), i == 5 ? QList<QWidget*>{BtnSerchJuSo} : QList<QWidget*>{});
  add(10, LblTitle(10), PLtxtBack(10), {BtnSelect, BtnCancel});
  add(11, LblTitle(9), PLtxtBack(9));
  pageLay->addLayout(grid, 1);
  SSTab1->addTab(page, QStringLiteral("영업소정보"));
  fpSpread = new Spread(SSTab1);
  SSTab1->addTab(fpSpread, QStringLiteral("보유상품"));

  AddSaveCloseButtons(this, root, BtnFunc, [this](int i) { BtnFunc_Click(i); });
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });

  // Field rules.
  QLineEdit* key = txtUpdate(0);
  QFont kf = key->font();
  kf.setBold(true);
  key->setFont(kf);
  // Grey marks the two boxes that are not ordinary input: the number, which the database supplies,
  // and the area, which normally comes from the picker.
  for (int i : {0, 10}) {
    QPalette pal = txtUpdate(i)->palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 224));
    if (i == 10) pal.setColor(QPalette::Text, QColor(0, 0, 255));
    txtUpdate(i)->setPalette(pal);
  }
  SetInputMode(txtUpdate(10), InputMode::Off);
  // A typed area is no picked one: the code of an earlier pick must not stay.
  connect(txtUpdate(10), &QLineEdit::textEdited, this, [this] { codepicker::SetTag(txtUpdate(10), QString()); });
  InstallFieldRules({1, 2, 3, 4, 5, 6, 7, 8});
  // The area keeps its own colours: it moves as the others do, but is no typed field.
  staff::InstallArrowKeys(txtUpdate(10));
  connect(txtUpdate(10), &QLineEdit::returnPressed, this, [this] { OnEnter(10); });
  for (int i : {3, 4, 5}) InstallNumericKeys(txtUpdate(i));
  for (int i : {1, 2, 6, 7}) SetInputMode(txtUpdate(i), InputMode::Korean);
  SetInputMode(txtUpdate9, InputMode::Korean);
  SetInputMode(txtUpdate(8), InputMode::Latin);
  // Continues the Enter chain that OnEnter(1) leads into the combo box, which is no txtUpdate
  // field and so needs its own link to field 2.
  staff::InstallComboEnter(CbStatus, [this] { txtUpdate(2)->setFocus(); });
  resize(760, 560);
}

// The postcode at index 5 accepts numeric keys like the phone fields but must not get phone
// hyphens, so it is left out here.
void dlgUpdateAgent::FieldTyped(int i) {
  if (i == 3 || i == 4) MaskPhoneNo(txtUpdate(i));
}

// Puts the form in the state of a new branch. For an edit this runs first, through Load() in
// Sp_GetAgent, and the values of the row then replace these defaults.
void dlgUpdateAgent::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    CbStatus->clear();
    // The item index is what WriteRow stores in AgStatus, 0 for trading and 1 for stopped, so the
    // order of the two items is part of the data format.
    CbStatus->addItems({QStringLiteral("영업중"), QStringLiteral("영업중단")});
    CbStatus->setCurrentIndex(0);
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    InitGoodsGrid();
  });
  busy.Release();
  txtUpdate(1)->setFocus();
}

// The eleven columns stand in the order of the SELECT list of the goods query in Sp_GetAgent,
// whose result is bound without naming columns. A change on one side needs the same change on the
// other.
void dlgUpdateAgent::InitGoodsGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetMaxCols(11);
  s->SetMaxRows(0);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  const struct {
    QString title;
    double width;
  } cols[] = {{QStringLiteral("상태"), 6},      {QStringLiteral("상품번호"), 10}, {QStringLiteral("상품명"), 25},
              {QStringLiteral("셋트명"), 10},   {QStringLiteral("구분"), 10},     {QStringLiteral("규격"), 10},
              {GetGoodEtc1(), 10},              {GetGoodEtc2(), 10},              {QStringLiteral("시리얼"), 11},
              {QStringLiteral("매입단가"), 9},  {QStringLiteral("판매단가"), 9}};
  // Grid columns count from 1 and the array from 0, so column 3 takes cols[2], the goods name. Row
  // 0 is the header.
  for (int c = 1; c <= 11; ++c) {
    s->SetText(c, 0, cols[c - 1].title);
    s->SetColWidth(c, cols[c - 1].width);
  }
  SetColAlign(s, 1, 2);
  SetColAlign(s, 2, 2);
  SetCellColor(s, 3, -1, Spread::Rgb(241, 243, 250), 0);
  SetColNumber(s, 10);
  SetColNumber(s, 11);
}

void dlgUpdateAgent::Sp_GetAgent(qint32 AgentCd) {
  if (gBusy != 0) return;
  Load();
  BusyGuard busy;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT A.AgentCd, A.AgentNm, A.RePreNm, A.AgStatus, A.ZipCode, A.Address1, "
                                       "A.Address2, A.TelNo1, A.TelNo2, A.Email, A.Remark, A.RegDt, A.EditDt, A.AreaCd, "
                                       "B.Value1 AS AreaNm FROM Agent A LEFT JOIN BasicCode B ON A.AreaCd = B.BasicCd "
                                       "WHERE A.AgentCd = ?"),
                        {AgentCd})) {
      adodb::Recordset& rs = *gAdoRs;
      // The branch can vanish between listing and opening. The return leaves just the lambda, so
      // the goods query is skipped and the form keeps its defaults.
      if (rs.Eof()) {
        DBCloseAll();
        DBErrorMessage(3021, QStringLiteral("영업소 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
        return;
      }
      // These names follow the field indexes and not the SELECT list: entry 3 is TelNo1 and entry
      // 5 is ZipCode. Reading by name keeps the two orders independent.
      const char* columns[] = {"AgentCd",  "AgentNm", "RePreNm", "TelNo1", "TelNo2",
                               "ZipCode", "Address1", "Address2", "Email"};
      for (int i = 0; i <= 8; ++i) txtUpdate(i)->setText(rs.Text(QString::fromLatin1(columns[i])).trimmed());
      txtUpdate9->setPlainText(rs.Text(QStringLiteral("Remark")).trimmed());
      txtUpdate(10)->setText(rs.Text(QStringLiteral("AreaNm")).trimmed());
      // A NULL area becomes an empty tag, the same state as after BtnCancel_Click. Setting the
      // text from code does not emit textEdited, so the handler that drops the tag on typing stays
      // quiet here.
      codepicker::SetTag(txtUpdate(10), rs.IsNull(QStringLiteral("AreaCd")) ? QString()
                                                                            : rs.Text(QStringLiteral("AreaCd")).trimmed());
      // Any stored value other than "1", NULL included, shows as trading.
      CbStatus->setCurrentIndex(rs.Text(QStringLiteral("AgStatus")).trimmed() == QLatin1String("1") ? 1 : 0);
    }
    // The codes are turned into names by subqueries, so goods whose code has no BasicCode row
    // still appear, with an empty cell.
    if (DBOpenRecordset(
            QStringLiteral("SELECT func_GetSysCodeName('22', G.GoodStatus) AS StatusNm, G.GoodMNo, G.GoodNm, "
                           "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodType) AS TypeNm, "
                           "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodLevel) AS LevelNm, "
                           "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodUnit) AS UnitNm, "
                           "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodEtc1) AS Etc1Nm, "
                           "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodEtc2) AS Etc2Nm, "
                           "G.SerialNo, G.BuyAmt, G.SaleAmt1 FROM Good_Sub G WHERE G.GoodAgentCd = ? "
                           "ORDER BY G.MstCd_1, G.MstCd_2, G.MstCd_3, G.GoodNm"),
            {AgentCd})) {
      fpSpread->SetMaxRows(gAdoRs->RecordCount());
      fpSpread->SetDataSource(gAdoRs->Data());
    }
    DBCloseAll();
  });
}

// Two flags keep three outcomes apart. A refused duplicate sets declined and ends quietly;
// otherwise FinishSave gets ok, reports and closes on success, or leaves the editor open on
// failure.
void dlgUpdateAgent::Save() {
  if (gBusy != 0) return;
  // The caption names the field in the message, so blanks used to pad captions are taken out
  // first.
  if (!CheckRequired(txtUpdate(1), LblTitle(1)->text().remove(u' '))) return;
  bool ok = false, declined = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    const QString name = txtUpdate(1)->text().trimmed();
    // Just a new branch is checked, so renaming an existing one to a name already in use asks
    // nothing. The name is compared trimmed, as it will be stored.
    if (pboolAdd && !name.isEmpty()) {
      if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Agent WHERE AgentNm = ?"), {name})) return;
      if (gAdoRs->Int("Cnt") > 0 &&
          MsgBox(QStringLiteral("이미 등록된 동일한 영업소명이 있습니다. 그래도 등록을 계속하시겠습니까?"),
                 vbYesNo + vbInformation, QStringLiteral("중복 영업소명 확인!!!")) == vbNo) {
        DBCloseAll();
        declined = true;
        return;
      }
    }
    ok = WriteRow();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
  if (declined) return;  // nothing saved, the editor stays open
  FinishSave(ok, QStringLiteral("영업소"));
}

// Expects the connection that Save has opened and leaves closing it to Save. Errors are caught by
// the Trap around the call.
bool dlgUpdateAgent::WriteRow() {
  BusyGuard busy(this);
  auto text = [this](int i) { return staff::TextOrNull(txtUpdate(i)->text()); };
  // A typed area without a pick stores 0, an empty one NULL.
  const QVariant area = txtUpdate(10)->text().trimmed().isEmpty()
                            ? QVariant(QMetaType::fromType<qint64>())
                            : QVariant(FormatAmount(codepicker::Tag(txtUpdate(10)), QString()).toLongLong());
  // The eleven values follow the placeholders of both statements below, which list their columns
  // in the same order; a new column must enter all three at the same place. A combo box without a
  // selection reports index -1, which qMax turns into "0".
  QVariantList args{text(1), text(2), QString::number(qMax(0, CbStatus->currentIndex())),
                    text(3), text(4), text(5), text(6), text(7), text(8),
                    staff::TextOrNull(txtUpdate9->toPlainText()), area};
  bool ok;
  if (pboolAdd) {
    ok = DBExecute(QStringLiteral("INSERT INTO Agent (AgentNm, RePreNm, AgStatus, TelNo1, TelNo2, ZipCode, Address1, "
                                  "Address2, Email, Remark, AreaCd, RegDt) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                   args);
  } else {
    // The key comes from the number box, which Sp_GetAgent filled. For a new branch that box holds
    // a word instead of a number, and this path is not taken.
    args << txtUpdate(0)->text().trimmed().toLongLong();
    // An UPDATE that matches no row raises no SQL error, so this variant reports it as a failure
    // with the given message. RegDt stays as it was.
    ok = DBExecuteChanged(QStringLiteral("UPDATE Agent SET AgentNm = ?, RePreNm = ?, AgStatus = ?, TelNo1 = ?, "
                                             "TelNo2 = ?, ZipCode = ?, Address1 = ?, Address2 = ?, Email = ?, "
                                             "Remark = ?, AreaCd = ?, EditDt = getdate() WHERE AgentCd = ?"),
                          args,
                          QStringLiteral("영업소 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  }
  return ok;
}

// The picker runs modally and writes name and code back through the registered field. The present
// name is offered as search text if it has a code; a name typed by hand is not.
void dlgUpdateAgent::BtnSelect_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    auto& picker = forms::Get<dlgBasicCode>();
    picker.SetBasicType(QStringLiteral("64"));
    picker.nFrmNm = QStringLiteral("dlgUpdateAgent_10");
    if (!codepicker::Tag(txtUpdate(10)).isEmpty()) picker.TxtSerch->setText(txtUpdate(10)->text());
    picker.ShowModal();
  });
  txtUpdate(5)->setFocus();
}

// Clearing from code does not emit textEdited, so the tag has to be emptied here as well. The next
// save then stores NULL.
void dlgUpdateAgent::BtnCancel_Click() {
  txtUpdate(10)->clear();
  codepicker::SetTag(txtUpdate(10), QString());
}

// The search fills fields 5 to 7, then the caret goes behind the detail address so that the user
// can add to it.
void dlgUpdateAgent::BtnSerchJuSo_Click() {
  if (gBusy != 0) return;
  finders::OpenAddressSearch(QStringLiteral("AGENT"));
  txtUpdate(7)->setFocus();
  txtUpdate(7)->setCursorPosition(txtUpdate(7)->text().size());
}

// Leads Enter from field to field. Field 1 goes to the status box, 5 opens the address search,
// which ends in field 7 and so passes over 6, and 8 goes to the memo, which is no QLineEdit. The
// rest step to the next index, for example 2 to 3.
void dlgUpdateAgent::OnEnter(int i) {
  if (gBusy != 0) return;
  switch (i) {
    case 1: CbStatus->setFocus(); return;
    case 5: BtnSerchJuSo_Click(); return;
    case 8:
      txtUpdate9->setFocus();
      SelectAllText(txtUpdate9);
      return;
    case 10: return;
    default:
      txtUpdate(i + 1)->setFocus();
      SelectAllText(txtUpdate(i + 1));
      return;
  }
}

void dlgUpdateAgent::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) Save();
  else if (index == 1) Unload();
}
