/*
 * Builds the cell layouts of the printed spreadsheet forms, from contracts and hand-over sheets to
 * the tax invoice. DesignOf picks the main sheet by kind and layout and, for a form with a table
 * of lines, puts a continuation sheet behind it. TableRowsOf names the rows of the main sheet that
 * hold the head, the lines and the totals; ShapeOf adds what it measures on the design, and
 * ContinuationOf copies the named rows into the second sheet. Those row numbers repeat the ones in
 * the design functions, so a row moved in a design has to move in TableRowsOf too.
 */
#include "documents/TemplateDesigns.h"

namespace documents {

namespace {

// The parentheses matter: braces would make QList read the two arguments as a list of two values.
// Repeat(3, 0.2) gives 0.2, 0.2, 0.2, the widths of three neighbouring columns.
QList<double> Repeat(int count, double width) { return QList<double>(count, width); }

// Cells of `cols` ("A", "B:D") in the rows `first` to `last`, one range a row.
QList<Piece> Rows(int first, int last, const QList<QPair<QString, Look>>& cols) {
  // Pieces come out row by row and, within a row, in the order of `cols`. Their text stays empty,
  // since only the look of a line belongs to the design. A `first` greater than `last` gives an
  // empty list.
  QList<Piece> out;
  for (int row = first; row <= last; ++row)
    for (const auto& [c, look] : cols) {
      const QString n = QString::number(row);
      // In row 16, "A" has no colon and becomes "A16", while "B:D" is cut at the colon and becomes
      // "B16:D16". The row number has to be added to both ends, or the range would not be a block
      // of cells.
      const int colon = c.indexOf(u':');
      out << Piece{colon < 0 ? c + n : c.left(colon) + n + u':' + c.mid(colon + 1) + n, look, {}};
    }
  return out;
}

// At("A", 48, "B") gives "A48:B48". Equal columns give a range of one cell such as "C58:C58",
// which StartOf and Shifted read like a wider one.
QString At(const QString& from, int row, const QString& to) {
  return from + QString::number(row) + u':' + to + QString::number(row);
}

// The two lines to sign on, for the shop and for the customer.
QList<Piece> SignRows(int row, const QString& label, const QString& labelEnd, const QString& line,
                      const QString& lineEnd, const QString& seal, const QStringList& parties) {
  QList<Piece> out;
  // Party i signs in `row` + i, so two parties need `row` and the row below it free and tall
  // enough to write in. ContractA passes row 48: the caption goes to A48:B48, the line to C48:G48
  // and the seal mark to H48, and the second party takes the same columns in row 49.
  for (int i = 0; i < parties.size(); ++i) {
    out << Piece{At(label, row + i, labelEnd), Look::Plain, parties[i]}
        << Piece{At(line, row + i, lineEnd), Look::Sign, {}}
        << Piece{seal + QString::number(row + i), Look::Plain, QStringLiteral("(인)")};
  }
  return out;
}

// The order here is the order on paper: SignRows gives the first name the upper row.
const QStringList kContractParties{QStringLiteral("임대인 (갑)"), QStringLiteral("임차인 (을)")};
const QStringList kHandOverParties{QStringLiteral("인계자"), QStringLiteral("인수자")};

// Plain terms of a rental; a shop edits them in its own copy of the template.
const QString kContractTerms = QStringLiteral(
    "1. 임차인은 임대 물품을 선량한 관리자의 주의로 사용하고 보관하며, 제3자에게 양도하거나 다시 빌려주지 않습니다.\n"
    "2. 임대 기간은 이 계약서에 적힌 기간으로 하며, 반납이 늦어지면 늦어진 기간만큼의 임대료를 더 냅니다.\n"
    "3. 물품이 분실되거나 임차인의 잘못으로 파손되면 임차인이 수리비 또는 같은 물품의 값을 물어 줍니다.\n"
    "4. 임대료는 물품을 받을 때 치르며, 반납된 물품의 상태는 임대인과 임차인이 함께 확인합니다.\n"
    "5. 이 계약서에 없는 사항은 두 사람이 협의하여 정하고, 협의가 되지 않으면 일반 상관례에 따릅니다.");

// Columns A to H, with eight widths for them, since a width belongs to the column at its position
// in the list. The terms fill A36:H43, eight rows of 15, which gives the five clauses a height of
// 120; longer terms need taller rows there. Taller rows also make the sheet taller, and ShapeOf
// then puts more lines on the continuation sheet.
QList<SheetDesign> ContractA() {
  SheetDesign d{QStringLiteral("Vintrel"), {5, 16, 12, 11, 7, 20, 14, 14}, {}, {}, QStringLiteral("A1:H49")};
  // Each entry is first row, last row and height. Rows 9 to 14 hold no piece and are only 3 high,
  // so they make a small gap and the table head can still stand in row 15, where TableRowsOf
  // expects it.
  d.heights = {{1, 1, 34},  {2, 2, 8},   {3, 4, 26},  {5, 5, 40},  {6, 6, 18},  {7, 7, 8},   {8, 8, 30},
               {9, 14, 3},  {15, 15, 20}, {16, 25, 24}, {26, 26, 26}, {27, 27, 40}, {28, 28, 26}, {29, 29, 20},
               {30, 30, 8}, {31, 33, 20}, {34, 34, 8},  {35, 35, 20}, {36, 43, 15}, {44, 45, 6},  {46, 46, 22},
               {47, 47, 12}, {48, 49, 26}};
  d.pieces = {{"A1:H1", Look::Title, "임대차 계약서"},
              {"A3:B6", Look::Label, "임대인 (갑)"},
              {"C3:D3", Look::Label, "상호"},
              {"E3:H3", Look::Name, {}},
              {"C4:D4", Look::Label, "사업자등록번호"},
              {"E4:H4", Look::Value, {}},
              {"C5:D5", Look::Label, "주소"},
              {"E5:H5", Look::Wrap, {}},
              {"C6:D6", Look::Label, "전화"},
              {"E6:H6", Look::Value, {}},
              {"A8:H8", Look::Plain, "임차인(을)은 임대인(갑)에게서 아래의 물품을 빌리며, 다음과 같이 계약합니다."},
              {"A15", Look::Label, "No"},
              {"B15:D15", Look::Label, "품명"},
              {"E15", Look::Label, "수량"},
              {"F15", Look::Label, "기간"},
              {"G15", Look::Label, "단가"},
              {"H15", Look::Label, "금액"}};
  // Seven lines, rows 16 to 22, the same numbers TableRowsOf gives for layout A. The column ranges
  // have to match the heads in row 15, because the continuation sheet copies row 15 and row 16
  // separately and would show any mismatch again.
  d.pieces += Rows(16, 22, {{"A", Look::Count}, {"B:D", Look::Name}, {"E", Look::Count}, {"F", Look::Center},
                            {"G", Look::Money}, {"H", Look::Money}});
  // The three totals stand directly under the lines in rows 23 to 25. ContinuationOf finds them by
  // their row alone, so another piece that starts in these rows would be copied to the
  // continuation sheet as well.
  d.pieces += {{"E23:F23", Look::Label, "임대료 (공급가액)"}, {"G23:H23", Look::Total, {}},
               {"E24:F24", Look::Label, "부가세"},            {"G24:H24", Look::Total, {}},
               {"E25:F25", Look::Label, "결제할 금액"},       {"G25:H25", Look::Total, {}}};
  // C26 to C29 get their captions from the print: a person's or a firm's.
  d.pieces += {{"A26:B29", Look::Label, "계약자"}, {"C26:D26", Look::Label, {}}, {"E26:H26", Look::Name, {}},
               {"C27:D27", Look::Label, {}},       {"E27:H27", Look::Wrap, {}},  {"C28:D28", Look::Label, {}},
               {"E28:H28", Look::Name, {}},        {"C29:D29", Look::Label, {}}, {"E29:H29", Look::Value, {}},
               {"A31:B33", Look::Label, "연대보증인"}, {"C31:D31", Look::Label, "성명"}, {"E31:H31", Look::Value, {}},
               {"C32:D32", Look::Label, "연락처"},  {"E32:H32", Look::Value, {}}, {"C33:D33", Look::Label, "주소"},
               {"E33:H33", Look::Value, {}},       {"A35:H35", Look::Heading, "계약 조건"},
               {"A36:H43", Look::Note, kContractTerms}, {"A46:H46", Look::Plain, {}}};
  d.pieces += SignRows(48, "A", "B", "C", "G", "H", kContractParties);
  return {d};
}

// Columns A and B are 0.6 wide and hold no piece of their own, so the form starts at C. The table
// still counts its columns from A: O is column 15, and this is the number TableRowsOf gives as the
// last column.
QList<SheetDesign> ContractB() {
  SheetDesign d{QStringLiteral("Vintrel"), {0.6, 0.6, 8, 32, 15, 4, 4, 5, 5, 5, 9, 8, 4, 3, 7}, {}, {},
                QStringLiteral("A1:O59")};
  d.heights = {{1, 2, 22},  {3, 3, 8},    {4, 4, 20},   {5, 6, 24},   {7, 7, 40},   {8, 8, 20},   {9, 9, 20},
               {10, 11, 26}, {12, 12, 52}, {13, 13, 8},  {14, 14, 20}, {15, 37, 22}, {38, 42, 18}, {43, 43, 8},
               {44, 44, 20}, {45, 52, 15}, {53, 55, 6},  {56, 56, 22}, {57, 57, 12}, {58, 59, 26}};
  d.pieces = {{"C1:I2", Look::Title, "렌탈 계약서"},
              {"K1", Look::Label, "계약번호"},
              {"L1:O1", Look::Value, {}},
              {"K2", Look::Label, "계약일"},
              {"L2:O2", Look::Center, {}},
              {"C4:J4", Look::Heading, "임대인 (갑)"},
              {"K4:O4", Look::Heading, "대여 내역"},
              {"C5", Look::Label, "상호"},
              {"D5:J5", Look::Name, {}},
              {"C6", Look::Label, "사업자등록번호"},
              {"D6:J6", Look::Value, {}},
              {"C7", Look::Label, "주소"},
              {"D7:J7", Look::Wrap, {}},
              {"C8", Look::Label, "전화"},
              {"D8:J8", Look::Value, {}},
              {"K5", Look::Label, "대여일시"},
              {"L5:N5", Look::Center, {}},
              {"O5", Look::Center, {}},
              {"K6", Look::Label, "반납일시"},
              {"L6:N6", Look::Center, {}},
              {"O6", Look::Center, {}},
              {"K7", Look::Label, "출고"},
              {"L7:N7", Look::Center, {}},
              {"O7", Look::Center, {}},
              {"K8", Look::Label, "회수"},
              {"L8:N8", Look::Center, {}},
              {"O8", Look::Center, {}},
              {"C9:O9", Look::Heading, "임차인 (을)"},
              {"C10", Look::Label, "성명"},
              {"D10:H10", Look::Name, {}},
              {"I10", Look::Label, "전화"},
              {"J10:K10", Look::Value, {}},
              {"L10", Look::Label, "메일"},
              {"M10:O10", Look::Wrap, {}},
              {"C11", Look::Label, "주민번호"},
              {"D11:H11", Look::Value, {}},
              {"I11", Look::Label, "주문자"},
              {"J11:K11", Look::Name, {}},
              {"L11", Look::Label, "주문자 연락처"},
              {"M11:O11", Look::Value, {}},
              {"C12", Look::Label, "주소"},
              {"D12:H12", Look::Wrap, {}},
              {"I12", Look::Label, "보증인"},
              {"J12:K12", Look::Name, {}},
              {"L12", Look::Label, "보증인 연락처"},
              {"M12:O12", Look::Value, {}},
              {"C14:D14", Look::Label, "품명"},
              {"E14", Look::Label, "바코드"},
              {"F14", Look::Label, "수량"},
              {"G14", Look::Label, "일수"},
              {"H14:J14", Look::Label, "요금 단가"},
              {"K14:M14", Look::Label, "소모품"},
              {"N14:O14", Look::Label, "수량"}};
  d.pieces += Rows(15, 37, {{"C:D", Look::Name}, {"E", Look::Value}, {"F", Look::Count}, {"G", Look::Center},
                            {"H:J", Look::Money}, {"K:M", Look::Name}, {"N:O", Look::Count}});
  // Row 38 holds a rent amount on the left and the first of the five totals on the right. Both are
  // copied to the continuation sheet, since the rows 38 to 42 count there as one block whatever
  // the column.
  d.pieces += {{"C38", Look::Label, "임대료"},   {"D38:E38", Look::Money, {}}, {"K38", Look::Label, "부가세"},
               {"L38:O38", Look::Money, {}},      {"K39", Look::Label, "할인"},    {"L39:O39", Look::Money, {}},
               {"K40", Look::Label, "결제할 금액"}, {"L40:O40", Look::Total, {}}, {"K41", Look::Label, "입금액"},
               {"L41:O41", Look::Money, {}},      {"K42", Look::Label, "미수금"},  {"L42:O42", Look::Total, {}},
               {"C44:O44", Look::Heading, "계약 조건"}, {"C45:O52", Look::Note, kContractTerms},
               {"C56", Look::Label, "계약일"}, {"D56:J56", Look::Center, {}}};
  d.pieces += SignRows(58, "C", "C", "D", "H", "I", kContractParties);
  return {d};
}

// Here the terms stand above the table, in A12:N15, four rows of 19 and so 76 high; the sheet is
// wider than ContractA to make up for it. Moving the terms by a row would shift the table and its
// numbers in TableRowsOf.
QList<SheetDesign> ContractC() {
  SheetDesign d{QStringLiteral("Vintrel"), {2, 4, 10, 16, 16, 5, 4, 4, 6, 8, 10, 4, 8, 16}, {}, {},
                QStringLiteral("A1:N44")};
  d.heights = {{1, 1, 34},  {2, 2, 22},   {3, 3, 26},   {4, 4, 52},   {5, 5, 20},   {6, 6, 20},
               {7, 7, 28},  {8, 8, 20},   {9, 9, 8},    {10, 10, 20}, {11, 11, 20}, {12, 15, 19},
               {16, 16, 8}, {17, 17, 20}, {18, 38, 22}, {39, 39, 20}, {40, 41, 18}, {42, 42, 12}, {43, 44, 26}};
  d.pieces = {{"A1:N1", Look::Title, "임대 계약서"},
              {"A2:K2", Look::Heading, "임대인 (갑)"},
              {"M2", Look::Label, "계약일"},
              {"N2", Look::Center, {}},
              {"B3:C3", Look::Label, "상호"},
              {"D3:H3", Look::Name, {}},
              {"I3:J3", Look::Label, "사업자등록번호"},
              {"K3:N3", Look::Value, {}},
              {"B4:C4", Look::Label, "주소"},
              {"D4:H4", Look::Wrap, {}},
              {"I4:J4", Look::Label, "전화"},
              {"K4:N4", Look::Value, {}},
              {"A5:B8", Look::Label, "임차인 (을)"},
              {"C5", Look::Label, "성명"},
              {"D5:N5", Look::Name, {}},
              {"C6", Look::Label, "주민번호"},
              {"D6:N6", Look::Value, {}},
              {"C7", Look::Label, "주소"},
              {"D7:N7", Look::Wrap, {}},
              {"C8", Look::Label, "대표자"},
              {"D8:N8", Look::Value, {}},
              {"C10", Look::Label, "대여일"},
              {"D10:H10", Look::Center, {}},
              {"J10", Look::Label, "반납일"},
              {"K10:N10", Look::Center, {}},
              {"A11:N11", Look::Heading, "계약 조건"},
              {"A12:N15", Look::Note, kContractTerms},
              {"A17", Look::Label, {}},
              {"B17:E17", Look::Label, "품명"},
              {"F17:H17", Look::Label, "수량"},
              {"I17", Look::Label, "일수"},
              {"J17:K17", Look::Label, "단가"},
              {"L17:N17", Look::Label, "금액"}};
  // Eighteen lines, rows 18 to 35, with the totals following in rows 36 to 38. The head over
  // column A has no caption, but its piece is still needed to give the cell its look on both
  // sheets.
  d.pieces += Rows(18, 35, {{"A", Look::Count}, {"B:E", Look::Name}, {"F:H", Look::Count}, {"I", Look::Center},
                            {"J:K", Look::Money}, {"L:N", Look::Money}});
  d.pieces += {{"F36:K36", Look::Label, "임대료 (공급가액)"}, {"L36:N36", Look::Total, {}},
               {"F37:K37", Look::Label, "부가세"},            {"L37:N37", Look::Total, {}},
               {"F38:K38", Look::Label, "결제할 금액"},       {"L38:N38", Look::Total, {}}};
  d.pieces += {{"A39:N39", Look::Heading, "비고"}, {"A40:N41", Look::Wrap, {}}};
  d.pieces += SignRows(43, "B", "C", "D", "H", "I", kContractParties);
  return {d};
}

// The table uses only A to E, and the rental times stand beside it in F and G. That is why
// TableRowsOf gives 5 as the last table column and 7 as the last column of the sheet:
// ContinuationOf leaves out F6 and G6, which share row 6 with the first line.
QList<SheetDesign> OrderSheetA() {
  SheetDesign d{QStringLiteral("Vintrel"), {12, 22, 7, 7, 13, 10, 20}, {}, {}, QStringLiteral("A1:G27")};
  d.heights = {{1, 1, 34}, {2, 2, 26}, {3, 3, 20}, {4, 4, 8},   {5, 5, 20},   {6, 15, 24}, {16, 16, 40},
               {17, 17, 20}, {18, 20, 16}, {21, 23, 20}, {24, 24, 30}, {25, 25, 44}, {26, 27, 26}};
  d.pieces = {{"A1:G1", Look::Title, "인수증"}, {"A2", Look::Label, "고객"},  {"B2:G2", Look::Name, {}},
              {"A3", Look::Label, "연락처"},    {"B3:G3", Look::Value, {}}, {"A5:B5", Look::Label, "품명"},
              {"C5", Look::Label, "수량"},      {"D5", Look::Label, "단위"}, {"E5", Look::Label, "단가"},
              {"F6", Look::Label, "대여일시"},  {"G6", Look::Center, {}},   {"F11", Look::Label, "반납일시"},
              {"G11", Look::Center, {}}};
  // Ten lines, rows 6 to 15. There are no totals under them, so TableRowsOf gives 0 for the totals
  // rows and the continuation sheet ends with its last line.
  d.pieces += Rows(6, 15, {{"A:B", Look::Name}, {"C", Look::Count}, {"D", Look::Center}, {"E", Look::Money}});
  d.pieces += {{"A16", Look::Label, "주소"},  {"B16:G16", Look::Wrap, {}},  {"A17:G17", Look::Heading, "비고"},
               {"A18:G20", Look::Wrap, {}},    {"A21", Look::Label, "메모 1"}, {"B21:G21", Look::Value, {}},
               {"A22", Look::Label, "메모 2"}, {"B22:G22", Look::Value, {}}, {"A23", Look::Label, "송장번호"},
               {"B23:G23", Look::Value, {}},   {"A24", Look::Label, "공급자"},  {"B24:D24", Look::Name, {}},
               {"E24", Look::Label, "등록번호"}, {"F24:G24", Look::Value, {}},  {"A25", Look::Label, "주소"},
               {"B25:E25", Look::Wrap, {}},    {"F25", Look::Label, "전화"},   {"G25", Look::Value, {}}};
  d.pieces += SignRows(26, "A", "A", "B", "E", "F", kHandOverParties);
  return {d};
}

// The main sheet is called "1페이지" and its continuation "2페이지", set in TableRowsOf, so the two
// names should be changed as a pair. Rows 2 to 5, 13 to 19 and 46 to 49 are low rows without
// pieces that keep the other blocks at their row numbers.
QList<SheetDesign> OrderSheetB() {
  SheetDesign d{QStringLiteral("1페이지"), {5, 12, 40, 12, 9, 8, 8, 8, 12}, {}, {}, QStringLiteral("A1:I51")};
  d.heights = {{1, 1, 34}, {2, 5, 6},   {6, 6, 26},   {7, 7, 20},   {8, 8, 52},  {9, 10, 8},
               {11, 11, 20}, {12, 12, 26}, {13, 19, 4}, {20, 20, 40}, {21, 21, 8}, {22, 22, 20},
               {23, 42, 24}, {43, 43, 4},  {44, 44, 30}, {45, 45, 44}, {46, 49, 4}, {50, 50, 8}, {51, 51, 26}};
  d.pieces = {{"A1:I1", Look::Title, "인수증"}, {"A6:C8", Look::Label, "받는 분"}, {"D6", Look::Label, "고객명"},
              {"E6:I6", Look::Name, {}},       {"D7", Look::Label, "대표자"},    {"E7:I7", Look::Value, {}},
              {"D8", Look::Label, "주소"},     {"E8:I8", Look::Wrap, {}},      {"A11", Look::Label, "기간"},
              {"B11", Look::Center, {}},       {"C11", Look::Plain, "~"},       {"D11", Look::Center, {}},
              {"A12", Look::Label, "주문자"},  {"B12:D12", Look::Name, {}},    {"A20", Look::Label, "비고"},
              {"B20:I20", Look::Wrap, {}},     {"A22", Look::Label, "No"},      {"B22", Look::Label, "분류"},
              {"C22", Look::Label, "품명"},    {"D22:I22", Look::Label, "시리얼"}};
  d.pieces += Rows(23, 42, {{"A", Look::Count}, {"B", Look::Value}, {"C", Look::Name}, {"D:I", Look::Value}});
  d.pieces += {{"A44:B44", Look::Label, "공급자"},   {"C44", Look::Name, {}},     {"D44:E44", Look::Label, "등록번호"},
               {"F44:I44", Look::Value, {}},        {"A45:B45", Look::Label, "주소"}, {"C45", Look::Wrap, {}},
               {"D45:E45", Look::Label, "전화"},    {"F45:I45", Look::Value, {}}};
  // Only the receiver signs here, and the same row also names the person in charge. SignRows
  // writes one row of three pieces for each party and has no place for that, so the row is spelled
  // out.
  d.pieces += {{"A51:B51", Look::Plain, "인수자"}, {"C51:F51", Look::Sign, {}}, {"G51", Look::Plain, "(인)"},
               {"H51", Look::Label, "담당"},      {"I51", Look::Value, {}}};
  return {d};
}

// The shop's own details stand in rows 14 and 15, above the table head in row 16, so the signature
// rows 49 and 50 follow the lines with only the low row 48 between them.
QList<SheetDesign> OrderSheetC() {
  SheetDesign d{QStringLiteral("Vintrel"), {5, 12, 40, 14, 20}, {}, {}, QStringLiteral("A1:E50")};
  d.heights = {{1, 1, 34},  {2, 4, 6},    {5, 7, 20},   {8, 9, 6},   {10, 11, 26}, {12, 12, 40},
               {13, 13, 28}, {14, 14, 30}, {15, 15, 44}, {16, 16, 20}, {17, 47, 22}, {48, 48, 12}, {49, 50, 26}};
  d.pieces = {{"A1:E1", Look::Title, "인수증"}, {"B5", Look::Label, "출력자"}, {"C5:E5", Look::Value, {}},
              {"B6", Look::Label, "대여일"},    {"C6:E6", Look::Center, {}}, {"B7", Look::Label, "반납일"},
              {"C7:E7", Look::Center, {}},      {"B10", Look::Label, "고객"}, {"C10:E10", Look::Name, {}},
              {"B11", Look::Label, "보증인"},   {"C11", Look::Name, {}},     {"D11", Look::Label, "연락처"},
              {"E11", Look::Value, {}},         {"B12", Look::Label, "주소"}, {"C12:E12", Look::Wrap, {}},
              {"B13", Look::Label, "비고"},     {"C13:E13", Look::Wrap, {}}, {"A16", Look::Label, "No"},
              {"B16", Look::Label, "분류"},     {"C16", Look::Label, "품명"}, {"D16:E16", Look::Label, "시리얼"},
              {"B14", Look::Label, "공급자"},   {"C14", Look::Name, {}},     {"D14", Look::Label, "등록번호"},
              {"E14", Look::Value, {}},         {"B15", Look::Label, "주소"}, {"C15", Look::Wrap, {}},
              {"D15", Look::Label, "전화"},     {"E15", Look::Value, {}}};
  // With 31 lines, rows 17 to 47, this table fills most of the sheet. The serial number spans D
  // and E, so its head in row 16 is merged over the same two columns.
  d.pieces += Rows(17, 47, {{"A", Look::Count}, {"B", Look::Value}, {"C", Look::Name}, {"D:E", Look::Value}});
  d.pieces += SignRows(49, "A", "B", "C", "D", "E", kHandOverParties);
  return {d};
}

// The widths are joined from runs in column order, so a run with one column too many would move
// every later column off its letter. The runs add up to 52 columns, A to AZ: 4 + 8 + 2 + 23 + 1 +
// 12 + 2. The print area and the last column in TableRowsOf both rest on this sum.
QList<SheetDesign> OrderSheetD() {
  // The Part's cells stand in columns D, E, N, AL, AS and AZ: the columns
  // between them are narrow, and merged ranges make the boxes.
  QList<double> w{8, 1, 1, 6};
  w += Repeat(8, 1.6);  // E-L
  w += {7, 5};          // M, N
  // These 23 columns add only 4.6 to the width of the count box: N to AK is 5 + 23 × 0.2 = 9.6
  // wide.
  w += Repeat(23, 0.2);  // O-AK
  w += {16};             // AL
  w += Repeat(12, 0.2);  // AM-AX
  w += {7, 15};          // AY, AZ
  SheetDesign d{QStringLiteral("Vintrel"), w, {}, {}, QStringLiteral("A1:AZ39")};
  d.heights = {{1, 1, 34}, {2, 2, 6},   {3, 3, 20},   {4, 4, 6},  {5, 5, 48},   {6, 6, 22}, {7, 7, 8},
               {8, 8, 20}, {9, 31, 24}, {32, 32, 40}, {33, 33, 30}, {34, 34, 6},  {35, 36, 20}, {37, 37, 20}, {38, 38, 12},
               {39, 39, 26}};
  d.pieces = {{"A1:AZ1", Look::Title, "출고 인수증"}, {"A3:D3", Look::Label, "계약번호"}, {"E3:L3", Look::Value, {}},
              {"A5:C5", Look::Label, "고객"},        {"D5:L5", Look::Name, {}},         {"M5", Look::Label, "주문자"},
              {"N5:AX5", Look::Name, {}},            {"AY5", Look::Label, "보증인"},     {"AZ5", Look::Name, {}},
              {"A6:C6", Look::Label, "출고일"},      {"D6:L6", Look::Center, {}},       {"M6", Look::Label, "회수일"},
              {"N6:AX6", Look::Center, {}},          {"AY6", Look::Label, "기간"},       {"AZ6", Look::Center, {}},
              {"A8:M8", Look::Label, "품명"},        {"N8:AK8", Look::Label, "수량"},   {"AL8:AY8", Look::Label, "바코드"},
              {"AZ8", Look::Label, "시리얼"}};
  // Each box of a line starts in a column that holds a value, N, AL or AZ, and runs on over the
  // narrow columns up to the next box. The heads in row 8 are cut at the same letters.
  d.pieces += Rows(9, 31, {{"A:M", Look::Name}, {"N:AK", Look::Count}, {"AL:AY", Look::Value}, {"AZ", Look::Value}});
  d.pieces += {{"A32:C32", Look::Label, "공급자"},   {"D32:L32", Look::Name, {}},   {"M32", Look::Label, "등록번호"},
               {"N32:AX32", Look::Value, {}},     {"AY32", Look::Label, "전화"},  {"AZ32", Look::Value, {}},
               {"A33:C33", Look::Label, "주소"},  {"D33:AZ33", Look::Wrap, {}}};
  d.pieces += {{"AL35:AR35", Look::Label, "출고담당"}, {"AS35:AZ35", Look::Value, {}},
               {"AL36:AR36", Look::Label, "회수담당"}, {"AS36:AZ36", Look::Value, {}},
               {"A37:C37", Look::Label, "배송"},       {"D37:L37", Look::Value, {}},
               {"A39:C39", Look::Plain, "인수자"},     {"D39:L39", Look::Sign, {}}, {"M39", Look::Plain, "(인)"}};
  return {d};
}

// The paper form of the tax invoice: every box a formula over the cells
// that the print fills in rows 1 to 21.
constexpr int kTaxFormFirstRow = 23;
// One copy of the form takes the offsets 0 to 14 from its first row. The print area and the start
// of the second copy are worked out from this number, so a row added in TaxInvoiceCopy has to be
// counted here.
constexpr int kTaxCopyRows = 15;

// "=IF(E6="","",E6)": the cell's value, nothing for an empty one.
QString Shown(const QString& cell) { return QStringLiteral("=IF(%1=\"\",\"\",%1)").arg(cell); }

// Adds one copy of the form to `d`, with `r0` as its top row. The places written to move with r0,
// while the cells read by the formulas keep their fixed addresses in rows 1 to 21, so both copies
// show the same values. `keeper` goes inside a quoted string of the title formula and must not
// hold a double quote.
void TaxInvoiceCopy(SheetDesign& d, int r0, const QString& keeper) {
  auto at = [r0](const QString& from, int row, const QString& to) { return At(from, r0 + row, to); };
  auto cell = [r0](const QString& col, int row) { return col + QString::number(r0 + row); };
  d.heights << std::tuple{r0, r0 + 1, 20.0} << std::tuple{r0 + 2, r0 + 2, 22.0} << std::tuple{r0 + 3, r0 + 3, 48.0}
            << std::tuple{r0 + 4, r0 + 4, 60.0} << std::tuple{r0 + 5, r0 + 5, 22.0} << std::tuple{r0 + 6, r0 + 6, 18.0}
            << std::tuple{r0 + 7, r0 + 7, 22.0} << std::tuple{r0 + 8, r0 + 8, 18.0} << std::tuple{r0 + 9, r0 + 12, 36.0}
            << std::tuple{r0 + 13, r0 + 13, 18.0} << std::tuple{r0 + 14, r0 + 14, 24.0};
  // Only the second copy has a row above it for the cutting line, so it sets that height itself:
  // with r0 = 39 this is row 38.
  if (r0 > kTaxFormFirstRow) d.heights << std::tuple{r0 - 1, r0 - 1, 26.0};
  // The title depends on AD20: the value "면세" gives "계산서", and anything else, an empty cell too,
  // gives "세금계산서". The keeper's words are joined on behind it.
  d.pieces << Piece{cell("A", 0) + u':' + cell("X", 1), Look::Title,
                    QStringLiteral("=IF(AD20=\"면세\",\"계산서\",\"세금계산서\")&\" %1\"").arg(keeper)}
           << Piece{at("Y", 0, "Z"), Look::Label, QStringLiteral("책번호")}
           << Piece{at("AA", 0, "AD"), Look::Center,
                    QStringLiteral("=IF(AA2&AD2=\"\",\"\",AA2&\" 권 \"&AD2&\" 호\")")}
           << Piece{at("Y", 1, "Z"), Look::Label, QStringLiteral("일련번호")}
           << Piece{at("AA", 1, "AD"), Look::Center, Shown("AA3")};
  // The two parties, each opening with its registration number.
  const struct {
    QString caption, label, labelEnd, value, valueEnd, second, secondEnd, secondValue, reg, name, rep, address,
        kind, item;
  } parties[] = {{"공급자", "C", "D", "E", "P", "J", "K", "L", "CB4", "E6", "L6", "E8", "E10", "L10"},
                 {"공급받는자", "S", "T", "U", "AD", "Z", "AA", "AB", "CC4", "U6", "AB6", "U8", "U10", "AB10"}};
  for (const auto& p : parties) {
    // The caption doubles as the key for the side: "공급자" gives the boxes on the left, anything
    // else those on the right. A new wording in the table above has to be used in these three
    // comparisons too, or the supplier's boxes land on the buyer's half.
    const QString first = p.caption == "공급자" ? "A" : "Q", firstEnd = p.caption == "공급자" ? "B" : "R";
    const QString nameEnd = p.caption == "공급자" ? "I" : "Y";
    d.pieces << Piece{cell(first, 2) + u':' + cell(firstEnd, 5), Look::Label, p.caption}
             << Piece{at(p.label, 2, p.labelEnd), Look::Label, QStringLiteral("등록번호")}
             << Piece{at(p.value, 2, p.valueEnd), Look::Center, Shown(p.reg)}
             << Piece{at(p.label, 3, p.labelEnd), Look::Label, QStringLiteral("상호")}
             << Piece{at(p.value, 3, nameEnd), Look::Name, Shown(p.name)}
             << Piece{at(p.second, 3, p.secondEnd), Look::Label, QStringLiteral("성명")}
             << Piece{at(p.secondValue, 3, p.valueEnd), Look::Name, Shown(p.rep)}
             << Piece{at(p.label, 4, p.labelEnd), Look::Label, QStringLiteral("사업장 주소")}
             << Piece{at(p.value, 4, p.valueEnd), Look::Wrap, Shown(p.address)}
             << Piece{at(p.label, 5, p.labelEnd), Look::Label, QStringLiteral("업태")}
             << Piece{at(p.value, 5, nameEnd), Look::Name, Shown(p.kind)}
             << Piece{at(p.second, 5, p.secondEnd), Look::Label, QStringLiteral("종목")}
             << Piece{at(p.secondValue, 5, p.valueEnd), Look::Name, Shown(p.item)};
  }
  // Offsets 6 and 7 are a row of captions and the row of values under it. The date comes from
  // three cells, A14, C14 and D14. The two amounts refer to CB14 and CB15 directly and not through
  // Shown, so an empty amount appears as 0 and not as a blank.
  d.pieces << Piece{at("A", 6, "D"), Look::Label, QStringLiteral("작성일자")}
           << Piece{at("E", 6, "O"), Look::Label, QStringLiteral("공급가액")}
           << Piece{at("P", 6, "Y"), Look::Label, QStringLiteral("세액")}
           << Piece{at("Z", 6, "AD"), Look::Label, QStringLiteral("비고")}
           << Piece{at("A", 7, "B"), Look::Center, Shown("A14")}
           << Piece{cell("C", 7), Look::Center, Shown("C14")}
           << Piece{cell("D", 7), Look::Center, Shown("D14")}
           << Piece{at("E", 7, "O"), Look::Total, QStringLiteral("=CB14")}
           << Piece{at("P", 7, "Y"), Look::Total, QStringLiteral("=CB15")}
           << Piece{at("Z", 7, "AD"), Look::Wrap, Shown("AB13")};
  // Single columns are written "A:A" because the loop takes the text on each side of the colon; a
  // plain "A" would leave the end column empty. At offset 8 of the first copy, "C:J" becomes
  // C31:J31.
  const QList<std::pair<QString, QString>> head{{"A:A", "월"},       {"B:B", "일"},     {"C:J", "품목"},
                                                {"K:L", "규격"},     {"M:N", "수량"},   {"O:R", "단가"},
                                                {"S:W", "공급가액"}, {"X:AA", "세액"}, {"AB:AD", "비고"}};
  for (const auto& [cols, caption] : head) d.pieces << Piece{at(cols.section(u':', 0, 0), 8, cols.section(u':', 1)), Look::Label, caption};
  // Four lines, read from rows 16 to 19 and written at the offsets 9 to 12. The count has to match
  // the Rows(16, 19, ...) of TaxInvoice. The columns differ between the two tables: the quantity
  // is read from L and shown in M:N, the supply price is read from T and shown in S:W.
  for (int line = 0; line < 4; ++line) {
    const QString n = QString::number(16 + line);
    // The unit price printed is the supply price of one: 단가 × 수량 = 공급가액.
    d.pieces << Piece{cell("A", 9 + line), Look::Center, Shown("A" + n)}
             << Piece{cell("B", 9 + line), Look::Center, Shown("B" + n)}
             << Piece{at("C", 9 + line, "J"), Look::Name, Shown("C" + n)}
             << Piece{at("K", 9 + line, "L"), Look::Center, Shown("I" + n)}
             << Piece{at("M", 9 + line, "N"), Look::Count, Shown("L" + n)}
             << Piece{at("O", 9 + line, "R"), Look::Money,
                      QStringLiteral("=IF(N(L%1)=0,IF(O%1=\"\",\"\",O%1),ROUND(N(T%1)/L%1,0))").arg(n)}
             << Piece{at("S", 9 + line, "W"), Look::Money, Shown("T" + n)}
             << Piece{at("X", 9 + line, "AA"), Look::Money, Shown("Z" + n)}
             << Piece{at("AB", 9 + line, "AD"), Look::Value, {}};
  }
  // The last two rows, offsets 13 and 14: captions above, amounts from row 21 below. The sentence
  // on the right spans both rows and takes its verb from AB21; while AB21 is empty it prints
  // "영수(청구)", which leaves both readings open.
  d.pieces << Piece{at("A", 13, "E"), Look::Label, QStringLiteral("합계금액")}
           << Piece{at("F", 13, "J"), Look::Label, QStringLiteral("현금")}
           << Piece{at("K", 13, "O"), Look::Label, QStringLiteral("수표")}
           << Piece{at("P", 13, "T"), Look::Label, QStringLiteral("어음")}
           << Piece{at("U", 13, "Y"), Look::Label, QStringLiteral("외상미수금")}
           << Piece{cell("Z", 13) + u':' + cell("AD", 14), Look::Heading,
                    QStringLiteral("=\"이 금액을 \"&IF(AB21=\"\",\"영수(청구)\",AB21)&\" 함\"")}
           << Piece{at("A", 14, "E"), Look::Total, Shown("A21")}
           << Piece{at("F", 14, "J"), Look::Money, Shown("F21")}
           << Piece{at("K", 14, "O"), Look::Money, Shown("K21")}
           << Piece{at("P", 14, "T"), Look::Money, Shown("P21")}
           << Piece{at("U", 14, "Y"), Look::Money, Shown("U21")};
}

// TableRowsOf has no table for this kind, so the design stays a single sheet.
QList<SheetDesign> TaxInvoice() {
  // Rows 1 to 21 hold what the print writes, where it writes it; the form
  // below them shows it by formulas, twice on one page: the supplier's copy
  // and the buyer's. The registration numbers and the two amounts stand in
  // CB and CC, the columns between them left out.
  QList<double> w = Repeat(30, 2.7);
  w += Repeat(48, 1);  // AE-BZ, hidden
  w += {8, 13, 13};    // CA-CC
  // The print area starts at row 23, so rows 1 to 21 supply the values without being printed. Its
  // end is 23 + 2 × 15 = 53: the first copy takes rows 23 to 37, the cutting line row 38 and the
  // second copy rows 39 to 53.
  SheetDesign d{QStringLiteral("Vintrel"), w, {}, {}, QStringLiteral("A23:AD%1").arg(kTaxFormFirstRow + 2 * kTaxCopyRows)};
  // Columns are counted from 1, so 31 to 78 is AE to BZ, both ends included.
  d.hideFrom = 31;
  d.hideTo = 78;
  d.heights = {{1, 1, 14}, {2, 3, 20},  {4, 4, 20},  {5, 5, 6},   {6, 7, 30},  {8, 8, 56},
               {9, 9, 4},  {10, 10, 22}, {11, 12, 6}, {13, 14, 20}, {15, 15, 20}, {16, 19, 44}, {20, 21, 20}};
  d.pieces = {{"A1:X3", Look::Title, "세금계산서"},
              {"Y2:Z2", Look::Label, "책번호"},
              {"AA2:AC2", Look::Center, {}},
              {"AD2", Look::Center, {}},
              {"Y3:Z3", Look::Label, "일련번호"},
              {"AA3:AD3", Look::Center, {}},
              {"CA3", Look::Label, {}},
              {"CB3", Look::Label, "공급자"},
              {"CC3", Look::Label, "공급받는자"},
              {"CA4", Look::Label, "등록번호"},
              {"CB4", Look::Center, {}},
              {"CC4", Look::Center, {}},
              {"A6:B10", Look::Label, "공급자"},
              {"C6:D7", Look::Label, "상호"},
              {"E6:I7", Look::Name, {}},
              {"J6:K7", Look::Label, "성명"},
              {"L6:P7", Look::Name, {}},
              {"C8:D8", Look::Label, "주소"},
              {"E8:P8", Look::Wrap, {}},
              {"C10:D10", Look::Label, "업태"},
              {"E10:I10", Look::Name, {}},
              {"J10:K10", Look::Label, "종목"},
              {"L10:P10", Look::Name, {}},
              {"Q6:R10", Look::Label, "공급받는자"},
              {"S6:T7", Look::Label, "상호"},
              {"U6:Y7", Look::Name, {}},
              {"Z6:AA7", Look::Label, "성명"},
              {"AB6:AD7", Look::Name, {}},
              {"S8:T8", Look::Label, "주소"},
              {"U8:AD8", Look::Wrap, {}},
              {"S10:T10", Look::Label, "업태"},
              {"U10:Y10", Look::Name, {}},
              {"Z10:AA10", Look::Label, "종목"},
              {"AB10:AD10", Look::Name, {}},
              {"A13:D13", Look::Label, "작성일"},
              {"Z13:AA13", Look::Label, "비고"},
              {"AB13:AD14", Look::Wrap, {}},
              {"A14:B14", Look::Center, {}},
              {"C14", Look::Center, {}},
              {"D14", Look::Center, {}},
              {"CA14", Look::Label, "공급가액"},
              {"CB14:CC14", Look::Total, {}},
              {"CA15", Look::Label, "세액"},
              {"CB15:CC15", Look::Total, {}},
              {"A15", Look::Label, "월"},
              {"B15", Look::Label, "일"},
              {"C15:H15", Look::Label, "품목"},
              {"I15:K15", Look::Label, "단위"},
              {"L15:N15", Look::Label, "수량"},
              {"O15:S15", Look::Label, "단가"},
              {"T15:Y15", Look::Label, "공급가액"},
              {"Z15:AD15", Look::Label, "세액"}};
  // These four rows are the source of the lines in both copies. Moving a column here, say the
  // supply price from T, means changing the matching letter in the formulas of TaxInvoiceCopy.
  d.pieces += Rows(16, 19, {{"A", Look::Center}, {"B", Look::Center}, {"C:H", Look::Name}, {"I:K", Look::Center},
                            {"L:N", Look::Count}, {"O:S", Look::Money}, {"T:Y", Look::Money}, {"Z:AD", Look::Money}});
  d.pieces += {{"A20:E20", Look::Label, "합계금액"}, {"F20:J20", Look::Label, "현금"},
               {"K20:O20", Look::Label, "수표"},     {"P20:T20", Look::Label, "어음"},
               {"U20:AA20", Look::Label, "외상미수금"}, {"AB20:AC20", Look::Label, "구분"},
               {"AD20", Look::Center, {}},           {"A21:E21", Look::Total, {}},
               {"F21:J21", Look::Money, {}},         {"K21:O21", Look::Money, {}},
               {"P21:T21", Look::Money, {}},         {"U21:AA21", Look::Money, {}},
               {"AB21:AD21", Look::Plain, {}}};
  TaxInvoiceCopy(d, kTaxFormFirstRow, QStringLiteral("(공급자 보관용)"));
  d.pieces << Piece{At("A", kTaxFormFirstRow + kTaxCopyRows, "AD"), Look::Plain,
                    QStringLiteral("- - - - - - - - - - - - - - - - 자르는 선 - - - - - - - - - - - - - - - -")};
  // The extra 1 leaves row 38 for the cutting line; without it the second copy would start on that
  // row.
  TaxInvoiceCopy(d, kTaxFormFirstRow + kTaxCopyRows + 1, QStringLiteral("(공급받는자 보관용)"));
  return {d};
}

QList<SheetDesign> Statement() {
  SheetDesign d{QStringLiteral("Vintrel"), {1, 3, 11, 36, 1, 7, 7, 12, 13, 15}, {}, {}, QStringLiteral("A1:J47")};
  d.heights = {{1, 1, 34},  {2, 2, 8},   {3, 3, 22},   {4, 4, 20},  {5, 5, 24},   {6, 6, 20},  {7, 7, 20},
               {8, 8, 40},  {9, 9, 30},  {10, 11, 6},  {12, 12, 20}, {13, 14, 6}, {15, 15, 20}, {16, 42, 22},
               {43, 44, 20}, {45, 45, 6}, {46, 46, 22}, {47, 47, 18}};
  d.pieces = {{"A1:J1", Look::Title, "거래명세서"},
              {"C3", Look::Label, "발행번호"},
              {"D3:E3", Look::Value, {}},
              {"H3", Look::Label, "발행일"},
              {"I3:J3", Look::Center, {}},
              {"B5:E8", Look::Addressee, {}},
              {"F4:J4", Look::Heading, "공급자"},
              {"F5", Look::Label, "등록번호"},
              {"G5:J5", Look::Value, {}},
              {"F6", Look::Label, "상호"},
              {"G6:J6", Look::Name, {}},
              {"F7", Look::Label, "대표자"},
              {"G7:H7", Look::Value, {}},
              {"I7", Look::Label, "전화"},
              {"J7", Look::Value, {}},
              {"F8", Look::Label, "주소"},
              {"G8:J8", Look::Wrap, {}},
              {"C9", Look::Label, "비고"},
              {"D9:J9", Look::Wrap, {}},
              {"A12:G12", Look::Plain, "아래와 같이 명세합니다."},
              {"H12", Look::Label, "담당"},
              {"I12:J12", Look::Value, {}},
              {"C15", Look::Label, "월/일"},
              {"D15:E15", Look::Label, "품명"},
              {"F15", Look::Label, "수량"},
              {"G15", Look::Label, "대여일수"},
              {"H15", Look::Label, "단가(기간 전체)"},
              {"I15", Look::Label, "금액"}};
  d.pieces += Rows(16, 42, {{"C", Look::Center}, {"D:E", Look::Name}, {"F", Look::Count}, {"G", Look::Center},
                            {"H", Look::Money}, {"I", Look::Money}});
  // The totals block runs from row 43 to 46 and includes the empty row 45, 6 high. ContinuationOf
  // copies the heights of all four rows, so the same gap appears above the sum there. The note in
  // row 47 lies outside the block and stays on the main sheet.
  d.pieces += {{"I43", Look::Label, "공급가액"}, {"J43", Look::Money, {}}, {"I44", Look::Label, "부가세"},
               {"J44", Look::Money, {}},       {"I46", Look::Label, "합계"}, {"J46", Look::Total, {}},
               {"C47:H47", Look::Plain, "대여일수는 참고로 적은 것이며, 단가는 수량 하나의 대여 기간 전체 금액입니다."}};
  return {d};
}

// The totals of this form stand in row 11, above the table head in row 13. On the continuation
// sheet the same row comes under the lines, because LineTable::ContinuationRow places totals after
// the last line wherever the main sheet has them.
QList<SheetDesign> QuotationA() {
  SheetDesign d{QStringLiteral("Vintrel"), {2, 4, 14, 26, 8, 6, 7, 13, 13, 12}, {}, {}, QStringLiteral("A1:J40")};
  d.heights = {{1, 1, 38}, {2, 2, 8},  {3, 3, 34},  {4, 4, 28},  {5, 5, 56},   {6, 9, 20},
               {10, 10, 22}, {11, 11, 22}, {12, 12, 8}, {13, 13, 20}, {14, 40, 22}};
  d.pieces = {{"A1:J1", Look::Title, "견 적 서"},
              {"B3:E3", Look::Addressee, {}},
              {"F3", Look::Plain, "귀하"},
              {"G3:J3", Look::Heading, "공급자"},
              {"C5", Look::Label, "견적일"},
              {"D5:F5", Look::Center, {}},
              {"C6", Look::Label, "납품장소"},
              {"D6:F6", Look::Value, {}},
              {"C7", Look::Label, "결제방법"},
              {"D7:F7", Look::Value, {}},
              {"C8", Look::Label, "유효기간"},
              {"D8:F8", Look::Value, {}},
              {"G4", Look::Label, "상호"},
              {"H4:J4", Look::Name, {}},
              {"G5", Look::Label, "주소"},
              {"H5:J5", Look::Wrap, {}},
              {"G6", Look::Label, "대표자"},
              {"H6:J6", Look::Value, {}},
              {"G7", Look::Label, "전화"},
              {"H7:J7", Look::Value, {}},
              {"G8", Look::Label, "팩스"},
              {"H8:J8", Look::Value, {}},
              {"G9", Look::Label, "등록번호"},
              {"H9:J9", Look::Value, {}},
              {"C4", Look::Label, "견적번호"},
              {"D4:F4", Look::Center, {}},
              {"B10:F10", Look::Plain, "아래와 같이 견적합니다."},
              {"B11:C11", Look::Label, "합계금액"},
              {"D11:F11", Look::Total, {}},
              {"G11", Look::Label, "공급가액"},
              {"H11", Look::Money, {}},
              {"I11", Look::Label, "세액"},
              {"J11", Look::Money, {}},
              {"B13", Look::Label, "No"},
              {"C13:E13", Look::Label, "품명"},
              {"F13", Look::Label, "단위"},
              {"G13", Look::Label, "수량"},
              {"H13", Look::Label, "단가"},
              {"I13", Look::Label, "공급가액"},
              {"J13", Look::Label, "세액"}};
  d.pieces += Rows(14, 40, {{"B", Look::Count}, {"C:E", Look::Name}, {"F", Look::Center}, {"G", Look::Count},
                            {"H", Look::Money}, {"I", Look::Money}, {"J", Look::Money}});
  return {d};
}

// Five columns and one total, in row 10 above the table. The head of column D has no text but
// keeps the look of a label, so the row of heads has no gap.
QList<SheetDesign> QuotationB() {
  SheetDesign d{QStringLiteral("Vintrel"), {44, 18, 9, 4, 16}, {}, {}, QStringLiteral("A1:E40")};
  d.heights = {{1, 1, 38}, {2, 2, 20}, {3, 3, 26}, {4, 4, 26}, {5, 5, 18}, {6, 6, 52}, {7, 7, 18}, {8, 9, 6},
               {10, 10, 22}, {11, 11, 8}, {12, 12, 20}, {13, 40, 22}};
  d.pieces = {{"A1:E1", Look::Title, "QUOTATION"}, {"A2", Look::Plain, {}},  {"A3", Look::Name, {}},
              {"B3:E3", Look::Plain, "귀하"},       {"A10:D10", Look::Label, "Total (VAT 별도)"},
              {"E10", Look::Total, {}},
              {"A4", Look::Label, "공급자 상호"},   {"B4:E4", Look::Name, {}},
              {"A5", Look::Label, "사업자등록번호"}, {"B5:E5", Look::Value, {}},
              {"A6", Look::Label, "주소"},          {"B6:E6", Look::Wrap, {}},
              {"A7", Look::Label, "전화"},          {"B7:E7", Look::Value, {}},
              {"A12", Look::Label, "Item"},          {"B12", Look::Label, "Size"},
              {"C12", Look::Label, "Q'ty"},          {"D12", Look::Label, {}},
              {"E12", Look::Label, "Price"}};
  d.pieces += Rows(13, 40, {{"A", Look::Name}, {"B", Look::Value}, {"C", Look::Count}, {"D", Look::Value},
                            {"E", Look::Money}});
  return {d};
}

// A form without a table of lines: TableRowsOf gives no head row for it, and DesignOf returns this
// sheet alone.
QList<SheetDesign> RepairReceipt() {
  SheetDesign d{QStringLiteral("Vintrel"), {12, 14, 12, 10, 12, 14, 12, 10}, {}, {}, QStringLiteral("A1:H18")};
  d.heights = {{1, 1, 38}, {2, 2, 8}, {3, 3, 22}, {4, 4, 8}, {5, 6, 26}, {7, 7, 8}, {8, 9, 26}, {10, 10, 8},
               {11, 11, 22}, {12, 12, 60}, {13, 15, 8}, {16, 16, 22}, {17, 17, 8}, {18, 18, 26}};
  d.pieces = {{"A1:H1", Look::Title, "접 수 증"}, {"A3", Look::Label, "접수번호"},  {"B3:D3", Look::Value, {}},
              {"E3", Look::Label, "접수일시"},    {"F3:H3", Look::Center, {}},   {"A5", Look::Label, "고객성명"},
              {"B5:D5", Look::Name, {}},          {"E5", Look::Label, "사업자명"}, {"F5:H5", Look::Name, {}},
              {"A6", Look::Label, "전화번호"},    {"B6:D6", Look::Value, {}},    {"E6", Look::Label, "휴대번호"},
              {"F6:H6", Look::Value, {}},         {"A8", Look::Label, "상품번호"}, {"B8:D8", Look::Value, {}},
              {"E8", Look::Label, "상품명"},      {"F8:H8", Look::Name, {}},     {"A9", Look::Label, "시리얼넘버"},
              {"B9:H9", Look::Value, {}},         {"A11", Look::Label, "접수항목"}, {"B11:H11", Look::Value, {}},
              {"A12", Look::Label, "접수내용"},   {"B12:H12", Look::Wrap, {}},   {"A16", Look::Label, "접 수 자"},
              {"B16:D16", Look::Value, {}},       {"E16", Look::Label, "영 업 소"}, {"F16:H16", Look::Value, {}},
              {"A18", Look::Label, "상호"},       {"B18:H18", Look::Name, {}}};
  return {d};
}

// Turns a column number, counted from 1, into letters, the last letter first. There is no zero
// digit in this count, hence the col - 1 in both places: 52 gives 51 % 26 = 25, "Z", then 51 / 26
// = 1, "A", and so "AZ". A column of 0 gives an empty text.
QString ColumnLetters(int col) {
  QString out;
  for (; col > 0; col = (col - 1) / 26) out.prepend(QChar(char16_t(u'A' + (col - 1) % 26)));
  return out;
}

// Reads only the kind and the layout of `t`, which lets LineTableOf call it with the other fields
// empty. A layout it does not know falls to the last choice: C for a contract, D for an order
// sheet, A for a quotation. TableRowsOf falls back the same way, and the two have to stay alike,
// or the row numbers would describe another design.
QList<SheetDesign> MainDesignOf(const ShippedTemplate& t) {
  switch (t.kind) {
    case DocKind::Contract: return t.layout == "A" ? ContractA() : t.layout == "B" ? ContractB() : ContractC();
    case DocKind::OrderSheet:
      return t.layout == "A"   ? OrderSheetA()
             : t.layout == "B" ? OrderSheetB()
             : t.layout == "C" ? OrderSheetC()
                               : OrderSheetD();
    case DocKind::TaxInvoice: return TaxInvoice();
    case DocKind::Statement: return Statement();
    case DocKind::Quotation: return t.layout == "B" ? QuotationB() : QuotationA();
    case DocKind::RepairReceipt: return RepairReceipt();
  }
  // Reached only by a kind that no case names; callers test the list for being empty before they
  // take its first sheet.
  return {};
}

// The rows of the table and its totals, by layout.
LineTable TableRowsOf(DocKind kind, const QString& layout) {
  // The name of the continuation sheet. It has to differ from the main sheet's name, as two sheets
  // of one workbook cannot share one.
  const QString next = QStringLiteral("Vintrel1");
  switch (kind) {
    case DocKind::Contract:
      if (layout == "A") return {15, 16, 22, 23, 25, 8, 8, next, 0, 1, 1, 1, 25};
      if (layout == "B") return {14, 15, 37, 38, 42, 15, 15, next};
      return {17, 18, 35, 36, 38, 14, 14, next, 0, 1, 1, 1, 38};
    case DocKind::OrderSheet:
      if (layout == "A") return {5, 6, 15, 0, 0, 5, 7, next};
      if (layout == "B") return {22, 23, 42, 0, 0, 9, 9, QStringLiteral("2페이지")};
      if (layout == "C") return {16, 17, 47, 0, 0, 5, 5, next};
      return {8, 9, 31, 0, 0, 52, 52, next};
    case DocKind::Statement: return {15, 16, 42, 43, 46, 10, 10, next};
    case DocKind::Quotation:
      if (layout == "B") return {12, 13, 40, 10, 10, 5, 5, next};
      return {13, 14, 40, 11, 11, 10, 10, next};
    case DocKind::TaxInvoice:
    case DocKind::RepairReceipt: break;
  }
  // The zero head row of this empty table is the sign for "no table" that LineTableOf and DesignOf
  // test for.
  return {};
}

// The first entry that covers the row decides, so if two entries overlapped, the earlier one would
// count. A row that no entry covers is taken as 15 high.
double RowHeight(const SheetDesign& d, int row) {
  for (const auto& [first, last, height] : d.heights)
    if (row >= first && row <= last) return height;
  return 15;
}

int LastRowOf(const SheetDesign& d) {
  if (d.printArea.isEmpty()) return 0;
  int row = 0, col = 0;
  // Reads the end of the print area: "A1:H49" leaves "H49" and so row 49. Without a colon indexOf
  // gives -1, and the whole text is read as one cell. The temporary byte array lives until the
  // call has returned, so the pointer must not be kept beyond this statement.
  CellAddress(d.printArea.mid(d.printArea.indexOf(u':') + 1).toLatin1().constData(), &row, &col);
  return row;
}

// The table's shape with what the main sheet's design gives: as many lines
// on a continuation sheet as keep it no taller than the main sheet, so that
// both print at one scale; row 2 split in three by the columns' widths.
LineTable ShapeOf(const SheetDesign& main, LineTable t) {
  double total = 0, totals = 0;
  for (int row = 1; row <= LastRowOf(main); ++row) total += RowHeight(main, row);
  // A table without totals has totalsFirst 0, and the test row > 0 keeps the loop from running, so
  // `totals` stays 0.
  for (int row = t.totalsFirst; row > 0 && row <= t.totalsLast; ++row) totals += RowHeight(main, row);
  // What a continuation sheet needs besides its lines. The 30, 22 and 6 are the heights that
  // ContinuationOf gives its rows 1 to 3, so a change there has to be made here too.
  const double fixed = 30 + 22 + 6 + RowHeight(main, t.head) + totals;
  // ContractA is 894 high in all, with 72 for the totals and 20 for the head: 894 - 58 - 20 - 72 =
  // 744, and 744 / 24 gives 31 lines. The cast drops a part line, since rounding up would make the
  // sheet taller than the main one: OrderSheetB gets 844 / 24 = 35.17, so 35. The result is never
  // less than Capacity().
  t.perSheet = qMax(t.Capacity(), int((total - fixed) / RowHeight(main, t.first)));
  double width = 0;
  // Adds up the visible columns only; hideFrom 0 means that nothing is hidden. The column number
  // is c + 1, as the list starts at 0 and the hidden range counts from 1.
  for (int c = 0; c < t.lastCol && c < main.widths.size(); ++c)
    if (main.hideFrom == 0 || c + 1 < main.hideFrom || c + 1 > main.hideTo) width += main.widths[c];
  double at = 0;
  // `at` is the width to the left of column c. The value 1 in partyCol or pageCol means "not
  // chosen yet", so the first column past the mark is kept. ContractA is 99 wide, with marks at
  // 29.7 and 74.25: column 4 starts at 33 and becomes partyCol, column 8 starts at 85 and becomes
  // pageCol.
  for (int c = 1; c <= t.lastCol && c <= main.widths.size(); ++c) {
    if (t.partyCol == 1 && at >= width * 0.3 && c > 1) t.partyCol = c;
    if (t.pageCol == 1 && at >= width * 0.75 && c > t.partyCol && t.partyCol > 1) t.pageCol = c;
    at += main.widths[c - 1];
  }
  // If no column passed a mark, the next one to the right is taken, but not beyond the last
  // column. ContinuationOf needs 1 < partyCol < pageCol, or one of its three boxes in row 2 would
  // end before it starts.
  if (t.partyCol <= 1) t.partyCol = qMin(2, t.lastCol);
  if (t.pageCol <= t.partyCol) t.pageCol = qMin(t.partyCol + 1, t.lastCol);
  return t;
}

// The first row and column of a range ("B3:E3").
void StartOf(const QString& range, int* row, int* col) {
  // A range without a colon is a single cell and is read whole; otherwise only the part before the
  // colon counts.
  CellAddress(range.left(range.indexOf(u':') < 0 ? range.size() : range.indexOf(u':')).toLatin1().constData(), row,
              col);
}

// A piece moved by `rows`, its columns kept.
Piece Shifted(const Piece& p, int rows) {
  // Works on one end or two: moved by 2, "B16:D16" becomes "B18:D18" and "A15" becomes "A17".
  // `rows` may be negative, as when a head moves up to the continuation sheet, but the new row has
  // to stay at 1 or more.
  QStringList ends = p.range.split(u':');
  for (QString& end : ends) {
    int row = 0, col = 0;
    CellAddress(end.toLatin1().constData(), &row, &col);
    end = ColumnLetters(col) + QString::number(row + rows);
  }
  return {ends.join(u':'), p.look, p.text};
}

// Builds the second sheet from the main design and a table that ShapeOf has filled in; without
// perSheet, partyCol and pageCol the ranges would be wrong. It takes over the widths and hidden
// columns unchanged, so each moved piece keeps its column letters and its size.
SheetDesign ContinuationOf(const SheetDesign& main, const LineTable& t) {
  SheetDesign d{t.continuation, main.widths, {}, {}, {}, main.hideFrom, main.hideTo};
  QString title;
  for (const Piece& p : main.pieces)
    if (p.look == Look::Title) title = p.text;
  const QString end = ColumnLetters(t.lastCol);
  const int lastLine = LineTable::kFirstRow + t.perSheet - 1;
  // The lines get one common height, that of the first line on the main sheet, the same height
  // ShapeOf divided by. The head keeps its own height.
  d.heights = {{1, 1, 30}, {2, 2, 22}, {3, 3, 6}, {4, 4, RowHeight(main, t.head)},
               {LineTable::kFirstRow, lastLine, RowHeight(main, t.first)}};
  d.pieces << Piece{"A1:" + end + "1", Look::Title, title + QStringLiteral(" (계속)")};
  // Four borders make three boxes: each runs from one border to the column before the next, and
  // lastCol + 1 closes the last. With partyCol 4, pageCol 8 and lastCol 8 the boxes are A2:C2,
  // D2:G2 and H2:H2.
  const int cols[] = {1, t.partyCol, t.pageCol, t.lastCol + 1};
  for (int i = 0; i < 3; ++i)
    d.pieces << Piece{ColumnLetters(cols[i]) + "2:" + ColumnLetters(cols[i + 1] - 1) + "2",
                      i == 2 ? Look::Center : Look::Value, {}};
  for (const Piece& p : main.pieces) {
    int row = 0, col = 0;
    StartOf(p.range, &row, &col);
    // Skips pieces to the right of the table that happen to share its rows, such as the rental
    // time in F6 of OrderSheetA, where the table ends at column 5.
    if (col > t.cols) continue;
    if (row == t.head) d.pieces << Shifted(p, LineTable::kHeadRow - t.head);
    // The first line is the pattern for the others: each of its pieces is repeated once for every
    // line of the sheet, `line` - t.first rows away. So a look given only to a later line of the
    // main sheet would not appear here.
    if (row == t.first)
      for (int line = LineTable::kFirstRow; line <= lastLine; ++line) d.pieces << Shifted(p, line - t.first);
  }
  int lastRow = lastLine;
  // Totals come directly under the last line, with the heights they have on the main sheet.
  // ContinuationRow gives the new row for the height and for the pieces alike, so the two stay
  // together. A table without totals keeps `lastLine` as the end of the print area.
  if (t.totalsFirst > 0) {
    for (int row = t.totalsFirst; row <= t.totalsLast; ++row)
      d.heights << std::tuple{t.ContinuationRow(row), t.ContinuationRow(row), RowHeight(main, row)};
    for (const Piece& p : main.pieces) {
      int row = 0, col = 0;
      StartOf(p.range, &row, &col);
      if (row >= t.totalsFirst && row <= t.totalsLast) d.pieces << Shifted(p, t.ContinuationRow(row) - row);
    }
    lastRow = t.ContinuationRow(t.totalsLast);
  }
  d.printArea = "A1:" + end + QString::number(lastRow);
  return d;
}

}  // namespace

int LineTable::ContinuationRow(int mainRow) const {
  if (mainRow == head) return kHeadRow;
  if (mainRow >= first && mainRow <= last) return kFirstRow + mainRow - first;
  // Any row that is neither the head nor a line is taken as a totals row, so callers should pass
  // no other. With 31 lines, row 23 of ContractA goes to kFirstRow + 31, the row just after the
  // last line, and row 25 two rows further. This needs perSheet, which ShapeOf sets.
  return kFirstRow + perSheet + mainRow - totalsFirst;
}

// A kind without a table returns at once, with head 0. Otherwise the main design is built just to
// be measured. It is taken from MainDesignOf and not from DesignOf, which calls this function
// itself and would never come to an end.
LineTable LineTableOf(DocKind kind, const QString& layout) {
  const LineTable rows = TableRowsOf(kind, layout);
  if (rows.head == 0) return rows;
  const QList<SheetDesign> sheets = MainDesignOf({kind, layout, {}, {}});
  return sheets.isEmpty() ? rows : ShapeOf(sheets.first(), rows);
}

QList<SheetDesign> DesignOf(const ShippedTemplate& t) {
  QList<SheetDesign> sheets = MainDesignOf(t);
  const LineTable table = LineTableOf(t.kind, t.layout);
  // The continuation goes to index 1, directly behind the main sheet, which stays first. The list
  // must not be empty for this, both for first() and for an insertion at 1.
  if (table.head > 0 && !sheets.isEmpty()) sheets.insert(1, ContinuationOf(sheets.first(), table));
  return sheets;
}

}  // namespace documents
