// Our templates as a spreadsheet program prints them: every kind and layout
// is filled with a record of the demo business that holds the longest
// values, converted to PDF by LibreOffice in one run, and read back.
#include "documents/PrintTemplates.h"
#include "documents/PrintTestKit.h"
#include "documents/Prints.h"

#include "core/Globals.h"
#include "platform/workbook/WorkbookReader.h"
#include "repair/dlgUpdateAS.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QXmlStreamReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cctype>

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

QString Stripped(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Runs a program to its end; its standard output, or a failure of the test.
QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 30000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                  << p.readAllStandardError().toStdString();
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
    words << DrawnWord{page, QRectF(from, to), r.readElementText()};
  }
  return words;
}

// A page drawn in grey (a binary PGM of pdftoppm) at `dpi`.
struct PageImage {
  int width = 0, height = 0;
  QByteArray pixels;
  double scale = 1;
  bool Ink(int x, int y) const { return uchar(pixels[y * width + x]) < 200; }
};

PageImage ReadPgm(const QString& path, int dpi) {
  QFile f(path);
  PageImage img;
  if (!f.open(QIODevice::ReadOnly)) return img;
  const QByteArray data = f.readAll();
  // "P5", width, height, the largest value, one blank, then the pixels.
  QList<QByteArray> fields;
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
  img.pixels = data.mid(at + 1, img.width * img.height);
  img.scale = dpi / 72.0;
  if (img.pixels.size() != img.width * img.height) img.width = img.height = 0;
  return img;
}

// Whether a word is drawn whole. A cell clips its text at its edges, but the
// PDF's text keeps the clipped words: a word is cut when its box is blank or
// a cell's border line runs through it (a row inked across the box and on
// beyond both its ends).
bool DrawnWhole(const PageImage& img, const QRectF& box) {
  const int x0 = qMax(3, int(box.left() * img.scale) + 1), x1 = qMin(img.width - 3, int(box.right() * img.scale));
  const int y0 = qMax(0, int(box.top() * img.scale) + 1), y1 = qMin(img.height, int(box.bottom() * img.scale));
  int glyphRows = 0;
  for (int y = y0; y < y1; ++y) {
    int ink = 0;
    for (int x = x0; x < x1; ++x) ink += img.Ink(x, y);
    if (ink >= (x1 - x0) * 9 / 10 && img.Ink(x0 - 3, y) && img.Ink(x1 + 2, y)) return false;
    if (ink > 0) ++glyphRows;
  }
  return glyphRows > 0;
}

struct PrintedCopy {
  QString what;      // kind and layout, for the messages
  QString copy;      // the filled workbook
  int pages = 1;     // one page a sheet
  QStringList whole;  // values that must print whole
};

class PrintedPagesTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FillDemo();
    LoginAs(0, "0", 0, QStringLiteral("김한빛"));
    gOwnRegNo = QStringLiteral("1234567890");
    FixClock(QStringLiteral("2026-12-28 10:00"));
  }
  void TearDown() override {
    gOwnRegNo.clear();
    MarrowbyTest::TearDown();
  }

  // The demo's shop and one record of each kind, all at their longest.
  void AddRecords() {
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
    const qint64 cust = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    const qint64 admin = Scalar("SELECT MIN(AdminCd) FROM Admin").toLongLong();
    Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('13', '대')");
    const qint64 unit = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
    Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, GoodUnit, AmtT12, AmtD1) SELECT ?, MIN(MstCd), ?, 999999999, "
         "999999999 FROM Good_Mst",
         {kGoods, unit});
    const qint64 good = Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();

    Exec("INSERT INTO RentOrder (RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RentToTalAmt, "
         "RateAmt, Remark, InShip, OutShip, RentDateNm, OrderNm, OrderTelNo, B_CustNm, B_TelNo, InDt, OutDt, "
         "AdminCd, InAdminCd, OutAdminCd, SendNo, UseRemark1, UseRemark2) VALUES ('R2026122800001', '2026-12-28', "
         "'2026-12-28', '10', '00', '2027-06-28', '10', '00', ?, 999999999, 999999999, ?, '1', '2', '182일 ', ?, "
         "'010-3333-4444', ?, '010-5555-6666', '2026-12-28 10:05', '2027-06-28 09:55', ?, ?, ?, "
         "'6123-4567-8901', '삼각대는 따로 포장', '렌즈 캡 확인')",
         {cust, kRemark, kOrderer, kCustomer, admin, admin, admin});
    rentKey_ = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    for (int seq : {1, 2})
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat, RBarCode, RSerialNo) "
           "VALUES (?, ?, ?, 999999999, 99999999, ?, ?)",
           {rentKey_, seq, good, QStringLiteral("BC-2026-0000-000%1").arg(seq),
            QStringLiteral("SN-FX6-2026-000%1").arg(seq)});
    Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '0', 500000000)", {rentKey_});

    Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TTaxType, Remark, PutAmt, PutVatAmt, PutTAmt, "
         "CashAmt1, CashAmt4, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, Self_Address, Self_UpTae, Self_JongMok, "
         "Tar_OwnRegNo, Tar_CorpNm, Tar_RePreNm, Tar_Address, Tar_UpTae, Tar_JongMok) VALUES ('1', '20260001', "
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

    Exec("INSERT INTO QuotationMst (QuoDt, QuoNo, QCustNm, MakeArea, YuKoDt, PayNm) VALUES ('2026-12-28', "
         "'제2026-0001호', ?, '서울특별시 강남구 테헤란로 152 12층', '견적일로부터 30일', '계좌이체 (선금 50%, 잔금 50%)')",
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
    ASSERT_TRUE(documents::InstallTestTemplate(kind, layout));
    copies_.paths.clear();
    ClearMessages();
    print(QString::number(key));
    const QString what = documents::DocKindCode(kind) + u' ' + layout;
    EXPECT_TRUE(Messages().isEmpty()) << what.toStdString() << ": " << MessageTexts().join('\n').toStdString();
    ASSERT_EQ(copies_.paths.size(), 1) << what.toStdString();
    workbook::WorkbookReader reader;
    workbook::SheetData sheet;
    ASSERT_TRUE(reader.Open(copies_.paths[0]));
    ASSERT_TRUE(reader.ReadSheet(documents::Shipped(kind, layout).sheet, sheet));
    for (const auto& [address, text] : cells) {
      int row = 0, col = 0;
      documents::CellAddress(address, &row, &col);
      EXPECT_EQ(sheet.Text(row, col), text) << what.toStdString() << " " << address;
    }
    printed_ << PrintedCopy{what, copies_.paths[0], pages, whole};
  }

  qint64 rentKey_ = 0, taxCd_ = 0, estCd_ = 0, quoCd_ = 0, asKey_ = 0;
  documents::OpenedCopies copies_;
  QList<PrintedCopy> printed_;
};

