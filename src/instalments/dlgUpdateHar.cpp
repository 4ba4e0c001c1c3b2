/*
 * Creates or changes one row of Good_HarMst, the instalment contract, and shows what its payments
 * in Good_HarSub add up to. The constructor builds the widgets, Form_Load fills the lists, and for
 * a stored contract Sp_GetHar then fills the fields and record.key. Goods, company and branch
 * travel as keys beside the names shown: the first two in the Tag of their boxes, the branch as
 * combo data. CheckRecord tests the fields and WriteRecord turns them into an INSERT or a call of
 * sU_Har. While gBusy is not 0, the click handlers and the end date proposal do nothing, so values
 * the form writes itself set off no further changes.
 */
#include "instalments/dlgUpdateHar.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "database/procedures/instalments.h"
#include "goods/dlgGoodSelect.h"
#include "instalments/HarEditorFields.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

FORM_FACTORY(dlgUpdateHar);

using namespace vb;

namespace {

// The same string names the form, the hand-back target and the caller given to both pickers, so
// the uses have to stay equal for a choice to find its way back.
const QString kHarEditorName = QStringLiteral("dlgUpdateHar");
const QString kHarAgentTitle = QStringLiteral("    --   영업소   --");
const QString& kHarGoneMessage = database::instalments::kContractEditGoneMessage;

// The goods picker writes the chosen goods into txtUpdate(1).
const bool kHarGoodsPickerRow = [] {
  // Runs during static initialisation. kHarEditorName is already built by then because objects in
  // one source file are initialised in the order they are defined; keep it above. The form is
  // looked up when a choice arrives, so no pointer to a closed editor is kept.
  handback::Register<goodspicker::PickedGoods>(handback::kGoods, kHarEditorName,
                                               [](const goodspicker::PickedGoods& picked) {
                                                 goodspicker::WriteInstalment(forms::Existing<dlgUpdateHar>(), picked);
                                               });
  return true;
}();

// Text without a whole number becomes SQL NULL and not 0, so a fee left out stays distinct from a
// fee of 0.
QVariant HarNumberOrNull(const QLineEdit* box) {
  const std::optional<qint64> n = WholeWonValue(box->text());
  return n ? QVariant(*n) : QVariant();
}
// A blank Tag means nothing was picked and is stored as NULL. Text that is not a number would
// convert to 0, so the Tag must hold a numeric key.
QVariant HarKeyOrNull(const QString& tag) {
  return tag.trimmed().isEmpty() ? QVariant() : QVariant(tag.trimmed().toLongLong());
}

}  // namespace

