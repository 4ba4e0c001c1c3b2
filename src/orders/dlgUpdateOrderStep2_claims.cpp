// The order's care-equipment claim ("청구정보"): who ordered the care case,
// the care recipient and the numbers of the case on the order; per goods line
// the vendor, the product code, the fee % and the days of use that the
// commission-claim list works with. The line boxes edit the line chosen in
// the goods grid; the values of every line are kept by goods key and travel
// with the order's one write.
#include "orders/dlgUpdateOrderStep2.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "orders/OrderWrite.h"
#include "platform/db/Ado.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <iterator>

using namespace vb;

namespace {


constexpr int kFirstLineBox = 4;
constexpr int kLineBoxes = 5;
constexpr int kFeeBox = 7;
constexpr int kDaysBox = 8;

// Caption, the box's limit (cp949 bytes, the width of its column) and the column.
struct ClaimBox {
  const char* caption;
  int bytes;
  const char* column;
};
const ClaimBox kClaimBoxes[] = {
    {"발주처", 100, "SuOrderParty"},   {"수급자명", 50, "SuCareNm"},      {"장기요양번호", 30, "SuCareNo"},
    {"주문번호", 30, "SuOrderNo"},     {"공급업체", 100, "SuVendorNm"},   {"사업자번호", 12, "SuVendorRegNo"},
    {"제품코드", 30, "SuProductCd"},   {"수수료율", 8, "SuFeeRate"},      {"사용일수", 3, "SuUseDays"},
};

// A stored fee as the box shows it: 15, 12.5 (NUMERIC reads back as 15.00 on
// one engine and 15 on the other).
QString FeeShown(const QString& stored) {
  bool ok = false;
  const double d = stored.trimmed().toDouble(&ok);
  return ok ? QString::number(d, 'g', 12) : stored.trimmed();
}

}  // namespace

bool dlgUpdateOrderStep2::ClaimFee(const QString& text, double& fee) {
  QString t = text.trimmed();
  if (t.endsWith(u'%')) t.chop(1);
  t = t.trimmed();
  static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,2})?$"));
  if (!kNumber.match(t).hasMatch()) return false;
  fee = t.toDouble();
  return fee <= 100;
}

bool dlgUpdateOrderStep2::ClaimDays(const QString& text, qint64& days) {
  static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,3}$"));
  const QString t = text.trimmed();
  if (!kWhole.match(t).hasMatch()) return false;
  days = t.toLongLong();
  return true;
}

void dlgUpdateOrderStep2::BuildClaimSection(QVBoxLayout* column) {
  auto* box = new QGroupBox(QStringLiteral("청구정보"), this);
  box->setObjectName(QStringLiteral("PlClaim"));
  auto* g = new QGridLayout(box);
  g->setContentsMargins(4, 4, 4, 4);
  g->setVerticalSpacing(2);  // as close as the other sections' rows
  for (int i = 0; i < int(std::size(kClaimBoxes)); ++i) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("txtClaim_%1").arg(i));
    if (i == kFeeBox || i == kDaysBox) {
      edit->setMaxLength(kClaimBoxes[i].bytes);
      edit->setAlignment(Qt::AlignCenter);
    } else {
      InstallByteLimit(edit, kClaimBoxes[i].bytes);
    }
    txtClaim.Set(i, edit);
    if (i >= kFirstLineBox)
      connect(edit, &QLineEdit::textChanged, this, [this, i](const QString& text) {
        if (fillingClaim_ || claimGood_.isEmpty()) return;
        QStringList& v = claimLines_[claimGood_];
        while (v.size() < kLineBoxes) v << QString();
        v[i - kFirstLineBox] = text;
      });
  }
  txtClaim(kFeeBox)->setToolTip(QStringLiteral("수수료율(%) : 15 또는 15% 형식으로 입력합니다."));
  txtClaim(kDaysBox)->setToolTip(QStringLiteral("청구월의 사용일수입니다. 비워두면 대여기간의 일수로 청구합니다."));
  auto caption = [box](int i) { return new QLabel(QString::fromUtf8(kClaimBoxes[i].caption), box); };
  // Two boxes, each after its caption, to a row: the order's four, the line's
  // label, then the line's five (fee and days share the last half row).
  auto place = [&](int i, int row, int col) {
    g->addWidget(caption(i), row, col);
    g->addWidget(txtClaim(i), row, col + 1);
  };
  place(0, 0, 0);
  place(1, 0, 2);
  place(2, 1, 0);
  place(3, 1, 2);
  LblClaimLine = new QLabel(box);
  LblClaimLine->setObjectName(QStringLiteral("LblClaimLine"));
  g->addWidget(LblClaimLine, 2, 0, 1, 4);
  place(4, 3, 0);
  place(5, 3, 2);
  place(6, 4, 0);
  auto* h = new QHBoxLayout;
  for (int i : {7, 8}) {
    h->addWidget(caption(i));
    h->addWidget(txtClaim(i));
  }
  g->addLayout(h, 4, 2, 1, 2);
  column->addWidget(box);

  // The line boxes follow the line chosen in the goods grid.
  connect(fpSpreadRent, &Spread::Click, this, [this](int, int row) {
    if (row >= 1) ShowClaimLine(row);
  });
  connect(fpSpreadRent, &Spread::LeaveCell, this, [this](int, int row, int, int newRow, bool&) {
    if (newRow >= 1 && newRow != row) ShowClaimLine(newRow);
  });
  ShowClaimLine(0);
}