TEST_F(PrintedPagesTest, EveryLayoutPrintsOnOneA4PageWithItsLongestValuesWhole) {
  ASSERT_NO_FATAL_FAILURE(AddRecords());
  const QString address = kAddress1 + u' ' + kAddress2;
  const QStringList shop{kShop, "123-45-67890", address, "02-5555-0100"};
  const QStringList terms{"계약 조건", "임대인 (갑)", "임차인 (을)", "(인)"};
  const QString goodsAmount = "999,999,999";

  Print(DocKind::Contract, "A", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{kFirm, kAddress1 + kAddress2, "234-56-78901", "2026-12-28~2027-06-28", kGoods, goodsAmount,
                        "계약 일자 : 2026년 12월 28일"},
        {{"E3", kShop}, {"E26", kFirm}, {"E27", kAddress1 + kAddress2}, {"G16", "999,999,999"},
         {"F16", "2026-12-28~2027-06-28"}});
  Print(DocKind::Contract, "B", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{"R2026122800001", kCustomer, address, kOrderer, "2026-12-28", "2027-06-28", "10:00",
                        "09:55", kGoods, "BC-2026-0000-0001", goodsAmount, "199,999,998", "500,000,000",
                        "499,999,999"},
        {{"D5", kShop}, {"D7", address}, {"D10", kCustomer}, {"D12", address}, {"J11", kOrderer},
         {"C15", kGoods}, {"H15", "999,999,999"}, {"L38", "199,999,998"}, {"L42", "499,999,999"}});
  Print(DocKind::Contract, "C", documents::PrintContract, rentKey_, 1,
        shop + terms +
            QStringList{"2026년 12월 28일", kCustomer, address, "김대표 (인)", "2026-12-28", "2027-06-28", kGoods,
                        goodsAmount, kRemark},
        {{"D3", kShop}, {"K3", "123-45-67890"}, {"D5", kCustomer}, {"D7", address}, {"B18", kGoods},
         {"J18", "999,999,999"}, {"A40", kRemark}});
  Print(DocKind::OrderSheet, "A", documents::PrintOrderSheet, rentKey_, 1,
        {kCustomer, kFirm, "02-1234-5678,010-1234-5678", "2026-12-28 10:00", "2027-06-28 10:00", address, kRemark,
         "6123-4567-8901", kGoods, goodsAmount, "인수자"},
        {{"B2", kCustomer + "    " + kFirm}, {"B16", address}, {"A6", kGoods}, {"E6", "999,999,999"}});
  Print(DocKind::OrderSheet, "B", documents::PrintOrderSheet, rentKey_, 2,
        {kCustomer, address, "2026-12-28", "2027-06-28", kOrderer, kRemark, kGoods, "SN-FX6-2026-0001"},
        {{"E6", kCustomer}, {"E8", address}, {"B12", kOrderer}, {"C23", kGoods}});
  Print(DocKind::OrderSheet, "C", documents::PrintOrderSheet, rentKey_, 2,
        {"김한빛", kCustomer, "010-5555-6666", address, kRemark, kGoods, "SN-FX6-2026-0002"},
        {{"C10", kCustomer}, {"C11", kCustomer}, {"C12", address}, {"C18", kGoods}});
  Print(DocKind::OrderSheet, "D", documents::PrintOrderSheet, rentKey_, 6,
        {"R2026122800001", kCustomer, kOrderer, "2026-12-28 10:05", "2027-06-28 09:55", "182일", kGoods,
         "BC-2026-0000-0001", "SN-FX6-2026-0001", "퀵서비스"},
        {{"D5", kCustomer}, {"N5", kOrderer}, {"AZ5", kCustomer}, {"A9", kGoods}, {"N9", "1"}});
  Print(DocKind::TaxInvoice, "TAX", documents::PrintTaxInvoice, taxCd_, 1,
        {kShop, kFirm, address, "1234567890", "2345678901", "2026", "12월분 장비 임대료", kGoods, "909,090,909",
         "90,909,090", goodsAmount},
        {{"E6", kShop}, {"U6", kFirm}, {"E8", address}, {"CB14", "909,090,909"}, {"A21", "999,999,999"},
         {"T16", "909,090,909"}});
  Print(DocKind::Statement, "STATEMENT", documents::PrintStatement, estCd_, 1,
        shop.mid(0, 3) + QStringList{"제202612-0001호", "2026년 12월 28일", kFirm + "님 귀하",
                                     "26-12-28 10:00~27-06-28 10:00", "김한빛", kGoods, "909,090,909",
                                     "90,909,090", goodsAmount, "대여일수", "단가(기간 전체)"},
        {{"B5", kFirm + "님 귀하"}, {"G6", kShop}, {"G8", address}, {"D16", kGoods}, {"H16", "909,090,909"},
         {"J46", "999,999,999"}});
  Print(DocKind::Quotation, "A", documents::PrintQuotation, quoCd_, 1,
        {kCustomer, "2026년 12월 28일", "서울특별시 강남구 테헤란로 152 12층", "계좌이체 (선금 50%, 잔금 50%)",
         "견적일로부터 30일", kShop, address, "02-5555-0100", "02-5555-0199", kGoods + "(FX6 BODY)", "대",
         "909,090,909", "90,909,090", goodsAmount},
        {{"B3", kCustomer}, {"H4", kShop}, {"H5", address}, {"C14", kGoods + "(FX6 BODY)"}, {"F14", "대"},
         {"I14", "909,090,909"}});
  Print(DocKind::Quotation, "B", documents::PrintQuotation, quoCd_, 1,
        {"Date 2026.12.28", kCustomer, kGoods, "FX6 BODY", "909,090,909"},
        {{"A3", kCustomer}, {"A13", kGoods}, {"E13", "909,090,909"}});

  Print(DocKind::RepairReceipt, "REPAIR", [](const QString& key) { return repair::PrintReceipt(key.toInt()); },
        asKey_, 1, {"2026122800001", "2026-12-28 10:00", kCustomer, kFirm, kGoods, kRemark, kShop},
        {{"B5", kCustomer}, {"F8", kGoods}, {"B12", kRemark}});

  // One LibreOffice run converts them all, in a profile of its own.
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  QStringList args{QStringLiteral("-env:UserInstallation=file://") + work.filePath("profile"),
                   "--headless", "--norestore", "--convert-to", "pdf", "--outdir", work.filePath("pdf")};
  for (const PrintedCopy& p : printed_) args << p.copy;
  ASSERT_EQ(printed_.size(), 12);  // with no file LibreOffice would wait for one
  RunTool(QStringLiteral("soffice"), args, 180000);

  for (const PrintedCopy& p : printed_) {
    SCOPED_TRACE(p.what.toStdString());
    const QString pdf = work.filePath("pdf/" + QFileInfo(p.copy).completeBaseName() + ".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(p.pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // A value cut at a cell's or the page's edge loses its end; one wrapped
    // over lines keeps its order in the drawn text.
    const QString layout = RunTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    const QString drawn = Stripped(RunTool(QStringLiteral("pdftotext"), {"-raw", pdf, "-"}));
    static const QRegularExpression amount(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+$"));
    for (const QString& value : p.whole) {
      EXPECT_TRUE(drawn.contains(Stripped(value))) << value.toStdString() << "\n" << layout.toStdString();
      // An amount stands on one line with its separators.
      if (amount.match(value).hasMatch()) EXPECT_TRUE(layout.contains(value)) << value.toStdString();
    }
    // Every word that the PDF holds is drawn where it stands.
    const QList<DrawnWord> words = WordsOf(RunTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"}));
    EXPECT_FALSE(words.isEmpty());
    for (int page = 1; page <= p.pages; ++page) {
      const QString image = work.filePath(QStringLiteral("page%1").arg(page));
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
