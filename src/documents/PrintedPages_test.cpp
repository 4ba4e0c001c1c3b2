// Our templates as a spreadsheet program prints them: every kind and layout
// is filled with a record of the demo business that holds the longest
// values, converted to PDF by LibreOffice in one run, and read back.
#include "documents/PrintTemplates.h"
#include "documents/TemplateDesigns.h"
#include "documents/PrintTestKit.h"
#include "documents/Prints.h"

#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "repair/dlgUpdateAS.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRectF>
#include <QXmlStreamReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cctype>
#include <functional>

namespace {

using documents::DocKind;

// The longest values the layouts take: names of 40 characters, an address of
// 100 in its two parts, amounts of nine digits.
const QString kShop = QStringLiteral("한빛카메라렌탈 강남본점 영상장비 대여사업부 고객지원센터 본관동 제1사업장");
const QString kCustomer = QStringLiteral("김하늘 (주식회사 하늘영상 프로덕션 촬영팀 장비 담당 책임자 본인 외1)");
const QString kFirm = QStringLiteral("주식회사 하늘영상 프로덕션 방송장비 렌탈 사업부 강남 지점 본사 영업1팀");
const QString kOrderer = QStringLiteral("이주문 (하늘영상 프로덕션 제작부 장비 담당 실무자)");
const QString kGoods = QStringLiteral("소니 FX6 시네마 카메라 풀프레임 바디 세트 배터리 두 개 포함 정품팩");
const QString kAddress1 = QStringLiteral("서울특별시 강남구 테헤란로 152 강남파이낸스센터 지하 2층부터 지상 12층까지 중");
const QString kAddress2 = QStringLiteral("1203호 영상장비 대여 접수 창구 옆 고객 상담실 (우편번호 06236, 정문 안내데스크 앞쪽)");
const QString kRemark = QStringLiteral("부재 시 경비실에 맡겨 주시고, 반납 전날 오후에 담당자에게 전화로 회수 시간을 알려 주세요.");

// Takes its argument by value because remove() edits in place. Both sides of a comparison go
// through it, so a value that wraps over two lines in a cell still matches the unwrapped constant.
QString Stripped(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Runs a program to its end; its standard output, or a failure of the test.
QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 30000) {
  // The channels stay apart because callers parse the standard output: a warning mixed into it
  // would end up in the page text or in the word boxes.
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  // waitForFinished() is also false when the program could not be started, so a tool that is not
  // installed lands here too, as do a timeout, a crash and a non-zero exit code.
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    // ADD_FAILURE marks the test as failed but does not stop it. The caller goes on with an empty
    // string and has to cope with that.
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    // After a timeout the process still runs. It is killed and waited for, so that it has ended
    // before the QProcess is destroyed.
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

using Cells = QList<QPair<const char*, QString>>;

// A word of the PDF's text and the page it is on, in points.
struct DrawnWord {
  int page;
  QRectF box;
  QString text;
};

// Reads the XHTML of pdftotext -bbox, where each page element holds its word elements. Pages carry
// no number there, so they are counted as they open, from 1 as pdftoppm counts them. Malformed
// input ends the loop, and the words read so far are returned.
QList<DrawnWord> WordsOf(const QString& bboxHtml) {
  QList<DrawnWord> words;
  QXmlStreamReader r(bboxHtml);
  int page = 0;
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (r.name() == u"page") ++page;
    if (r.name() != u"word") continue;
    const auto a = r.attributes();
    const QPointF from(a.value("xMin").toDouble(), a.value("yMin").toDouble());
    const QPointF to(a.value("xMax").toDouble(), a.value("yMax").toDouble());
    // readElementText() moves the reader on to the word's end tag, so the attributes have to be
    // taken before it.
    words << DrawnWord{page, QRectF(from, to), r.readElementText()};
  }
  return words;
}

// A page drawn in grey (a binary PGM of pdftoppm) at `dpi`.
struct PageImage {
  // A width of 0 means that the image could not be read; the caller tests for that before it looks
  // at any pixel.
  int width = 0, height = 0;
  QByteArray pixels;
  double scale = 1;
  // Dark means below 200 on the scale from 0 (black) to 255 (white), so that the grey edges of
  // smoothed glyphs count and near-white does not. There is no range check: x and y must lie
  // inside the image.
  bool Ink(int x, int y) const { return uchar(pixels[y * width + x]) < 200; }
};

// `dpi` must be the resolution that pdftoppm was given, since the file is not asked for it. At 200
// dpi the scale is 200 / 72, about 2.78 pixels a point, and a word 36 points from the left edge
// starts at pixel 100.
PageImage ReadPgm(const QString& path, int dpi) {
  QFile f(path);
  PageImage img;
  if (!f.open(QIODevice::ReadOnly)) return img;
  const QByteArray data = f.readAll();
  // "P5", width, height, the largest value, one blank, then the pixels.
  QList<QByteArray> fields;
  // Collects the four blank-separated header fields. When the loop ends, `at` stands on the single
  // blank after the largest value.
  int at = 0;
  while (fields.size() < 4 && at < data.size()) {
    while (at < data.size() && std::isspace(uchar(data[at]))) ++at;
    const int from = at;
    while (at < data.size() && !std::isspace(uchar(data[at]))) ++at;
    fields << data.mid(from, at - from);
  }
  if (fields.size() < 4 || fields[0] != "P5") return img;
  img.width = fields[1].toInt();
  img.height = fields[2].toInt();
  // Exactly one byte is skipped. Skipping a run of blanks would be wrong, because a pixel of value
  // 10 or 32 looks like one and the picture would shift.
  img.pixels = data.mid(at + 1, img.width * img.height);
  img.scale = dpi / 72.0;
  // A file cut short gives fewer pixels than its header promises. The size is then set to 0, so
  // that Ink() is not asked for pixels that are not there.
  if (img.pixels.size() != img.width * img.height) img.width = img.height = 0;
  return img;
}

// Whether a word is drawn whole. A cell clips its text at its edges, but the
// PDF's text keeps the clipped words: a word is cut when its box is blank or
// a cell's border line runs through it (a row inked across the box and on
// beyond both its ends).
bool DrawnWhole(const PageImage& img, const QRectF& box) {
  // The limits 3 and width - 3 leave room for the two probes beside the box: x0 - 3 is then at
  // least 0 and x1 + 2 at most width - 1. A box from 10 to 40 points at 200 dpi gives x0 = 28 and
  // x1 = 111.
  const int x0 = qMax(3, int(box.left() * img.scale) + 1), x1 = qMin(img.width - 3, int(box.right() * img.scale));
  const int y0 = qMax(0, int(box.top() * img.scale) + 1), y1 = qMin(img.height, int(box.bottom() * img.scale));
  int glyphRows = 0;
  for (int y = y0; y < y1; ++y) {
    int ink = 0;
    for (int x = x0; x < x1; ++x) ink += img.Ink(x, y);
    // For those 83 columns a row counts as a border line from 74 dark pixels on (83 * 9 / 10 in
    // whole numbers), and then only if pixels 25 and 113, outside the box, are dark too. The
    // probes tell a border from a long horizontal stroke of a letter, which ends within its word.
    if (ink >= (x1 - x0) * 9 / 10 && img.Ink(x0 - 3, y) && img.Ink(x1 + 2, y)) return false;
    if (ink > 0) ++glyphRows;
  }
  // One inked row is enough. A box that is blank, or so flat that no row lies in it, counts as not
  // drawn.
  return glyphRows > 0;
}

// What one printed workbook must show once it is a PDF. The prints queue these in printed_, and
// the checks run after the common conversion. They are built with braces by position, so the order
// of the first four fields matters. A filled `lines` selects the checks for long tables instead of
// the drawing check of each word.
struct PrintedCopy {
  QString what;      // kind and layout, for the messages
  QString copy;      // the filled workbook
  int pages = 1;     // one page a sheet
  QStringList whole;  // values that must print whole
  // A record of many lines: their names in order, each printed once; the
  // captions of the table on every page; the totals with their captions
  // once, on the last page.
  QStringList lines, heading, totals, totalLabels;
  // What else the drawn words must show.
  std::function<void(const QList<DrawnWord>&)> check;
};

// The lines of the records of many lines: names that sort in their order,
// amounts that no total can equal.
QString LineName(int i) { return QStringLiteral("라인상품%1").arg(i, 2, 10, QChar(u'0')); }
qint64 LineAmount(int i) { return 1000 * i; }
// The odd 3 keeps the VAT sums off round thousands. For 60 lines the supply sum is 1,830,000, the
// VAT sum 183,180 and the total 2,013,180, while the greatest line amount is 60,000; a total found
// on a page can therefore not be a line's amount.
qint64 LineVat(int i) { return 100 * i + 3; }
qint64 Sum(qint64 (*f)(int), int n) {
  qint64 sum = 0;
  for (int i = 1; i <= n; ++i) sum += f(i);
  return sum;
}
// The English locale groups by commas whatever the machine's own locale is: 1830000 becomes
// "1,830,000".
QString Won(qint64 v) { return QLocale(QLocale::English).toString(v); }

class PrintedPagesTest : public MarrowbyTest {
 protected:
  // gOwnRegNo has to be set before a template is installed, since InstallTestTemplate stores it in
  // the PrintTemplates row. The fixed clock keeps the dates of the prints the same on every run.
  void SetUp() override {
    MarrowbyTest::SetUp();
    FillDemo();
    LoginAs(0, "0", 0, QStringLiteral("김한빛"));
    gOwnRegNo = QStringLiteral("1234567890");
    FixClock(QStringLiteral("2026-12-28 10:00"));
  }
  // gOwnRegNo is a global: left set, it would reach the next test in the same program.
  void TearDown() override {
    gOwnRegNo.clear();
    MarrowbyTest::TearDown();
  }