void dlgUpdateOrderStep2::ClearClaims() {
  fillingClaim_ = true;
  for (int i = 0; i < kFirstLineBox; ++i) txtClaim(i)->clear();
  fillingClaim_ = false;
  claimLines_.clear();
  ShowClaimLine(0);
}

void dlgUpdateOrderStep2::ReadClaimHeader(const adodb::Recordset& rs) {
  fillingClaim_ = true;
  for (int i = 0; i < kFirstLineBox; ++i)
    txtClaim(i)->setText(rs.Text(QString::fromLatin1(kClaimBoxes[i].column)).trimmed());
  fillingClaim_ = false;
}

void dlgUpdateOrderStep2::ReadClaimLine(int row, const adodb::Recordset& rs) {
  const QString good = GetCellText(fpSpreadRent, 1, row);
  if (good.isEmpty()) return;
  QStringList v;
  for (int i = kFirstLineBox; i < kFirstLineBox + kLineBoxes; ++i)
    v << rs.Text(QString::fromLatin1(kClaimBoxes[i].column)).trimmed();
  v[kFeeBox - kFirstLineBox] = FeeShown(v[kFeeBox - kFirstLineBox]);
  claimLines_.insert(good, v);
}

int dlgUpdateOrderStep2::ClaimLineRow() const {
  if (claimGood_.isEmpty()) return 0;
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r)
    if (GetCellText(fpSpreadRent, 1, r) == claimGood_) return r;
  return 0;
}

void dlgUpdateOrderStep2::ShowClaimLine(int row) {
  const bool valid = row >= 1 && row <= fpSpreadRent->MaxRows() && !GetCellText(fpSpreadRent, 1, row).isEmpty();
  claimGood_ = valid ? GetCellText(fpSpreadRent, 1, row) : QString();
  LblClaimLine->setText(valid ? QStringLiteral("대상상품 : %1. %2").arg(row).arg(GetCellText(fpSpreadRent, 2, row))
                              : QStringLiteral("대상상품 : 없음 (대여상품에서 상품을 선택하여 주십시오)"));
  const QStringList v = claimLines_.value(claimGood_);
  fillingClaim_ = true;
  for (int i = 0; i < kLineBoxes; ++i) {
    txtClaim(kFirstLineBox + i)->setText(v.value(i));
    txtClaim(kFirstLineBox + i)->setEnabled(valid);
  }
  fillingClaim_ = false;
}

// After the grid changed (the goods selection, a deleted line): the line
// shown stays when it is still there, else the active or the first line.
void dlgUpdateOrderStep2::RefreshClaimLine() {
  int row = ClaimLineRow();
  if (row == 0) {
    const int active = fpSpreadRent->ActiveRow();
    row = active >= 1 && active <= fpSpreadRent->MaxRows() ? active : (fpSpreadRent->MaxRows() > 0 ? 1 : 0);
  }
  ShowClaimLine(row);
}

void dlgUpdateOrderStep2::FillClaimLine(orders::OrderLine& line, const QString& goodCd) const {
  const QStringList v = claimLines_.value(goodCd.trimmed());
  line.SuVendorNm = TextOrNull(v.value(0));
  line.SuVendorRegNo = TextOrNull(v.value(1));
  line.SuProductCd = TextOrNull(v.value(2));
  // The checks of the save refused what is no fee or no days; anything else
  // still goes as typed and the procedure refuses it.
  const QString fee = v.value(3).trimmed();
  double f = 0;
  line.SuFeeRate = fee.isEmpty() ? QVariant() : ClaimFee(fee, f) ? QVariant(f) : QVariant(fee);
  const QString days = v.value(4).trimmed();
  qint64 d = 0;
  line.SuUseDays = days.isEmpty() ? QVariant() : ClaimDays(days, d) ? QVariant(d) : QVariant(days);
}

bool dlgUpdateOrderStep2::CheckClaimFields() {
  for (int r = 1; r <= fpSpreadRent->MaxRows(); ++r) {
    const QString good = GetCellText(fpSpreadRent, 1, r);
    if (good.isEmpty()) continue;
    const QStringList v = claimLines_.value(good);
    const QString fee = v.value(kFeeBox - kFirstLineBox).trimmed();
    const QString days = v.value(kDaysBox - kFirstLineBox).trimmed();
    double f = 0;
    qint64 d = 0;
    QString message;
    int box = 0;
    if (!fee.isEmpty() && !ClaimFee(fee, f)) {
      message = QStringLiteral("수수료율 오류 : '") + fee +
                QStringLiteral("'은(는) 수수료율이 아닙니다. 0에서 100 사이의 숫자(소수 둘째 자리까지)로 입력하여 "
                               "주십시오. (예: 15 또는 15%)");
      box = kFeeBox;
    } else if (!days.isEmpty() && !ClaimDays(days, d)) {
      message = QStringLiteral("사용일수 오류 : '") + days +
                QStringLiteral("'은(는) 사용일수가 아닙니다. 0 이상의 정수(일수)로 입력하여 주십시오.");
      box = kDaysBox;
    }
    if (box == 0) continue;
    ShowClaimLine(r);
    MsgBox(message + QStringLiteral("\r\n\r\n※ 대상상품 : %1. %2").arg(r).arg(GetCellText(fpSpreadRent, 2, r)),
           vbCritical, QStringLiteral("청구정보"));
    txtClaim(box)->setFocus();
    txtClaim(box)->selectAll();
    return false;
  }
  return true;
}