// Sets up widgets, input limits and signals; list entries and default values wait for Form_Load,
// because they depend on pboolAdd, which the opener sets after construction.
dlgUpdateHar::dlgUpdateHar() : EditorForm(kHarEditorName, true) {
  SetCaption(QStringLiteral("할부금 등록"));
  auto* root = new QVBoxLayout(this);
  Label6 = BoldLabel(QStringLiteral("할부금 등록"), QStringLiteral("Label6"));
  auto* band = new QHBoxLayout;
  band->addWidget(Label6);
  band->addWidget(new QLabel(QStringLiteral("(상품구매시 할부로 구매하신 내역에 대해서 관리 합니다.)"), this));
  band->addStretch();
  band->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this));
  root->addLayout(band);

  // Box 13 is made apart because the remark is a QPlainTextEdit and txtUpdate holds QLineEdit; its
  // frame still sits in PLtxtBack under 13.
  instalments::MakeFieldBoxes(this, txtUpdate, PLtxtBack, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  txtUpdate13 = instalments::MakeMemo(this, PLtxtBack, 13, 255);
  for (int i : {0, 9, 10, 11, 12}) txtUpdate(i)->setReadOnly(true);
  // Grey is not the same as read-only here: goods, company and both dates (1 to 4) are grey but
  // can be typed in, while 0 and 9 to 12 are filled by the program.
  for (int i : {0, 1, 2, 3, 4, 9, 10, 11, 12}) GreyField(txtUpdate(i));
  // The key in navy, what is paid in dark blue, what remains in dark red.
  for (const auto& [i, colour] : {std::pair{0, QColor(0, 0, 128)}, std::pair{9, QColor(0, 0, 64)},
                                  std::pair{10, QColor(0, 0, 64)}, std::pair{11, QColor(128, 0, 0)},
                                  std::pair{12, QColor(128, 0, 0)}}) {
    QPalette pal = txtUpdate(i)->palette();
    pal.setColor(QPalette::Text, colour);
    txtUpdate(i)->setPalette(pal);
  }
  for (int i : {0, 3, 4}) {
    txtUpdate(i)->setAlignment(Qt::AlignCenter);
    KeepBoxWideFor(txtUpdate(i), 10);
  }
  for (int i : {5, 6, 7, 8, 9, 10, 11, 12}) txtUpdate(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (int i : {5, 6, 7, 8}) InstallFocusTint(txtUpdate(i), PLtxtBack(i));
  InstallFocusTint(txtUpdate13, PLtxtBack(13));
  // Amounts are whole won: nothing but digits gets in.
  for (int i : {5, 7, 8}) InstallWholeWonField(txtUpdate(i));
  // The rate is no won amount: it is saved as text, so it gets a numeric key filter and a length
  // limit in place of the whole-won rule.
  InstallNumericKeys(txtUpdate(6));
  InstallByteLimit(txtUpdate(6), 5);
  for (int i : {1, 2}) InstallByteLimit(txtUpdate(i), 80);
  for (int i : {3, 4}) InstallByteLimit(txtUpdate(i), 10);
  SetInputMode(txtUpdate13, InputMode::Korean);

  LblKey = NamedLabel(QStringLiteral("1. 할부정보"), QStringLiteral("LblKey"));
  PLAgent = new QFrame(this);
  PLAgent->setObjectName(QStringLiteral("PLAgent"));
  auto* agentLay = new QHBoxLayout(PLAgent);
  agentLay->setContentsMargins(0, 0, 0, 0);
  CbStatus = new QComboBox(this);
  CbCnt = new QComboBox(this);
  CbPayDt = new QComboBox(this);
  CbAgentCd = new QComboBox(PLAgent);
  agentLay->addWidget(CbAgentCd);
  // Combos need the filter too, or eventFilter would not see Enter pressed in them.
  for (QComboBox* c : {CbStatus, CbCnt, CbPayDt, CbAgentCd}) c->installEventFilter(this);
  BtnSerch.Set(0, new QPushButton(QStringLiteral("상품 검색"), this));
  BtnSerch.Set(1, new QPushButton(QStringLiteral("회사 검색"), this));
  // One index serves both pairs: for searches 0 is goods and 1 company, for the date buttons 0 is
  // the start and 1 the end.
  for (int i : {0, 1}) {
    BtnDtSelect.Set(i, new QPushButton(QStringLiteral("달력"), this));
    BtnDtCancel.Set(i, new QPushButton(QStringLiteral("취소"), this));
    connect(BtnSerch(i), &QPushButton::clicked, this, [this, i] { BtnSerch_Click(i); });
    connect(BtnDtSelect(i), &QPushButton::clicked, this, [this, i] { BtnDtSelect_Click(i); });
    connect(BtnDtCancel(i), &QPushButton::clicked, this, [this, i] { BtnDtCancel_Click(i); });
  }

  auto section = [this, root](QWidget* heading) {
    root->addWidget(heading);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    return grid;
  };
  // A required field's "※" stands in red before its label.
  auto put = [this](QGridLayout* g, int row, int col, const QString& label, QList<QWidget*> cells, int span = 1) {
    auto* caption = new QLabel(label, this);
    if (label.startsWith(u'※')) {
      caption->setTextFormat(Qt::RichText);
      // The label turns into rich text here, so the rest of it is escaped; otherwise a character
      // such as < would be read as markup.
      caption->setText(QStringLiteral("<span style=\"color:#c00000\">※</span>") + label.mid(1).toHtmlEscaped());
    }
    // A logical column takes two grid columns, caption then cell: column 1 puts its caption in
    // grid column 2 and its cell in 3. A span of 3 from column 0 covers grid columns 1 to 3, the
    // full width.
    g->addWidget(caption, row, col * 2);
    auto* cell = new QHBoxLayout;
    // The first widget takes the spare width, so buttons after it keep their own size.
    for (QWidget* w : cells) cell->addWidget(w, w == cells.first() ? 1 : 0);
    g->addLayout(cell, row, col * 2 + 1, 1, span);
  };
  QGridLayout* a = section(LblKey);
  put(a, 0, 0, QStringLiteral("※ 할부번호"), {PLtxtBack(0)});
  put(a, 0, 1, QStringLiteral("※ 할부상태"), {CbStatus});
  put(a, 1, 0, QStringLiteral("※ 할부상품"), {PLtxtBack(1), BtnSerch(0)}, 3);
  put(a, 2, 0, QStringLiteral("※ 할부회사"), {PLtxtBack(2), BtnSerch(1)}, 3);
  put(a, 3, 0, QStringLiteral("※ 할부시작일"), {PLtxtBack(3), BtnDtSelect(0), BtnDtCancel(0)});
  put(a, 3, 1, QStringLiteral("※ 할부종료일"), {PLtxtBack(4), BtnDtSelect(1), BtnDtCancel(1)});
  put(a, 4, 0, QStringLiteral("※ 총개월수"), {CbCnt});
  put(a, 4, 1, QStringLiteral("※ 할부원금"), {PLtxtBack(5)});
  put(a, 5, 0, QStringLiteral("금    리"), {PLtxtBack(6)});
  put(a, 5, 1, QStringLiteral("수 수 료"), {PLtxtBack(7)});
  put(a, 6, 0, QStringLiteral("※ 월납입일"), {CbPayDt});
  put(a, 6, 1, QStringLiteral("※ 월납입액"), {PLtxtBack(8)});
  put(a, 7, 0, QStringLiteral("지급영업소"), {PLAgent});
  QGridLayout* b = section(new QLabel(QStringLiteral("2. 납입정보"), this));
  put(b, 0, 0, QStringLiteral("납입회차"), {PLtxtBack(9)});
  put(b, 0, 1, QStringLiteral("납입금액"), {PLtxtBack(10)});
  put(b, 1, 0, QStringLiteral("잔여회차"), {PLtxtBack(11)});
  put(b, 1, 1, QStringLiteral("잔여금액"), {PLtxtBack(12)});
  QGridLayout* c = section(new QLabel(QStringLiteral("3. 비고사항"), this));
  put(c, 0, 0, QStringLiteral("비고사항"), {PLtxtBack(13)}, 3);

  MonthView = AddCalendarPanel();
  MonthView->installEventFilter(this);
  connect(MonthView, &MonthView::DateClick, this, [this](const QDate& d) { MonthView_DateClick(d); });
  // A typed date is masked; a whole one moves on (the start to the end, the end to the months).
  for (int i : {3, 4})
    connect(txtUpdate(i), &QLineEdit::textChanged, this, [this, i] {
      // The busy test comes first, so a date written by the form itself neither gets masked here
      // nor moves the focus.
      if (gBusy != 0 || !TypedDateComplete(txtUpdate(i))) return;
      // The end is proposed before the focus moves to it, so the selection made below covers the
      // proposal and typing replaces it.
      if (i == 3) ProposeEndDate();
      if (i == 4) {
        CbCnt->setFocus();
        return;
      }
      txtUpdate(4)->setFocus();
      SelectAllText(txtUpdate(4));
    });
  // Qt runs this after the handler above. A second proposal from the same start and months writes
  // the same end date again, so the overlap does no harm.
  connect(txtUpdate(3), &QLineEdit::textChanged, this, [this] {
    if (txtUpdate(3)->text().trimmed().size() == 10) ProposeEndDate();
  });
  // Another number of months moves a proposed end date along; an end date that differs from the
  // last proposal is left alone.
  connect(CbCnt, &QComboBox::currentIndexChanged, this, [this] { ProposeEndDate(); });

  AddSaveCloseRow(root);

  QList<QWidget*> order{txtUpdate(1), txtUpdate(2), txtUpdate(3), txtUpdate(4), CbCnt, txtUpdate(5),
                        txtUpdate(6), txtUpdate(7), CbPayDt, txtUpdate(8), CbAgentCd, txtUpdate13,
                        BtnFunc(0), BtnFunc(1)};
  // setTabOrder links two widgets at a time, so the pairs have to be set from first to last for
  // the chain to hold.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// For a new contract this also loads the branch list. A stored one gets that list from Sp_GetHar,
// which knows its branch. The busy guard covers the filling of the combos, which would otherwise
// signal changes.
void dlgUpdateHar::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    CbStatus->clear();
    CbStatus->addItems({QStringLiteral("할부진행"), QStringLiteral("할부완료")});
    CbStatus->setCurrentIndex(0);
    MonthView->SetValue(appclock::Today());
    CbCnt->clear();
    // Row and value differ by one: 12 months is row 11. Loading subtracts 1 and checking, saving
    // and proposing add 1, so the list has to start at 1 without gaps; the payment days below
    // follow the same rule.
    for (int n = 1; n <= 60; ++n) CbCnt->addItem(QString::number(n) + QStringLiteral("개월"));
    CbPayDt->clear();
    for (int n = 1; n <= 31; ++n) CbPayDt->addItem(QString::number(n) + QStringLiteral("일"));
    CbCnt->setCurrentIndex(0);
    CbPayDt->setCurrentIndex(0);
    PlMonthView->hide();
    // Leaves just the lambda, so the focus is still set at the end.
    if (!pboolAdd) return;
    // Shown in place of a number; WriteRecord takes the key from record.key and does not read this
    // box.
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    DBOpenConnectionWithRetry();
    // Proposes the branch of the login; a gAgentCd of 0 passes an empty code.
    SetComboAgent(CbAgentCd, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), kHarAgentTitle);
    DBCloseAll();
  });
  txtUpdate(1)->setFocus();
}