  // The demo's shop and one record of each kind, all at their longest.
  void AddRecords() {
    // The sizes are asserted so that an edit of the constants cannot quietly make the test easier.
    // The two address parts make 100 characters without the blank that joins them in the prints.
    ASSERT_EQ(kShop.size(), 40);
    ASSERT_EQ(kCustomer.size(), 40);
    ASSERT_EQ(kGoods.size(), 40);
    ASSERT_EQ(kFirm.size(), 40);
    ASSERT_EQ(kAddress1.size() + kAddress2.size(), 100);
    Exec("UPDATE Setup SET CompanyNm = ?, Address1 = ?, Address2 = ?, TelNo = '02-5555-0100', "
         "FaxNo = '02-5555-0199', OwnRegNo = '123-45-67890', RepreNm = '김한빛'",
         {kShop, kAddress1, kAddress2});
    Exec("INSERT INTO Customer (CustType, CustNm, CorpNm, RePreNm, JuminNo, TelNo, HPhoneNo, Address1, Address2, "
         "MailAddr) VALUES ('1', ?, ?, '김대표', '234-56-78901', '02-1234-5678', '010-1234-5678', ?, ?, "
         "'camera.team@haneul-production.example.com')",
         {kCustomer, kFirm, kAddress1, kAddress2});
    // Here and below the key of a new row is read back as the greatest one, which holds as long as
    // keys ascend and nothing else inserts in between.
    const qint64 cust = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    const qint64 admin = Scalar("SELECT MIN(AdminCd) FROM Admin").toLongLong();
    Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('13', '대')");
    // Good_Sub stores the unit as the key of its BasicCode row, not as the text, so the unit has
    // to be inserted before the goods.
    const qint64 unit = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
    Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, GoodUnit, AmtT12, AmtD1) SELECT ?, MIN(MstCd), ?, 999999999, "
         "999999999 FROM Good_Mst",
         {kGoods, unit});
    const qint64 good = Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();

