#include "goods_trade/frmGoodSale.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/procedures/goods_sales.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGoodSale);

namespace {

const QString kGoodSaleModule = QStringLiteral("B0003");
const QString kGoodSaleTitle = QStringLiteral("판매관리");
const QString kGoodSaleAgentTitle = QStringLiteral("   -  영업소  -");
const QString kGoodSaleAdminTitle = QStringLiteral("   -  판매자  -");
constexpr int kGoodSaleListCols = 26;

// Columns 18 and 20 take the captions of two goods settings.
const GridColumn kGoodSaleColumns[kGoodSaleListCols] = {
    {"번호", 7, true, false, 0, 0},
    {"판매일시", 10, true, false, Spread::Rgb(241, 243, 250), Spread::Rgb(0, 0, 0)},
    {"상태", 7, true, false, Spread::Rgb(255, 255, 214), Spread::Rgb(0, 0, 0)},
    {"고객성명", 14, false, false, Spread::Rgb(247, 252, 241), Spread::Rgb(0, 0, 0)},
    {"사업자명", 13, false, false, 0, 0},
    {"휴대번호", 11, false, false, 0, 0},
    {"판매상품", 15, false, false, 0, 0},
    {"이외", 7, true, false, 0, 0},
    {"수량", 7, false, true, 0, 0},
    {"공급가액", 9, false, true, 0, 0},
    {"부가세", 9, false, true, 0, 0},
    {"총판매금액", 10, false, true, Spread::Rgb(247, 252, 241), Spread::Rgb(0, 0, 0)},
    {"입금금액", 9, false, true, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
    {"미수금액", 9, false, true, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
    {"", 0, false, false, 0, 0},
    {"배송여부", 8, true, false, 0, 0},
    {"배송일시", 10, true, false, 0, 0},
    {"", 11, false, false, 0, 0},
    {"배송비용", 9, false, true, 0, 0},
    {"", 11, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"메모사항", 40, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

QString GoodSaleCount(const QVariant& v) { return QLocale(QLocale::English).toString(v.toLongLong()); }

}  // namespace

frmGoodSale::frmGoodSale()
    : ListFrame({.name = QStringLiteral("frmGoodSale"),
                 .title = kGoodSaleTitle,
                 .module = kGoodSaleModule,
                 // "명 세 서" and "계 산 서" are shown disabled.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {4, "명 세 서"},
                              {6, "계 산 서"},
                              {kCmdClose, "닫기(E)"}},
                 .counters = {QStringLiteral("전체현황 : "), QStringLiteral("당일현황 : "), QStringLiteral("입금현황 : "),
                              QStringLiteral("미수현황 : ")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow}) {
  PlTile = Panel1;
  CbSend = AddFilter();
  AddBranchFilter(kGoodSaleAgentTitle, false);
  CbAdmin = AddFilter();
  resize(1100, 650);
}

void frmGoodSale::LoadFilters() {
  SetChoices(CbSerch,
             {QStringLiteral("판매처"), QStringLiteral("전화번호"), QStringLiteral("판매상품"), QStringLiteral("판매번호"),
              QStringLiteral("운송장"), QStringLiteral("비고사항")},
             0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("판매일시"), QStringLiteral("배송일시"),
              QStringLiteral("등록일시"), QStringLiteral("수정일시")},
             1);
  SetChoices(CbSend, {QStringLiteral(" - 계산서발행 -"), QStringLiteral("미발행"), QStringLiteral("발행완료")}, 0);
  TitleOnly(CbAdmin, kGoodSaleAdminTitle);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGoodSale::FillCombos() {
  ResetTabs({QStringLiteral("     전  체     "), QStringLiteral("     완  납     "), QStringLiteral("     미  납     ")});
  TabControl->SetTab(0);
  SetComboAdmin(CbAdmin, QString(), kGoodSaleAdminTitle, QString());
}

void frmGoodSale::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, kGoodSaleListCols, 20, 6);
  s->SetMaxRows(0);
  LayOutColumns(s, kGoodSaleColumns, kGoodSaleListCols);
  s->SetText(18, 0, GetGoodEtc5());
  s->SetText(20, 0, GetGoodEtc6());
  HideCol(s, 1);
  HideCol(s, 15);
  s->SetReDraw(true);
}

QVariantList frmGoodSale::SaleListArgs() const {
  QVariantList args;
  const QString text = TxtSerch->text().trimmed();
  for (int i = 0; i < 6; ++i) args << (CbSerch->currentIndex() == i && !text.isEmpty() ? QVariant(text) : QVariant());
  for (int i = 1; i <= 4; ++i)
    for (int d = 0; d < 2; ++d)
      args << (CbDays->currentIndex() == i ? QVariant(DtpDt(d)->Date().toString(QStringLiteral("yyyyMMdd"))) : QVariant());
  args << (CbSend->currentIndex() > 0 ? QVariant(QString::number(CbSend->currentIndex() - 1)) : QVariant());
  args << (CbAdmin->currentIndex() > 0 ? QVariant(CbAdmin->currentData().toLongLong()) : QVariant());
  if (gAgentCd != 0) args << QVariant(qint64(gAgentCd));
  else args << (CbAgent->currentIndex() > 0 ? QVariant(CbAgent->currentData().toLongLong()) : QVariant());
  const int tab = TabControl->Tab();
  args << (tab > 0 ? QVariant(QString::number(tab)) : QVariant());
  return args;
}

void frmGoodSale::SearchList() {
  BusyGuard busy;
  const QVariantList args = SaleListArgs();
  const QString marks = listwindow::ParamMarks(18);
  // The rows go into the grid as the statement steps them, the statement
  // sR_Sale runs, with no table of them made first.
  QVariantList params;
  const QString sql = database::goods_sales::SaleListSql(DBDialect(), args, params);
  Spread* s = fpSpread;
  s->SetReDraw(false);
  const bool read = DBFillGrid(s, sql, params);
  s->SetReDraw(true);
  if (read) {
    busy.Renew();
    const qint32 n = s->MaxRows();
    if (CheckRightReadSum(kGoodSaleModule) && DBOpenRecordset(QStringLiteral("EXEC sR_Sale_Top_Sum ") + marks, args) &&
        !gAdoRs->Eof()) {
      const struct {
        const char *caption, *count, *amount;
      } counters[] = {{"전체현황 : ", "TotalCnt", "TotalAmt"},
                      {"당일현황 : ", "ToDayCnt", "ToDayAmt"},
                      {"입금현황 : ", "PaidCnt", "PaidAmt"},
                      {"미수현황 : ", "DelayCnt", "DelayAmt"}};
      for (int i = 0; i < 4; ++i)
        PlMain(i)->setText(QString::fromUtf8(counters[i].caption) +
                           GoodSaleCount(gAdoRs->Value(QLatin1String(counters[i].count))) + QStringLiteral("건/") +
                           GoodSaleCount(gAdoRs->Value(QLatin1String(counters[i].amount))) + QStringLiteral("원"));
    }
    busy.Renew();
    ShowRecordCount(kGoodSaleTitle, n, 0);
  }
  busy.Renew();
}

void frmGoodSale::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    CbDays->setCurrentIndex(TabControl->Tab() == 2 ? 0 : 1);
  }
  BtnSerch_Click();
}