// Payments are summed per contract in a subquery before the join, so the contract stays one row
// however many payments it has. The LEFT JOINs keep a contract without payments, company or goods,
// and COALESCE turns missing sums into 0. With 60 instalments, a principal of 6000000 and one
// payment of 100000, it shows 1 and 100000 paid, 59 and 5900000 remaining.
void dlgUpdateHar::Sp_GetHar(qint32 harMstCd) {
  LoadRecord(
      QStringLiteral("SELECT M.HarMstCd, M.HarStatus, M.GoodCd, G.GoodNm, M.HarCorpCd, C.CorpNm, M.HS_DT, M.HE_DT, "
                     "M.HarCnt, M.HarAmt, M.HarRate, M.HarSuSu, M.HarPayDt, M.HarMonthAmt, M.Remark, M.AgentCd, "
                     "COALESCE(P.PaidCnt, 0) AS PaidCnt, COALESCE(P.PaidToTalAmt, 0) AS PaidToTalAmt, "
                     "COALESCE(M.HarCnt, 0) - COALESCE(P.PaidCnt, 0) AS RemainCnt, "
                     "COALESCE(M.HarAmt, 0) - COALESCE(P.PaidToTalAmt, 0) AS RemainAmt FROM Good_HarMst M "
                     "LEFT JOIN (SELECT HarMstCd, COUNT(*) AS PaidCnt, SUM(PaidAmt) AS PaidToTalAmt "
                     "FROM Good_HarSub GROUP BY HarMstCd) P ON P.HarMstCd = M.HarMstCd "
                     "LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd "
                     "WHERE M.HarMstCd = ?"),
      {harMstCd}, kHarGoneMessage,
      [&](adodb::Recordset& rs) {
        const auto text = [&rs](const char* column) { return rs.Text(QString::fromLatin1(column)).trimmed(); };
        const auto won = [&rs](const char* column) { return Won(rs.Value(QString::fromLatin1(column)).toLongLong()); };
        // Counts and totals ask for a visible zero, so a contract without payments shows 0 paid.
        const auto count = [&rs](const char* column) {
          return Won(rs.Value(QString::fromLatin1(column)).toLongLong(), WonZero::Shown);
        };
        // This marks the load as successful: WriteRecord refuses a change while record.key is
        // empty.
        record.key = text("HarMstCd");
        txtUpdate(0)->setText(text("HarMstCd"));
        CbStatus->setCurrentIndex(text("HarStatus") == QLatin1String("1") ? 1 : 0);
        txtUpdate(1)->setText(text("GoodNm"));
        // The box shows the name, but the check and the save work with the key in the Tag.
        SetTagOf(txtUpdate(1), text("GoodCd"));
        txtUpdate(2)->setText(text("CorpNm"));
        SetTagOf(txtUpdate(2), text("HarCorpCd"));
        txtUpdate(3)->setText(text("HS_DT"));
        txtUpdate(4)->setText(text("HE_DT"));
        txtUpdate(5)->setText(won("HarAmt"));
        txtUpdate(6)->setText(text("HarRate"));
        txtUpdate(7)->setText(won("HarSuSu"));
        txtUpdate(8)->setText(won("HarMonthAmt"));
        // The list starts at 1, so a stored 60 selects row 59. A missing count reads as 0 and
        // gives row -1, which is no selection.
        CbCnt->setCurrentIndex(text("HarCnt").toInt() - 1);
        CbPayDt->setCurrentIndex(text("HarPayDt").toInt() - 1);
        SetTagOf(PLAgent, text("AgentCd"));
        txtUpdate(9)->setText(count("PaidCnt"));
        txtUpdate(10)->setText(count("PaidToTalAmt"));
        txtUpdate(11)->setText(count("RemainCnt"));
        txtUpdate(12)->setText(count("RemainAmt"));
        txtUpdate13->setPlainText(text("Remark"));
        // A branch that is closed meanwhile stays the contract's branch.
        SetComboAgent(CbAgentCd, TagOf(PLAgent), kHarAgentTitle, StoredCode::Hold);
      },
      [this] { record.key.clear(); });
}