    // The planned hours (10:00 and 10:00) differ from the times in InDt and OutDt (10:05 and
    // 09:55), so the expected texts show which of them a layout prints. The order's total of
    // 999,999,999 is stored on its own and is not the sum of its lines.
    Exec("INSERT INTO RentOrder (RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RentToTalAmt, "
         "RateAmt, Remark, InShip, OutShip, RentDateNm, OrderNm, OrderTelNo, B_CustNm, B_TelNo, InDt, OutDt, "
         "AdminCd, InAdminCd, OutAdminCd, SendNo, UseRemark1, UseRemark2) VALUES ('R2026122800001', '2026-12-28', "
         "'2026-12-28', '10', '00', '2027-06-28', '10', '00', ?, 999999999, 999999999, ?, '1', '2', '182일 ', ?, "
         "'010-3333-4444', ?, '010-5555-6666', '2026-12-28 10:05', '2027-06-28 09:55', ?, ?, ?, "
         "'6123-4567-8901', '삼각대는 따로 포장', '렌즈 캡 확인')",
         {cust, kRemark, kOrderer, kCustomer, admin, admin, admin});
    rentKey_ = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    // Two lines of the same goods, told apart by barcode and serial number. Together they make a
    // supply of 1,999,999,998 and a VAT of 199,999,998, one digit more in the supply than any
    // single line has.
    for (int seq : {1, 2})
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat, RBarCode, RSerialNo) "
           "VALUES (?, ?, ?, 999999999, 99999999, ?, ?)",
           {rentKey_, seq, good, QStringLiteral("BC-2026-0000-000%1").arg(seq),
            QStringLiteral("SN-FX6-2026-000%1").arg(seq)});
    // Part of the total is paid, which leaves 999,999,999 - 500,000,000 = 499,999,999, the balance
    // expected in cell L42 of contract B.
    Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '0', 500000000)", {rentKey_});

    // The amounts add up: 909,090,909 supply and 90,909,090 VAT make 999,999,999, the longest
    // total that the layouts take. The statement and the quotation below use the same three
    // numbers.
    Exec("INSERT INTO TaxMst (TMakeType, TPutType, BookNo, IndexNo, TMakeDt, TTaxType, Remark, PutAmt, PutVatAmt, PutTAmt, "
         "CashAmt1, CashAmt4, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, Self_Address, Self_UpTae, Self_JongMok, "
         "Tar_OwnRegNo, Tar_CorpNm, Tar_RePreNm, Tar_Address, Tar_UpTae, Tar_JongMok) VALUES ('1', '1', '20260001', "
         "'000123', '2026-12-28', '0', '12월분 장비 임대료', 909090909, 90909090, 999999999, 999999999, 0, "
         "'1234567890', ?, '김한빛', ?, '서비스', '장비임대', '2345678901', ?, '김대표', ?, '제조', '방송장비')",
         {kShop, kAddress1 + u' ' + kAddress2, kFirm, kAddress1 + u' ' + kAddress2});
    taxCd_ = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toLongLong();
    Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TUnit, TCnt, TDAmt, TPAmt, TVAmt) "
         "VALUES (?, 1, '2026-12-28', ?, '대', 1, 909090909, 909090909, 90909090)",
         {taxCd_, kGoods});

    Exec("INSERT INTO EstimateMst (EstNo, EstDt, CustCd, Remark, EstAmt, EstVat, EstToTalAmt) VALUES "
         "('제202612-0001호', '2026-12-28', ?, '26-12-28 10:00~27-06-28 10:00', 909090909, 90909090, 999999999)",
         {cust});
    estCd_ = Scalar("SELECT MAX(EstCd) FROM EstimateMst").toLongLong();
    Exec("INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, OCnt, OUnit, OAmt) VALUES "
         "(?, 1, '12-28', ?, 1, 909090909, 909090909)",
         {estCd_, kGoods});

    Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QCustNm, MakeArea, YuKoDt, PayNm, QuoAmt, QuoVat, QuoToTalAmt) "
         "VALUES ('2026-12-28', '제2026-0001호', ?, '서울특별시 강남구 테헤란로 152 12층', '견적일로부터 30일', "
         "'계좌이체 (선금 50%, 잔금 50%)', 909090909, 90909090, 999999999)",
         {kCustomer});
    quoCd_ = Scalar("SELECT MAX(QuoCd) FROM QuotationMst").toLongLong();
    Exec("INSERT INTO QuotationSub (QuoCd, QuoSeq, GoodNm, GoodSize, GoodUnit, OCnt, OUnit, OAmt, OVat) VALUES "
         "(?, 1, ?, 'FX6 BODY', '대', 1, 909090909, 909090909, 90909090)",
         {quoCd_, kGoods});

    Exec("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_SawonCd, S_Receipt, AdminCd, RegDt) "
         "VALUES ('0', '2026122800001', ?, ?, '2026-12-28', '10:00', ?, ?, ?, '2026-12-28 10:00:00')",
         {cust, good, admin, kRemark, admin});
    asKey_ = Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  }

  // Prints with our template of that layout; the copy and what it must show.
  // `cells` are read back from the copy's main sheet first.
  void Print(DocKind kind, const QString& layout, QString (*print)(const QString&), qint64 key, int pages,
             const QStringList& whole, const Cells& cells) {
    // Installing replaces the row of this kind, so the layout installed last is the one that the
    // next print uses. It has to happen before each print.
    ASSERT_TRUE(documents::InstallTestTemplate(kind, layout));
    copies_.paths.clear();
    ClearMessages();
    // The returned text is not looked at. Whether the print worked is judged by the messages it
    // showed and by the copy it opened.
    print(QString::number(key));
    const QString what = documents::DocKindCode(kind) + u' ' + layout;
    EXPECT_TRUE(Messages().isEmpty()) << what.toStdString() << ": " << MessageTexts().join('\n').toStdString();
    // An ASSERT leaves this function but not the test. A print that fails here adds nothing to
    // printed_, and the count before the conversion then stops the run.
    ASSERT_EQ(copies_.paths.size(), 1) << what.toStdString();
    workbook::WorkbookReader reader;
    workbook::SheetData sheet;
    ASSERT_TRUE(reader.Open(copies_.paths[0]));
    ASSERT_TRUE(reader.ReadSheet(documents::Shipped(kind, layout).sheet, sheet));
    // The cells are compared exactly, before any conversion. A wrong value is thus told apart from
    // a right value that the page cuts off.
    for (const auto& [address, text] : cells) {
      int row = 0, col = 0;
      documents::CellAddress(address, &row, &col);
      EXPECT_EQ(sheet.Text(row, col), text) << what.toStdString() << " " << address;
    }
    printed_ << PrintedCopy{what, copies_.paths[0], pages, whole};
  }

  // An order, a statement and a quotation of n lines, each line its own goods.
  struct LineRecords {
    qint64 order = 0, statement = 0, quotation = 0;
  };
  LineRecords AddLineRecords(int n) {
    // The goods are shared by the records of all lengths: only those still missing are added, and
    // lineGoods_[i - 1] stays the key of line i.
    while (lineGoods_.size() < n) {
      const int i = int(lineGoods_.size()) + 1;
      Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, AmtT12, AmtD1) SELECT ?, MIN(MstCd), ?, ? FROM Good_Mst",
           {LineName(i), LineAmount(i), LineAmount(i)});
      lineGoods_ << Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
    }
    const qint64 cust = Scalar("SELECT MIN(CustCd) FROM Customer WHERE CustType = '0'").toLongLong();
    const qint64 total = Sum(LineAmount, n) + Sum(LineVat, n);
    LineRecords r;
    // n is part of the order, statement and quotation numbers, so records of different lengths do
    // not share one. AddLineRecords is meant to run once for each n; PrintLines sees to that.
    Exec("INSERT INTO RentOrder (RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RentToTalAmt, "
         "RentDateNm) VALUES (?, '2026-12-28', '2026-12-28', '10', '00', '2026-12-30', '10', '00', ?, ?, '2일 ')",
         {QStringLiteral("R20261228L%1").arg(n), cust, total});
    r.order = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    Exec("INSERT INTO EstimateMst (EstNo, EstDt, CustCd, Remark, EstAmt, EstVat, EstToTalAmt) VALUES "
         "(?, '2026-12-28', ?, '', ?, ?, ?)",
         {QStringLiteral("제202612-L%1호").arg(n), cust, Sum(LineAmount, n), Sum(LineVat, n), total});
    r.statement = Scalar("SELECT MAX(EstCd) FROM EstimateMst").toLongLong();
    Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QCustNm, QuoAmt, QuoVat, QuoToTalAmt) VALUES "
         "('2026-12-28', ?, '김라인', ?, ?, ?)",
         {QStringLiteral("제2026-L%1호").arg(n), Sum(LineAmount, n), Sum(LineVat, n), total});
    r.quotation = Scalar("SELECT MAX(QuoCd) FROM QuotationMst").toLongLong();
    for (int i = 1; i <= n; ++i) {
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat, RBarCode, RSerialNo) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)",
           {r.order, i, lineGoods_[i - 1], LineAmount(i), LineVat(i), QStringLiteral("BC%1").arg(i, 2, 10, QChar(u'0')),
            QStringLiteral("SN%1").arg(i, 2, 10, QChar(u'0'))});
      Exec("INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, OCnt, OUnit, OAmt) VALUES "
           "(?, ?, '12-28', ?, 1, ?, ?)",
           {r.statement, i, LineName(i), LineAmount(i), LineAmount(i)});
      Exec("INSERT INTO QuotationSub (QuoCd, QuoSeq, GoodNm, GoodUnit, OCnt, OUnit, OAmt, OVat) VALUES "
           "(?, ?, ?, '대', 1, ?, ?, ?)",
           {r.quotation, i, LineName(i), LineAmount(i), LineAmount(i), LineVat(i)});
    }
    return r;
  }

  // Prints a record of n lines with that layout; what its pages must show.
  void PrintLines(DocKind kind, const QString& layout, int n, const QStringList& heading,
                  const QStringList& totals, const QStringList& totalLabels) {
    ASSERT_TRUE(documents::InstallTestTemplate(kind, layout));
    // Layouts that print the same number of lines share one set of records, kept by n.
    if (!lineRecords_.contains(n)) lineRecords_.insert(n, AddLineRecords(n));
    const LineRecords r = lineRecords_.value(n);
    copies_.paths.clear();
    ClearMessages();
    const QString what = documents::DocKindCode(kind) + u' ' + layout + QStringLiteral(" %1 lines").arg(n);
    // The last branch takes whatever kind is left, so a kind other than these four would be
    // printed as a quotation. PrintEveryTable passes no other.
    if (kind == DocKind::Contract) documents::PrintContract(QString::number(r.order));
    else if (kind == DocKind::OrderSheet) documents::PrintOrderSheet(QString::number(r.order));
    else if (kind == DocKind::Statement) documents::PrintStatement(QString::number(r.statement));
    else documents::PrintQuotation(QString::number(r.quotation));
    EXPECT_TRUE(Messages().isEmpty()) << what.toStdString() << ": " << MessageTexts().join('\n').toStdString();
    ASSERT_EQ(copies_.paths.size(), 1) << what.toStdString();
    const documents::LineTable t = documents::LineTableOf(kind, layout);
    // Lines beyond the first sheet's capacity go to continuation sheets, and the division below
    // rounds up. With a capacity of 20 and 30 lines a sheet, say, 20 lines give 1 page, 21 give 1
    // + (1 + 29) / 30 = 2, and 60 give 1 + (40 + 29) / 30 = 3.
    const int over = qMax(0, n - t.Capacity());
    PrintedCopy p{what, copies_.paths[0], 1 + (over + t.perSheet - 1) / t.perSheet, {}};
    for (int i = 1; i <= n; ++i) p.lines << LineName(i);
    p.heading = heading;
    p.totals = totals;
    p.totalLabels = totalLabels;
    printed_ << p;
  }

  // For each layout with a table: a record that fills it, one that needs one
  // continuation sheet, and one of 60 lines.
  void PrintEveryTable() {
    struct Layout {
      DocKind kind;
      QString layout;
      QStringList heading, totalLabels;
      // Counts from the front of the list supply, VAT, total: 2 means supply and VAT, 1 the supply
      // alone, 0 that no sum is looked for.
      int totals;  // how many of supply, VAT and total it shows
    };
    // The captions are written without blanks because they are sought in page text that has its
    // blanks removed: "Total (VAT 별도)" on the sheet is "Total(VAT별도)" here.
    const QList<Layout> layouts{
        {DocKind::Contract, "A", {"품명", "단가", "금액"}, {"임대료(공급가액)", "부가세", "결제할금액"}, 3},
        {DocKind::Contract, "B", {"품명", "바코드", "요금단가"}, {"부가세", "결제할금액", "미수금"}, 2},
        {DocKind::Contract, "C", {"품명", "단가", "금액"}, {"임대료(공급가액)", "부가세", "결제할금액"}, 3},
        {DocKind::OrderSheet, "A", {"품명", "수량", "단가"}, {}, 0},
        {DocKind::OrderSheet, "B", {"분류", "품명", "시리얼"}, {}, 0},
        {DocKind::OrderSheet, "C", {"분류", "품명", "시리얼"}, {}, 0},
        {DocKind::OrderSheet, "D", {"품명", "바코드", "시리얼"}, {}, 0},
        {DocKind::Statement, "STATEMENT", {"품명", "단가(기간전체)", "금액"}, {"공급가액", "부가세", "합계"}, 3},
        {DocKind::Quotation, "A", {"품명", "공급가액", "세액"}, {"합계금액"}, 3},
        {DocKind::Quotation, "B", {"Item", "Price"}, {"Total(VAT별도)"}, 1}};
    for (const Layout& l : layouts) {
      const int cap = documents::LineTableOf(l.kind, l.layout).Capacity();
      // Both sides of the page break are tried: a table that is just full must stay on one page,
      // and one line more must open a second.
      for (int n : {cap, cap + 1, 60}) {
        QStringList totals{Won(Sum(LineAmount, n)), Won(Sum(LineVat, n)),
                           Won(Sum(LineAmount, n) + Sum(LineVat, n))};
        // Quotation A shows the grand total first.
        if (l.kind == DocKind::Quotation && l.layout == "A") totals.move(2, 0);
        PrintLines(l.kind, l.layout, n, l.heading, totals.mid(0, l.totals), l.totalLabels);
      }
    }
  }

  QHash<int, LineRecords> lineRecords_;
  QList<qint64> lineGoods_;
  qint64 rentKey_ = 0, taxCd_ = 0, estCd_ = 0, quoCd_ = 0, asKey_ = 0;
  // Catches the copies for as long as the fixture lives, so no print of the test starts a real
  // program. The paths pile up, which is why each print clears them first.
  documents::OpenedCopies copies_;
  QList<PrintedCopy> printed_;
};