void frmGoodSale::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmGoodSale::RunCommand(int index) {
  switch (index) {
    case 0:
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateGoodSale>();
        editor.pboolAdd = true;
        ConnectEditor(editor);
        editor.ShowModal();
      });
      return;
    case 1:
      if (!HasRows()) return;
      EditChosenRow(Caption() + QStringLiteral(" 수정"), [this](const QString& key) {
        QPointer<dlgUpdateGoodSale> editor = &forms::Get<dlgUpdateGoodSale>();
        editor->SetCaption(QStringLiteral("판매 수정"));
        editor->Label6->setText(QStringLiteral("판매 수정"));
        editor->pboolAdd = false;
        ConnectEditor(*editor);
        editor->Sp_GetSale(key.toInt());
        // A sale deleted elsewhere closed the editor: nothing to show.
        return Loaded{editor && editor->IsLoaded() ? editor.data() : nullptr, key};
      });
      return;
    case 2:
      if (!HasRows()) return;
      DeleteChosenRow({.chooseTitle = QStringLiteral("판매내역 삭제"),
                       .question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 2, fpSpread->ActiveRow()) +
                                   QStringLiteral("일에 판매된 내역을 삭제하시겠습니까.?\r\n\r\n") +
                                   QStringLiteral("※ 삭제시 해당 상품의 상태가 렌탈가능으로 자동 변경 됩니다."),
                       .questionTitle = QStringLiteral("판매 삭제"),
                       .done = QStringLiteral("삭제완료 : 정상적으로 해당 상품에 대한 판매내역이 삭제 되었습니다."),
                       .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오.")},
                      QStringLiteral("EXEC sD_Sale ?"));
      return;
    case 3:
    case 5: CommonCommand(index); return;
    case 4:
    case 6:
      // No statement or tax invoice of a sale is defined: after the right
      // check the user is told so rather than met with nothing.
      if (!CheckRightPrint(kGoodSaleModule)) return;
      MsgBox(QStringLiteral("준비중 : 해당 기능은 지원되지 않습니다."), vbOKOnly + vbInformation,
             BtnFunc(index)->text().remove(u' '));
      return;
    default: return;
  }
}