// Both pickers are modal, and the chosen goods come back through the hand-back registered above.
// The focus moves on after Trap, whether or not something was picked.
void dlgUpdateHar::BtnSerch_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    if (index == 0) {
      auto& picker = forms::Get<dlgGoodSelect>();
      picker.nType = 0;
      picker.nFrm = kHarEditorName;
      picker.BtnFunc(2)->hide();
      picker.ShowModal();
    } else {
      auto& search = forms::Get<dlgSerchCustom>();
      search.nType = kHarEditorName;
      search.CbSerch->setCurrentIndex(1);
      // Typed text seeds the search while no company is picked; with a key in the Tag the box
      // holds a chosen name, which is not searched for again.
      if (TagOf(txtUpdate(2)).trimmed().isEmpty()) search.TxtSerch->setText(txtUpdate(2)->text());
      search.ShowModal();
    }
  });
  txtUpdate(index == 0 ? 2 : 3)->setFocus();
}

void dlgUpdateHar::BtnDtSelect_Click(int index) {
  if (gBusy != 0) return;
  // Both dates share one calendar, so the target box is remembered here for MonthView_DateClick to
  // write to.
  calendarField_ = index == 0 ? 3 : 4;
  ToggleCalendarPanel(PlMonthView, MonthView, txtUpdate(calendarField_)->text().trimmed());
}