// Works in three steps: each print fills a workbook and queues what its pages must show, one
// LibreOffice run converts the queue, and then each PDF is checked against its entry.
TEST_F(PrintedPagesTest, EveryLayoutPrintsOnOneA4PageWithItsLongestValuesWhole) {
  // The prints below need the keys that this sets. Without the macro a failed ASSERT inside would
  // end AddRecords alone, and the prints would run with keys of 0.
  ASSERT_NO_FATAL_FAILURE(AddRecords());
  const QString address = kAddress1 + u' ' + kAddress2;
  const QStringList shop{kShop, "123-45-67890", address, "02-5555-0100"};
  const QStringList terms{"계약 조건", "임대인 (갑)", "임차인 (을)", "(인)"};
  const QString goodsAmount = "999,999,999";

  // G25 is the total stored with the order, 999,999,999, while G23 and G24 are sums over its two
  // lines: 1,999,999,998 and 199,999,998.
  Print(DocKind::Contract, "A", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{kFirm, address, "234-56-78901", "2026-12-28~2027-06-28", kGoods, goodsAmount,
                        "1,999,999,998", "계약 일자 : 2026년 12월 28일"},
        {{"E3", kShop}, {"E26", kFirm}, {"E27", address}, {"G16", "999,999,999"}, {"H16", "1,999,999,998"},
         {"F16", "2026-12-28~2027-06-28"}, {"G23", "1,999,999,998"}, {"G24", "199,999,998"}, {"G25", "999,999,999"}});
  Print(DocKind::Contract, "B", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{"R2026122800001", kFirm, "사업자등록번호", address, kOrderer, "2026-12-28", "2027-06-28", "10:00",
                        "09:55", kGoods, "BC-2026-0000-0001", goodsAmount, "199,999,998", "500,000,000",
                        "499,999,999"},
        {{"D5", kShop}, {"D7", address}, {"D10", kFirm}, {"D11", "234-56-78901"}, {"D12", address}, {"J11", kOrderer},
         {"C15", kGoods}, {"H15", "999,999,999"}, {"L38", "199,999,998"}, {"L42", "499,999,999"}});
  Print(DocKind::Contract, "C", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{"2026년 12월 28일", kFirm, "사업자등록번호", address, "김대표 (인)", "2026-12-28", "2027-06-28", kGoods,
                        goodsAmount, kRemark},
        {{"D3", kShop}, {"K3", "123-45-67890"}, {"D5", kFirm}, {"D7", address}, {"B18", kGoods},
         {"J18", "999,999,999"}, {"L18", "1,999,999,998"}, {"L37", "199,999,998"}, {"A40", kRemark}});
  // The cell joins customer and firm with four blanks. The printed page is searched for the two
  // names separately, so the width of that gap matters to the cell check alone.
  Print(DocKind::OrderSheet, "A", documents::PrintOrderSheet, rentKey_, 1,
        shop + QStringList{kCustomer, kFirm, "02-1234-5678,010-1234-5678", "2026-12-28 10:00", "2027-06-28 10:00", address, kRemark,
         "6123-4567-8901", kGoods, goodsAmount, "인수자"},
        {{"B2", kCustomer + "    " + kFirm}, {"B16", address}, {"A6", kGoods}, {"E6", "999,999,999"}});
  Print(DocKind::OrderSheet, "B", documents::PrintOrderSheet, rentKey_, 1,
        shop + QStringList{kCustomer, address, "2026-12-28", "2027-06-28", kOrderer, kRemark, kGoods, "SN-FX6-2026-0001"},
        {{"E6", kCustomer}, {"E8", address}, {"B12", kOrderer}, {"C23", kGoods}});
  Print(DocKind::OrderSheet, "C", documents::PrintOrderSheet, rentKey_, 1,
        shop + QStringList{"김한빛", kCustomer, "010-5555-6666", address, kRemark, kGoods, "SN-FX6-2026-0002"},
        {{"C10", kCustomer}, {"C11", kCustomer}, {"C12", address}, {"C18", kGoods}});
  // This layout shows the times of InDt and OutDt, 10:05 and 09:55, where order sheet A shows the
  // planned 10:00 of both days.
  Print(DocKind::OrderSheet, "D", documents::PrintOrderSheet, rentKey_, 1,
        shop + QStringList{"R2026122800001", kCustomer, kOrderer, "2026-12-28 10:05", "2027-06-28 09:55", "182일", kGoods,
         "BC-2026-0000-0001", "SN-FX6-2026-0001", "퀵서비스"},
        {{"D5", kCustomer}, {"N5", kOrderer}, {"AZ5", kCustomer}, {"A9", kGoods}, {"N9", "1"}});
  Print(DocKind::TaxInvoice, "TAX", documents::PrintTaxInvoice, taxCd_, 1,
        {kShop, kFirm, address, "1234567890", "2345678901", "2026", "12월분 장비 임대료", kGoods, "909,090,909",
         "90,909,090", goodsAmount, "세금계산서 (공급자 보관용)", "세금계산서 (공급받는자 보관용)", "이 금액을 영수 함"},
        {{"E6", kShop}, {"U6", kFirm}, {"E8", address}, {"CB14", "909,090,909"}, {"A21", "999,999,999"},
         {"T16", "909,090,909"}});
  // An invoice as the order form prepares it: a unit price with VAT in it
  // beside the supply amount, and a claim.
  Exec("INSERT INTO TaxMst (TMakeType, TPutType, BookNo, IndexNo, TMakeDt, TTaxType, PutAmt, PutVatAmt, PutTAmt, "
       "CashAmt4, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, Self_Address, Tar_OwnRegNo, Tar_CorpNm, Tar_RePreNm) "
       "VALUES ('1', '0', '20260001', '000124', '2026-12-28', '0', 787000, 78700, 865700, 865700, '1234567890', "
       "'한빛렌탈', '김한빛', '서울 마포구 월드컵로 10 2층', '2345678901', '하늘영상', '김대표')");
  const qint64 claimed = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toLongLong();
  // The camera's stored unit price, 843,700, is its supply of 767,000 plus 76,700 VAT. The
  // battery's 10,000 is without VAT and gives 20,000 for two. Together the lines make the
  // invoice's 787,000 supply and 78,700 VAT.
  Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TCnt, TDAmt, TPAmt, TVAmt) VALUES "
       "(?, 1, '2026-12-28', '카메라 임대', 1, 843700, 767000, 76700), "
       "(?, 2, '2026-12-28', '배터리 임대', 2, 10000, 20000, 2000)",
       {claimed, claimed});
  Print(DocKind::TaxInvoice, "TAX", documents::PrintTaxInvoice, claimed, 1,
        {"서울 마포구 월드컵로 10 2층", "이 금액을 청구 함", "(공급자 보관용)", "(공급받는자 보관용)"}, {});
  // Attached to the entry that the Print above has just queued; it runs after the conversion, with
  // the words of the finished PDF.
  printed_.last().check = [](const QList<DrawnWord>& words) {
    // Compares whole words as the PDF splits them, so a phrase with blanks in it has to be sought
    // by one of its words.
    auto at = [&words](const QString& text) {
      QList<DrawnWord> found;
      for (const DrawnWord& w : words)
        if (w.text == text) found << w;
      return found;
    };
    // The first invoice must say "이 금액을 영수 함" and this one "이 금액을 청구 함". The word for a receipt
    // may therefore not stand anywhere on the page.
    EXPECT_TRUE(at(QStringLiteral("영수")).isEmpty());
    // Each copy's two blocks open with their registration numbers, beside
    // the caption, the supplier's left of the buyer's block.
    const QList<DrawnWord> buyerBlock = at(QStringLiteral("공급받는자"));
    // One page carries the supplier's and the buyer's copy, so the block's caption, like each
    // registration number below, is found twice.
    ASSERT_EQ(buyerBlock.size(), 2);
    for (const auto& [number, left] : {std::pair{QStringLiteral("1234567890"), true}, {QStringLiteral("2345678901"), false}}) {
      const QList<DrawnWord> found = at(number);
      ASSERT_EQ(found.size(), 2) << number.toStdString();
      for (const DrawnWord& w : found) {
        bool labelled = false;
        // A caption belongs to a number when their middles are less than 3 points apart in height,
        // it ends before the number begins, and it lies on the same side of the buyer's block. The
        // first buyer caption serves as the dividing line for both copies, which therefore have to
        // share their columns.
        for (const DrawnWord& label : at(QStringLiteral("등록번호")))
          labelled = labelled || (qAbs(label.box.center().y() - w.box.center().y()) < 3 && label.box.right() < w.box.left() &&
                                  (label.box.left() < buyerBlock[0].box.left()) == left);
        EXPECT_TRUE(labelled) << number.toStdString();
        EXPECT_EQ(w.box.left() < buyerBlock[0].box.left(), left) << number.toStdString();
      }
    }
    // On every line of both copies the unit price times the count is the
    // supply amount: the numbers right of the item are count, unit price,
    // supply amount and VAT.
    for (const QString& item : {QStringLiteral("카메라"), QStringLiteral("배터리")}) {
      const QList<DrawnWord> rows = at(item);
      ASSERT_EQ(rows.size(), 2) << item.toStdString();
      for (const DrawnWord& row : rows) {
        // Taking just the numbers to the right of the item leaves out the date, which stands
        // before it.
        QList<DrawnWord> numbers;
        for (const DrawnWord& w : words)
          if (qAbs(w.box.center().y() - row.box.center().y()) < 3 && w.box.left() > row.box.right() &&
              QRegularExpression(QStringLiteral("^[0-9,]+$")).match(w.text).hasMatch())
            numbers << w;
        // The PDF lists its words in its own order, so they are sorted by position before the
        // columns are told by index.
        std::sort(numbers.begin(), numbers.end(), [](const DrawnWord& a, const DrawnWord& b) { return a.box.left() < b.box.left(); });
        ASSERT_EQ(numbers.size(), 4) << item.toStdString();
        const auto value = [](const DrawnWord& w) { return QString(w.text).remove(u',').toLongLong(); };
        // The camera must print 1 x 767,000 = 767,000; the stored 843,700 as unit price would fail
        // here. The battery gives 2 x 10,000 = 20,000.
        EXPECT_EQ(value(numbers[0]) * value(numbers[1]), value(numbers[2])) << item.toStdString();
      }
    }
  };
  Print(DocKind::Statement, "STATEMENT", documents::PrintStatement, estCd_, 1,
        shop.mid(0, 3) + QStringList{"제202612-0001호", "2026년 12월 28일", kFirm + "님 귀하",
                                     "26-12-28 10:00~27-06-28 10:00", "김한빛", kGoods, "909,090,909",
                                     "90,909,090", goodsAmount, "대여일수", "단가(기간 전체)"},
        {{"B5", kFirm + "님 귀하"}, {"G6", kShop}, {"G8", address}, {"D16", kGoods}, {"H16", "909,090,909"},
         {"J46", "999,999,999"}});
  // Layout A puts the size in brackets behind the name in one cell, which makes the longest name
  // longer still. Layout B below prints the size as a text of its own.
  Print(DocKind::Quotation, "A", documents::PrintQuotation, quoCd_, 1,
        {kCustomer, "제2026-0001호", "123-45-67890", "2026년 12월 28일", "서울특별시 강남구 테헤란로 152 12층", "계좌이체 (선금 50%, 잔금 50%)",
         "견적일로부터 30일", kShop, address, "02-5555-0100", "02-5555-0199", kGoods + "(FX6 BODY)", "대",
         "909,090,909", "90,909,090", goodsAmount},
        {{"B3", kCustomer}, {"H4", kShop}, {"H5", address}, {"C14", kGoods + "(FX6 BODY)"}, {"F14", "대"},
         {"I14", "909,090,909"}});
  Print(DocKind::Quotation, "B", documents::PrintQuotation, quoCd_, 1,
        {"Date 2026.12.28", kCustomer, kGoods, "FX6 BODY", "909,090,909", "Total (VAT 별도)", kShop,
         "123-45-67890", address},
        {{"A3", kCustomer}, {"A13", kGoods}, {"E13", "909,090,909"}});

  // Print takes a plain function pointer with a text key, so a lambda without captures adapts the
  // receipt's whole-number key.
  Print(DocKind::RepairReceipt, "REPAIR", [](const QString& key) { return repair::PrintReceipt(key.toInt()); },
        asKey_, 1, {"2026122800001", "2026-12-28 10:00", kCustomer, kFirm, kGoods, kRemark, kShop},
        {{"B5", kCustomer}, {"F8", kGoods}, {"B12", kRemark}});

  // One LibreOffice run converts them all, in a profile of its own.
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  // With the usual profile, a LibreOffice that is already open could take over the request or
  // block it. The profile, the PDFs and the page images all lie in `work` and go with it at the
  // end.
  QStringList args{QStringLiteral("-env:UserInstallation=file://") + work.filePath("profile"),
                   "--headless", "--norestore", "--convert-to", "pdf", "--outdir", work.filePath("pdf")};
  ASSERT_NO_FATAL_FAILURE(PrintEveryTable());

  // A list's export as the spreadsheet program shows it: the hidden key
  // left out, the status by its word, the date as the grid shows it.
  Spread grid;
  grid.SetMaxCols(3);
  grid.SetMaxRows(1);
  grid.SetText(1, Spread::SpreadHeader, QStringLiteral("키"));
  grid.SetText(2, Spread::SpreadHeader, QStringLiteral("상태"));
  grid.SetText(3, Spread::SpreadHeader, QStringLiteral("대여일시"));
  grid.SetText(1, 1, QStringLiteral("KEY-7781"));
  grid.SetText(2, 1, QStringLiteral("202612271400"));
  grid.SetText(3, 1, QStringLiteral("2026-12-27 14:05"));
  // SetColHidden acts on the current column, so SetCol has to come first.
  grid.SetCol(1);
  grid.SetColHidden(true);
  // The cell keeps its text, 202612271400, under the picture. The export must show the badge's
  // word "출고" in its place.
  SetCellPicture(&grid, 2, 1, DrawBadge(QStringLiteral("출고"), Spread::Rgb(0, 0, 255), Spread::Rgb(255, 255, 255)));
  const QString exports = Home() + QStringLiteral("/exports");
  QDir().mkpath(exports);
  // The folder has to be waiting as the answer before SpreadToExcel runs.
  testhooks::QueueFileAnswer(exports);
  copies_.paths.clear();
  SpreadToExcel(&grid, nullptr, QStringLiteral("계약목록"), 0);
  ASSERT_EQ(copies_.paths.size(), 1);
  printed_ << PrintedCopy{QStringLiteral("export"), copies_.paths[0], 1, {"상태", "출고", "대여일시", "2026-12-27 14:05"}};
  printed_.last().check = [](const QList<DrawnWord>& words) {
    for (const DrawnWord& w : words) {
      EXPECT_FALSE(w.text.contains(QStringLiteral("KEY-7781"))) << "the hidden column prints";
      EXPECT_FALSE(w.text.contains(QStringLiteral("202612271400"))) << "the badge's stamp prints";
    }
  };
  // 13 copies come from the calls of Print, 30 from the ten table layouts with three lengths each,
  // and 1 from the export. A new layout or print has to change this number.
  ASSERT_EQ(printed_.size(), 44);  // with no file LibreOffice would wait for one
  for (const PrintedCopy& p : printed_) args << p.copy;
  // One run has all the workbooks to convert, hence three minutes instead of the usual 30 seconds.
  RunTool(QStringLiteral("soffice"), args, 180000);

  for (const PrintedCopy& p : printed_) {
    SCOPED_TRACE(p.what.toStdString());
    // The PDFs take the base names of their workbooks and share one folder, so the names of the
    // copies have to differ.
    const QString pdf = work.filePath("pdf/" + QFileInfo(p.copy).completeBaseName() + ".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // The line end belongs to the pattern: without it an expected 1 would also accept 12 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(p.pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // A value cut at a cell's or the page's edge loses its end; one wrapped
    // over lines keeps its order in the drawn text.
    const QString layout = RunTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    // -raw keeps the order in which the text was drawn, so the lines of a wrapped cell follow one
    // another. -layout rebuilds the rows of the page and would put the neighbouring cells between
    // them.
    const QString drawn = Stripped(RunTool(QStringLiteral("pdftotext"), {"-raw", pdf, "-"}));
    // Matches grouped amounts such as "909,090,909", but not years, counts or registration
    // numbers, which have no separators.
    static const QRegularExpression amount(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+$"));
    for (const QString& value : p.whole) {
      EXPECT_TRUE(drawn.contains(Stripped(value))) << value.toStdString() << "\n" << layout.toStdString();
      // An amount stands on one line with its separators.
      if (amount.match(value).hasMatch()) EXPECT_TRUE(layout.contains(value)) << value.toStdString();
    }
    const QList<DrawnWord> words = WordsOf(RunTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"}));
    // An empty list would let the loops over the words pass without checking anything.
    EXPECT_FALSE(words.isEmpty());
    // No type smaller than 7 points: a word's box is as tall as its type.
    for (const DrawnWord& w : words)
      EXPECT_GE(w.box.height(), 7.0) << "small: " << w.text.toStdString() << " on page " << w.page;
    // Most entries have no check of their own, and calling an empty std::function throws.
    if (p.check) p.check(words);
    if (!p.lines.isEmpty()) {
      // Pages as pdftotext separates them; each line once, in order.
      const QStringList pages = RunTool(QStringLiteral("pdftotext"), {"-raw", pdf, "-"}).split(u'\f');
      // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
      // last page and there may be more pieces than pages.
      ASSERT_GE(pages.size(), p.pages);
      const QString all = Stripped(pages.join(QString()));
      int at = 0;
      for (const QString& line : p.lines) {
        // The two-digit numbers make this count exact: "라인상품06" is no part of "라인상품60", as "라인상품6"
        // would be.
        EXPECT_EQ(all.count(line), 1) << line.toStdString();
        const int found = all.indexOf(line);
        // A line that is missing gives -1 and fails here too. `at` keeps the furthest place
        // reached, so one missing line does not loosen the check for those after it.
        EXPECT_GT(found, at - 1) << line.toStdString() << " out of order";
        at = qMax(at, found);
      }
      for (int page = 0; page < p.pages; ++page) {
        const QString text = Stripped(pages[page]);
        for (const QString& caption : p.heading) EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << " on " << page + 1;
        if (page > 0) {
          EXPECT_TRUE(text.contains(QStringLiteral("(계속)"))) << page + 1;
          EXPECT_TRUE(text.contains(QStringLiteral("%1/%2쪽").arg(page + 1).arg(p.pages))) << page + 1;
        }
        const bool last = page == p.pages - 1;
        for (const QString& total : p.totals) {
          // A whole amount, not the end of a greater one.
          const QRegularExpression whole(QStringLiteral("(^|[^0-9,])%1($|[^0-9,])").arg(QRegularExpression::escape(total)));
          EXPECT_EQ(pages[page].count(whole), last ? 1 : 0) << total.toStdString() << " on " << page + 1;
        }
        // Compares both ways: the caption must be on the last page and must be absent from those
        // before it.
        for (const QString& label : p.totalLabels)
          EXPECT_EQ(text.contains(label), last) << label.toStdString() << " on " << page + 1;
      }
      continue;  // their values are short: the longest ones are drawn above
    }
    // Every word that the PDF holds is drawn where it stands.
    for (int page = 1; page <= p.pages; ++page) {
      const QString image = work.filePath(QStringLiteral("page%1").arg(page));
      // With -singlefile the tool adds just ".pgm" to the name, without a page number. The 200
      // after -r has to equal the 200 given to ReadPgm, or the boxes would be looked up in the
      // wrong place.
      RunTool(QStringLiteral("pdftoppm"),
              {"-gray", "-r", "200", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", pdf, image});
      const PageImage img = ReadPgm(image + ".pgm", 200);
      ASSERT_GT(img.width, 0) << page;
      for (const DrawnWord& w : words)
        if (w.page == page) EXPECT_TRUE(DrawnWhole(img, w.box)) << "cut: " << w.text.toStdString() << " on page " << page;
    }
  }
}

}  // namespace
