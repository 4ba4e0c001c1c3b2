/*
 * Lists rental orders in a read-only grid, one row each with a totals row beneath, and hands that
 * grid on to Excel or the print preview. A caller passes an OrderCondition to Sp_ShowRentData;
 * RentDetailSql turns it into a query with bound values, and each record is written to the grid as
 * it is read. The column table, the query's field order and the order of the writes have to agree:
 * 25 fields feed 22 columns, some cells being built from several fields. Loading the form lays the
 * columns out once, and each fill replaces only the rows. Buttons and keys do nothing while gBusy
 * is set.
 */
#include "statistics/dlgRentSumList.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "database/RentPeriod.h"
#include "database/procedures/customers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "statistics/SalesMeasures.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

FORM_FACTORY(dlgRentSumList);

namespace {

constexpr int kRentSumListCols = 22;
// Grid columns count from 1. Columns 16 to 21 take the query's fields 18 to 23 and get the sum
// formulas, so a column added before them moves both bounds.
constexpr int kRentSumListFirstAmount = 16;
constexpr int kRentSumListLastAmount = 21;

// One grid column's look. A colour of 0 stands for none given: the column is coloured only when
// back or fore is nonzero.
struct RentSumListColumn {
  const char* title;
  double width;
  int align;  // 0 left, 2 centred, -1 a number
  quint32 back, fore;
};

// Entry i describes grid column i + 1. The widths of columns 8, 13 and 14 are only defaults,
// replaced in InitRentGrid when the date form is a known one.
const RentSumListColumn kRentSumListColumns[kRentSumListCols] = {
    {"렌탈번호", 5, 0, 0, 0},
    {"상태", 6.5, 0, 0, 0},
    {"", 8, 0, 0, 0},
    {"계약번호", 12, 2, 0, 0},
    {"구분", 8, 2, 0, 0},
    {"상품명", 15, 0, Spread::Rgb(255, 255, 214), 0},
    {"이외", 6, 2, 0, 0},
    {"계약기간", 18, 2, Spread::Rgb(247, 252, 241), 0},
    {"계약일수", 8, 2, Spread::Rgb(255, 255, 214), 0},
    {"고객성명", 16.5, 0, Spread::Rgb(241, 243, 250), 0},
    {"사업자명", 13, 0, 0, 0},
    {"휴대번호", 11, 0, 0, 0},
    {"출고일시", 9, 2, 0, 0},
    {"반납일시", 18, 2, Spread::Rgb(247, 252, 241), 0},
    {"실대여일", 8, 2, Spread::Rgb(255, 255, 214), 0},
    {"총정산금액", 9, -1, Spread::Rgb(255, 255, 214), 0},
    {"대여요금", 8, -1, Spread::Rgb(247, 252, 241), 0},
    {"기타요금", 8, -1, Spread::Rgb(247, 252, 241), 0},
    {"할인금액", 8, -1, 0, Spread::Rgb(136, 136, 136)},
    {"입금금액", 8, -1, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
    {"미수금액", 8, -1, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
    {"비고사항", 50, 0, 0, 0},
};

// A date and time in the display form: "0" "24년 03월 01일 09시 30분",
// "2" "24-03-01 09:30", else "2024-03-01 09:30", written into `out`. Empty
// when a part is.
void RentSumListStamp(QStringView form, QStringView day, QStringView hour, QStringView minute, QString& out) {
  // Emptied first, so that a missing part leaves an empty text and not the stamp of the row
  // before; the buffer keeps its memory for the next row.
  out.resize(0);
  if (day.size() < 10 || hour.isEmpty() || minute.isEmpty()) return;
  if (form == u"0") {
    // Fixed offsets into "YYYY-MM-DD": 2 is the short year, 5 the month, 8 the day. The length
    // test above keeps them in range, and anything past the tenth character is ignored.
    out.append(day.mid(2, 2)).append(u"년 ").append(day.mid(5, 2)).append(u"월 ").append(day.mid(8, 2));
    out.append(u"일 ").append(hour).append(u"시 ").append(minute).append(u"분");
    return;
  }
  out.append(form == u"2" ? day.mid(2, 8) : day.left(10));
  out.append(u' ').append(hour).append(u':').append(minute);
}

// "YYYY-MM-DD HH:MM" split for the stamp.
QStringView RentSumListReturned(QStringView form, QStringView outDt, QString& out) {
  // A value too short to split is shown as it stands, or as nothing in form "0". The result is a
  // view into `outDt` or `out`, so it must be used before either changes.
  if (outDt.size() < 16) return form == u"0" ? QStringView() : outDt;
  RentSumListStamp(form, outDt.left(10), outDt.mid(11, 2), outDt.mid(14, 2), out);
  return out;
}

// The picture buttons' icons, read once for the style (which decodes every
// size of a standard icon each time) and let go with it.
class RentSumListIcons : public QObject {
 public:
  // The style is the parent, so Qt deletes the icons together with it.
  explicit RentSumListIcons(QStyle* style) : QObject(style) {}
  QHash<int, QIcon> icons;
};

QIcon RentSumListIcon(QStyle* style, QStyle::StandardPixmap picture) {
  // The QPointer turns null when the style deletes the cache, and the parent test catches an
  // application that switched styles while the old one lives on; either way a new cache is made.
  static QPointer<RentSumListIcons> cache;
  if (!cache || cache->parent() != style) cache = new RentSumListIcons(style);
  auto it = cache->icons.find(int(picture));
  if (it == cache->icons.end()) it = cache->icons.insert(int(picture), style->standardIcon(picture));
  return *it;
}

// Whole minutes from the rental start to "YYYY-MM-DD HH:MM", as wall-clock
// times: read without the time zone, whose every lookup stats the zone file.
QString RentSumListMinutes(QStringView day, QStringView hour, QStringView minute, QStringView outDt) {
  // An order not yet returned has no stamp and gets an empty cell, as does a stamp without a blank
  // between date and time.
  if (outDt.size() < 16 || outDt[10] != u' ') return QString();
  // The stored forms, read digit by digit: a list reads two stamps a row.
  if (day.size() == 10 && hour.size() == 2 && minute.size() == 2 && outDt[13] == u':') {
    const QDate d1 = rentperiod::DateOf(day), d2 = rentperiod::DateOf(outDt.left(10));
    const int h1 = rentperiod::DigitsAt(hour, 0, 2), m1 = rentperiod::DigitsAt(minute, 0, 2);
    const int h2 = rentperiod::DigitsAt(outDt, 11, 2), m2 = rentperiod::DigitsAt(outDt, 14, 2);
    // For 22:30 to 01:15 the next day this gives 1 * 1440 + 75 - 1350 = 165. Invalid digits do not
    // end the attempt but fall through to Qt's parser below.
    if (d1.isValid() && d2.isValid() && QTime::isValid(h1, m1, 0) && QTime::isValid(h2, m2, 0))
      return QString::number(d1.daysTo(d2) * 1440 + (h2 * 60 + m2) - (h1 * 60 + m1));
  }
  const QDate d1 = QDate::fromString(day.toString(), Qt::ISODate);
  const QDate d2 = QDate::fromString(outDt.left(10).toString(), Qt::ISODate);
  const QTime t1 = QTime::fromString(hour.toString() + u':' + minute.toString(), Qt::ISODate);
  const QTime t2 = QTime::fromString(outDt.mid(11, 5).toString(), Qt::ISODate);
  if (!d1.isValid() || !d2.isValid() || !t1.isValid() || !t2.isValid()) return QString();
  // secsTo is negative when the return is earlier in the day than the start, and the day count
  // makes up for it: 1440 - 1275 = 165.
  return QString::number(d1.daysTo(d2) * 1440 + t1.secsTo(t2) / 60);
}

}  // namespace

namespace statistics {

// The condition carries a period, so it gets one from 1900 to 9999, wide enough that the item code
// does the narrowing.
OrderCondition ItemCondition(const QString& goodCd) {
  OrderCondition c;
  c.scope.basis = DateBasis::RentStart;
  c.scope.from = QDate(1900, 1, 1);
  c.scope.to = QDate(9999, 12, 31);
  c.goodCd = goodCd;
  return c;
}

// The fill reads these fields by number, so a field added or moved here shifts the indexes there.
// Only OrderConditionSql is given `params`; a value bound earlier in the text would have to be
// appended before that call.
QString RentDetailSql(const OrderCondition& condition, QVariantList& params) {
  QString sql = QStringLiteral(
      "SELECT A.RentKey, A.E_Dt, A.E_Time, A.E_Min, A.RStatus, A.RentCd, "
      // The rental type's name looked up in the plan, not by a function a row.
      "(SELECT K.CodeNm FROM SysCode K WHERE K.CodeGroup = '10' AND K.Code = A.RType), "
      "G.GoodNm, A.RentCnt, A.S_Dt, A.S_Time, A.S_Min, A.RentDateNm, CC.CustNm, CC.CorpNm, CC.HPhoneNo, A.InDt, "
      "A.OutDt, COALESCE(A.RentToTalAmt, 0), COALESCE(A.RentAmt, 0), ");
  QStringList extra;
  // Each of the six amounts is coalesced by itself, since one null would make the whole sum null.
  // Together they form the single field 20.
  for (int i = 0; i < 6; ++i) extra << QStringLiteral("COALESCE(A.OrderAddAmt%1, 0)").arg(i);
  // The outer joins keep an order whose item or customer is missing, so the list does not fall
  // short of the count it explains. RentKey comes last in the ordering to settle equal start
  // times.
  sql += extra.join(QStringLiteral(" + ")) + QStringLiteral(", COALESCE(A.RateAmt, 0), A.NetPaidAmt, ") +
         database::customers::OrderOwedSql(QStringLiteral("A")) +
         QStringLiteral(", A.Remark FROM RentOrder A LEFT JOIN Good_Sub G ON G.GoodCd = A.RGoodCd "
                        "LEFT JOIN Customer CC ON CC.CustCd = A.CustCd WHERE ") +
         OrderConditionSql(condition, params) + QStringLiteral(" ORDER BY A.S_Dt, A.S_Time, A.S_Min, A.RentKey");
  return sql;
}

}  // namespace statistics

dlgRentSumList::dlgRentSumList() : Form(QStringLiteral("dlgRentSumList")) {
  SetCaption(QStringLiteral("대여 내역"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  PLTitle = new QLabel(QStringLiteral("대여 내역"), this);
  root->addWidget(PLTitle);
  fpSpreadRent = new Spread(this);
  fpSpreadRent->setObjectName(QStringLiteral("fpSpreadRent"));
  root->addWidget(fpSpreadRent, 1);
  // Picture buttons, their names in the tool tips.
  const QPair<int, QStyle::StandardPixmap> pictures[] = {{3, QStyle::SP_DialogSaveButton},
                                                         {4, QStyle::SP_FileDialogDetailedView},
                                                         {1, QStyle::SP_DialogCloseButton}};
  // Runs parallel to `pictures`, whose numbers are the cases of BtnFunc_Click and not positions: 3
  // Excel, 4 print, 1 close.
  const char* tips[] = {"엑셀(F6)", "인쇄(F7)", "닫기(Esc)"};
  QList<QPushButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(this);
    b->setIcon(RentSumListIcon(style(), pictures[i].second));
    b->setToolTip(QString::fromUtf8(tips[i]));
    const int index = pictures[i].first;
    BtnFunc.Set(index, b);
    buttons << b;
    connect(b, &QPushButton::clicked, this, [this, index] { BtnFunc_Click(index); });
  }
  root->addLayout(griddialog::ButtonRow(nullptr, buttons));
  DataLoading = listwindow::LoadingNotice(this);
  resize(1200, 520);
}

void dlgRentSumList::Form_Load() { Trap([this] { InitRentGrid(); }); }

void dlgRentSumList::showEvent(QShowEvent* e) {
  // InitRentGrid leaves drawing switched off; without this a dialog shown before any fill would
  // stay undrawn.
  fpSpreadRent->SetReDraw(true);
  Form::showEvent(e);
}

void dlgRentSumList::InitRentGrid() {
  Spread* s = fpSpreadRent;
  // Laid out once, not after each setting: with the rows of the fill that
  // follows, or when shown without one.
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kRentSumListCols);
  s->SetMaxRows(0);
  s->SetRowHeight(Spread::SpreadHeader, 18);
  s->SetRowHeight(-1, 18);
  // Three of the six frozen columns are hidden, so the contract number, the type and the item name
  // stay in view when the grid scrolls sideways.
  s->SetColsFrozen(6);
  for (int c = 1; c <= kRentSumListCols; ++c) {
    const RentSumListColumn& d = kRentSumListColumns[c - 1];
    s->SetText(c, Spread::SpreadHeader, QString::fromUtf8(d.title));
    s->SetColWidth(c, d.width);
    if (d.align == -1) SetColNumber(s, c);
    else SetColAlign(s, qint16(c), d.align);
    if (d.back || d.fore) SetCellColor(s, c, -1, d.back, d.fore);
  }
  const QString form = GetStpType3();
  const double widths[][2] = {{36, 18}, {25, 13}, {22, 11}};
  const int f = form.toInt();
  // An empty setting also converts to 0, so the length is tested too. Column 8 holds two stamps
  // and a "~", hence about twice the width of 13 and 14.
  if (form.size() == 1 && f >= 0 && f <= 2) {
    s->SetColWidth(8, widths[f][0]);
    s->SetColWidth(13, widths[f][1]);
    s->SetColWidth(14, widths[f][1]);
  }
  // Hidden but still filled: column 1 holds the order's key, column 15 the minutes from start to
  // return.
  for (int c : {1, 2, 3, 15}) HideCol(s, c);
}

void dlgRentSumList::Sp_ShowRentData(const statistics::OrderCondition& condition) {
  Spread* s = fpSpreadRent;
  // Drawn once when filled, not once a cell.
  s->SetReDraw(false);
  // Drawing comes back on however the function is left.
  const auto drawn = qScopeGuard([s] { s->SetReDraw(true); });
  // Loading comes before the fill because Form_Load lays out the columns that the rows are written
  // into.
  Load();
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    DataLoading->show();
    // The query runs on this thread without returning to the event loop, so the notice is painted
    // at once or it would not appear in time.
    DataLoading->repaint();
    Trap([&] {
      QVariantList params;
      const QString sql = statistics::RentDetailSql(condition, params);
      const QString form = GetStpType3();
      DBOpenConnectionWithRetry();
      // Going down to no rows clears the last list, whose totals row, span and formulas could
      // otherwise end up under an order of a longer one.
      s->SetMaxRows(0);
      // Each row's texts go straight into the grid as the statement steps
      // them, column by column, the rows grown by halves; a cell is read into
      // its column's buffer, which serves every row.
      int row = 0, room = 0;
      // One buffer per field, because the views taken from them are held while other fields are
      // read: sDt, eDt and outDt are used again further down.
      QString cell[25], made, start, end;
      const bool read = DBReadRows(sql, params, [&](const adodb::Cursor& rs) {
        if (row == room) {
          // With 152 orders the room goes 64, 128, 256, and is cut to 153 rows at the end.
          room = room == 0 ? 64 : room * 2;
          s->SetMaxRows(room);
          s->ExpectEveryRow();
        }
        ++row;
        int col = 0;
        // Each call moves on one column, so an empty value must still be put; leaving one out
        // would shift the rest of the row to the left.
        auto put = [&](QStringView text) { s->SetText(++col, row, text); };
        auto t = [&](int i) { return rs.TextView(i, cell[i]).trimmed(); };
        // Keys, counts and amounts are numbers, read without blanks.
        auto number = [&](int i) { return rs.TextView(i, cell[i]); };
        const QStringView eDt = t(1), sDt = t(9), outDt = t(17);
        put(number(0));
        made.resize(0);
        if (!eDt.isEmpty()) {
          // The end of the rental as bare digits: "2024-03-04", "09" and "05" become
          // "202403040905".
          for (QChar c : eDt)
            if (c != u'-') made += c;
          made.append(t(2)).append(t(3));
        }
        put(made);
        put(t(4));
        put(t(5));
        put(t(6));
        put(t(7));
        const int cnt = number(8).toInt();
        // A count of 0, 1 or none reads "단품"; 3 reads "3개".
        put(cnt > 1 ? QString::number(cnt) + QStringLiteral("개") : QStringLiteral("단품"));
        RentSumListStamp(form, sDt, t(10), t(11), start);
        RentSumListStamp(form, eDt, t(2), t(3), end);
        made.resize(0);
        // With only one end known the "~" still shows which side is missing; with neither the cell
        // stays empty.
        if (!start.isEmpty() || !end.isEmpty()) made.append(start).append(u'~').append(end);
        put(made);
        made = t(12).toString();
        put(made.remove(QStringLiteral("예약")).remove(QStringLiteral("대여")).trimmed());
        put(t(13));
        put(t(14));
        put(t(15));
        put(t(16));
        put(RentSumListReturned(form, outDt, made));
        // Minutes from the rental start to the return.
        put(RentSumListMinutes(sDt, t(10), t(11), outDt));
        for (int i = 18; i <= 23; ++i) put(number(i));
        put(rs.TextView(24, cell[24]));
      });
      // A failed read counts as no rows, so orders already placed are dropped and no partial list
      // is shown with a total.
      const int n = read ? row : 0;
      s->SetMaxRows(n == 0 ? 0 : n + 1);
      if (n > 0) {
        const int total = n + 1;
        SetCellColor(s, -1, total, Spread::Rgb(204, 255, 204), 0);
        // The label spans columns 1 to 15, up to the first amount.
        s->AddCellSpan(1, total, 15, 1);
        s->SetText(1, total, QString(17, u' ') + QStringLiteral("--  합 계  -- "));
        for (int c = kRentSumListFirstAmount; c <= kRentSumListLastAmount; ++c) {
          s->SetCol(c);
          s->SetRow(total);
          // For column 16 over three orders the formula is "SUM(P1:P3)", leaving out the totals
          // row itself.
          s->SetFormula(statistics::TotalsFormula(c, n));
        }
      }
    });
    // Stands after Trap and not inside it, so the connection is closed and the pointer restored
    // also when the fill stops on an error that Trap catches.
    DBCloseAll();
    SetMousePointer(vbDefault);
  }
  DataLoading->hide();
}

void dlgRentSumList::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 1: Unload(); break;
    case 3: Trap([this] { SpreadToExcel(fpSpreadRent, this, QStringLiteral("대여내역"), 0); }); break;
    case 4:
      Trap([this] {
        auto& preview = forms::Get<frmSpreadPrint>();
        preview.SetPreviewPrint(fpSpreadRent, false);
        preview.ShowModal();
      });
      break;
    default: break;
  }
}

bool dlgRentSumList::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Returning true marks the key as handled, so during a fill even Esc is swallowed and cannot
  // close the dialog under it.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    case Qt::Key_F6: BtnFunc_Click(3); return true;
    case Qt::Key_F7: BtnFunc_Click(4); return true;
    default: return false;
  }
}