void dlgUpdateHar::BtnDtCancel_Click(int index) {
  if (gBusy != 0) return;
  // An emptied end date is open to a new proposal the next time the start or the months change.
  txtUpdate(index == 0 ? 3 : 4)->clear();
}

// A contract of N months from its start ends the day before the same day N
// months on, as the consumables' next date follows their cycle. A date the
// user gave, or the stored one, stays.
void dlgUpdateHar::ProposeEndDate() {
  if (gBusy != 0) return;
  // A half-typed or impossible date gives an invalid QDate, and nothing is proposed until it is
  // whole.
  const QDate start = QDate::fromString(txtUpdate(3)->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!start.isValid()) return;
  const QString end = txtUpdate(4)->text().trimmed();
  if (!end.isEmpty() && end != proposedEnd_) return;
  // Row 11 is 12 months: a start of 2024-01-05 goes to 2025-01-05 and, less a day, to 2025-01-04.
  // addMonths stops at the month's last day, so one month from 2024-01-31 goes to 2024-02-29 and
  // ends on 2024-02-28.
  proposedEnd_ = start.addMonths(CbCnt->currentIndex() + 1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  // Without the guard, writing a whole date into box 4 would run its handler and pull the focus to
  // the months.
  BusyGuard busy(this);
  txtUpdate(4)->setText(proposedEnd_);
}

void dlgUpdateHar::MonthView_DateClick(const QDate& date) {
  if (gBusy != 0) return;
  // Writing the start date runs its textChanged handlers, which propose the end date before the
  // focus moves.
  txtUpdate(calendarField_)->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
  PlMonthView->hide();
  if (calendarField_ == 3) txtUpdate(4)->setFocus();
  else CbCnt->setFocus();
}

void dlgUpdateHar::btnMonthView_Click(int index) {
  MonthView->SetValue(appclock::Today());
  if (index == 0) MonthView_DateClick(appclock::Today());
  else PlMonthView->hide();
}

// Goods and company need a picked key; amounts are whole won above 0, the
// fee 0 or more; the dates are real days.
bool dlgUpdateHar::CheckRecord() {
  // The checks stop at the first that fails, so one message appears at a time, in the order of
  // this chain.
  if (!CheckRequiredPicked(txtUpdate(1), QStringLiteral("할부상품")) ||
      !CheckRequiredPicked(txtUpdate(2), QStringLiteral("할부기관")) ||
      !CheckRequired(txtUpdate(5), QStringLiteral("할부원금")) || !CheckRequired(txtUpdate(8), QStringLiteral("월납입액")))
    return false;
  // An unreadable amount counts as 0 and is refused along with a real 0.
  for (int i : {5, 8})
    if (WholeWonValue(txtUpdate(i)->text()).value_or(0) <= 0) {
      const QString name = i == 5 ? QStringLiteral("할부원금") : QStringLiteral("월납입액");
      MsgBox(name + QStringLiteral(" : ") + name + QStringLiteral("은(는) 0보다 커야 합니다."), vbOKOnly + vbCritical,
             name);
      txtUpdate(i)->setFocus();
      return false;
    }
  if (!CheckDateText(txtUpdate(3)) || !CheckDateText(txtUpdate(4))) return false;
  const qint64 principal = WholeWonValue(txtUpdate(5)->text()).value_or(0);
  const qint64 monthly = WholeWonValue(txtUpdate(8)->text()).value_or(0);
  // Asks, and does not forbid: 12 months of 110000 make 1320000, more than a principal of 1200000,
  // and a No refuses the save. An equal or smaller total passes without a question. The product is
  // computed in 64 bits because monthly is a qint64.
  if (monthly * (CbCnt->currentIndex() + 1) > principal &&
      MsgBox(QStringLiteral("할부대금 : 개월수 * 월납입액이 할부원금보다 많습니다. 그래도 계속 진행 하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("할부대금")) != vbYes)
    return false;
  return true;
}

void dlgUpdateHar::SaySaved() { SayDone(QStringLiteral("할부금 정보를 "), QStringLiteral("할부금 정보")); }

// One statement; a change needs its row, and an edit whose load found none
// never inserts one. A change goes through sU_Har, which renames the cash
// rows of the contract's payments with it.
bool dlgUpdateHar::WriteRecord() {
  if (!pboolAdd && record.key.isEmpty()) {
    DBErrorMessage(adodb::kErrProcedure, kHarGoneMessage);
    return false;
  }
  const QVariant staff = gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant();
  // No selection, the first row and a row carrying the title's data all mean no branch and are
  // stored as NULL.
  const QVariant agent = CbAgentCd->currentIndex() > 0 && CbAgentCd->currentData().toInt() != kComboTitleData
                             ? QVariant(CbAgentCd->currentData().toLongLong())
                             : QVariant();
  // These 14 values serve both statements by position: their order has to match the INSERT columns
  // and, after the key, the parameters of sU_Har. A value added or moved here must change in both.
  const QVariantList values = {CbStatus->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                               HarKeyOrNull(TagOf(txtUpdate(1))),
                               HarKeyOrNull(TagOf(txtUpdate(2))),
                               TextOrNull(txtUpdate(3)->text()),
                               TextOrNull(txtUpdate(4)->text()),
                               CbCnt->currentIndex() + 1,
                               HarNumberOrNull(txtUpdate(5)),
                               TextOrNull(txtUpdate(6)->text()),
                               HarNumberOrNull(txtUpdate(7)),
                               CbPayDt->currentIndex() + 1,
                               HarNumberOrNull(txtUpdate(8)),
                               TextOrNull(txtUpdate13->toPlainText()),
                               agent,
                               staff};
  if (pboolAdd)
    return DBExecute(QStringLiteral("INSERT INTO Good_HarMst (HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, "
                                    "HarRate, HarSuSu, HarPayDt, HarMonthAmt, Remark, AgentCd, AdminCd, RegDt) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                     values);
  return DBExecute(QStringLiteral("EXEC sU_Har ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                   QVariantList{record.key.toLongLong()} + values);
}

// Enter moves on through the fields; in the goods and company fields it
// opens their picker, in the dates their calendar.
bool dlgUpdateHar::eventFilter(QObject* watched, QEvent* e) {
  if (IsEnterPress(e)) {
    if (watched == MonthView) {
      MonthView_DateClick(MonthView->Value());
      return true;
    }
    if (watched == txtUpdate(1) || watched == txtUpdate(2)) {
      BtnSerch_Click(watched == txtUpdate(1) ? 0 : 1);
      return true;
    }
    // The remark keeps Enter for a new line; returning true stops the box from handling the same
    // key press again.
    if (watched == txtUpdate13) {
      int ascii = kKeyEnter;
      EnterNewLine(ascii, txtUpdate13);
      return true;
    }
    // A field hands the focus to its right neighbour. Both dates are in this chain, so Enter moves
    // on from them, and the last entry is just a target, as Enter in the remark is handled above.
    QWidget* const order[] = {txtUpdate(3), txtUpdate(4), CbCnt,     txtUpdate(5), txtUpdate(6), txtUpdate(7),
                              CbPayDt,      txtUpdate(8), CbAgentCd, txtUpdate13};
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
      if (watched == order[i]) {
        order[i + 1]->setFocus();
        // Selecting the text lets typing replace the old value; for a combo or the remark the cast
        // gives null and there is nothing to select.
        if (auto* box = qobject_cast<QLineEdit*>(order[i + 1])) SelectAllText(box);
        return true;
      }
  }
  return Form::eventFilter(watched, e);
}
