#include "documents/PrintTemplates.h"

#include "platform/workbook/WorkbookWriter.h"

#include <QHash>
#include <QMap>

namespace documents {

namespace {

struct TemplateLabel {
  const char* sheet;  // nullptr: the main sheet
  const char* cell;   // "AB13"
  const char* text;
};

// The labels of each layout; the prints write the values beside them.
const QList<TemplateLabel>& LabelsOf(DocKind kind, const QString& layout) {
  static const QList<TemplateLabel> contractA{
      {nullptr, "A1", "임대차 계약서"}, {nullptr, "A15", "No"},     {nullptr, "B15", "품명"},
      {nullptr, "E15", "수량"},         {nullptr, "F15", "기간"},   {nullptr, "G15", "금액"},
      {nullptr, "A26", "계약자"},       {nullptr, "A31", "연대보증인"}};
  static const QList<TemplateLabel> contractB{
      {nullptr, "A1", "렌탈 계약서"}, {nullptr, "K1", "계약번호"},    {nullptr, "K2", "계약일"},
      {nullptr, "K5", "대여일시"},    {nullptr, "K6", "반납일시"},    {nullptr, "K7", "출고"},
      {nullptr, "K8", "회수"},        {nullptr, "C10", "성명"},       {nullptr, "C11", "주민번호"},
      {nullptr, "C12", "주소"},       {nullptr, "I10", "전화"},       {nullptr, "I11", "주문자"},
      {nullptr, "I12", "보증인"},     {nullptr, "L10", "메일"},       {nullptr, "L11", "주문자 연락처"},
      {nullptr, "L12", "보증인 연락처"}, {nullptr, "C14", "품명"},    {nullptr, "E14", "바코드"},
      {nullptr, "F14", "수량"},       {nullptr, "G14", "일수"},       {nullptr, "H14", "단가"},
      {nullptr, "K14", "소모품"},     {nullptr, "N14", "수량"},       {nullptr, "K38", "부가세"},
      {nullptr, "K39", "할인"},       {nullptr, "K41", "입금액"},     {nullptr, "K42", "미수금"}};
  static const QList<TemplateLabel> contractC{
      {nullptr, "A1", "임대 계약서"}, {nullptr, "M2", "계약일"},  {nullptr, "C5", "성명"},
      {nullptr, "C6", "주민번호"},    {nullptr, "C7", "주소"},    {nullptr, "C8", "대표자"},
      {nullptr, "C10", "대여일"},     {nullptr, "J10", "반납일"}, {nullptr, "B17", "품명"},
      {nullptr, "F17", "수량"},       {nullptr, "I17", "일수"},   {nullptr, "J17", "금액"},
      {nullptr, "A39", "비고"}};
  static const QList<TemplateLabel> sheetA{
      {nullptr, "A1", "인수증"},     {nullptr, "A2", "고객"},      {nullptr, "A3", "연락처"},
      {nullptr, "A5", "품명"},       {nullptr, "C5", "수량"},      {nullptr, "D5", "단위"},
      {nullptr, "E5", "금액"},       {nullptr, "F6", "대여일시"},  {nullptr, "F11", "반납일시"},
      {nullptr, "F16", "주소"},      {nullptr, "A21", "메모 1"},   {nullptr, "A22", "메모 2"},
      {nullptr, "A23", "송장번호"}};
  static const QList<TemplateLabel> sheetB{
      {nullptr, "A1", "인수증"},  {nullptr, "D6", "고객명"},   {nullptr, "D7", "대표자"},
      {nullptr, "D8", "주소"},    {nullptr, "A11", "기간"},    {nullptr, "A12", "주문자"},
      {nullptr, "A20", "비고"},   {nullptr, "A22", "No"},      {nullptr, "B22", "분류"},
      {nullptr, "C22", "품명"},   {nullptr, "D22", "시리얼"},  {nullptr, "H51", "담당"},
      {"2페이지", "A1", "No"},    {"2페이지", "B1", "분류"},   {"2페이지", "C1", "품명"},
      {"2페이지", "D1", "시리얼"}};
  static const QList<TemplateLabel> sheetC{
      {nullptr, "A1", "인수증"},  {nullptr, "B5", "출력자"},  {nullptr, "B6", "대여일"},
      {nullptr, "B7", "반납일"},  {nullptr, "B10", "고객"},   {nullptr, "B11", "보증인"},
      {nullptr, "D11", "연락처"}, {nullptr, "B12", "주소"},   {nullptr, "B13", "비고"},
      {nullptr, "A16", "No"},     {nullptr, "B16", "분류"},   {nullptr, "C16", "품명"},
      {nullptr, "D16", "시리얼"}, {"Vintrel1", "A2", "No"},   {"Vintrel1", "B2", "분류"},
      {"Vintrel1", "C2", "품명"}, {"Vintrel1", "D2", "시리얼"}};
  static const QList<TemplateLabel> sheetD = [] {
    QList<TemplateLabel> l{{nullptr, "A1", "출고 인수증"}, {nullptr, "D3", "계약번호"}, {nullptr, "A5", "고객"},
                           {nullptr, "M5", "주문자"},      {nullptr, "AY5", "보증인"},  {nullptr, "A6", "출고일"},
                           {nullptr, "M6", "회수일"},      {nullptr, "AY6", "기간"},    {nullptr, "A8", "품명"},
                           {nullptr, "N8", "수량"},        {nullptr, "AL8", "바코드"},  {nullptr, "AZ8", "시리얼"},
                           {nullptr, "AR35", "출고담당"},  {nullptr, "AR36", "회수담당"}, {nullptr, "A37", "배송"}};
    for (const char* s : {"Vintrel1", "Vintrel2", "Vintrel3", "Vintrel4", "Vintrel5"})
      l += {{s, "A2", "품명"}, {s, "B2", "수량"}, {s, "C2", "바코드"}, {s, "D2", "시리얼"}};
    return l;
  }();
  static const QList<TemplateLabel> tax{
      {nullptr, "A1", "세금계산서"}, {nullptr, "Y2", "책번호"},    {nullptr, "Y3", "일련번호"},
      {nullptr, "CA4", "등록번호"},  {nullptr, "A6", "공급자"},    {nullptr, "C6", "상호"},
      {nullptr, "J6", "성명"},       {nullptr, "C8", "주소"},      {nullptr, "C10", "업태"},
      {nullptr, "J10", "종목"},      {nullptr, "Q6", "공급받는자"}, {nullptr, "S6", "상호"},
      {nullptr, "Z6", "성명"},       {nullptr, "S8", "주소"},      {nullptr, "S10", "업태"},
      {nullptr, "Z10", "종목"},      {nullptr, "A13", "작성일"},   {nullptr, "Z13", "비고"},
      {nullptr, "CA14", "공급가액"}, {nullptr, "CA15", "세액"},    {nullptr, "A15", "월"},
      {nullptr, "B15", "일"},        {nullptr, "C15", "품목"},     {nullptr, "I15", "단위"},
      {nullptr, "L15", "수량"},      {nullptr, "O15", "단가"},     {nullptr, "T15", "공급가액"},
      {nullptr, "Z15", "세액"},      {nullptr, "A20", "합계금액"}, {nullptr, "F20", "현금"},
      {nullptr, "K20", "수표"},      {nullptr, "P20", "어음"},     {nullptr, "U20", "외상미수금"},
      {nullptr, "AB20", "구분"}};
  static const QList<TemplateLabel> statement{
      {nullptr, "A1", "거래명세서"}, {nullptr, "C3", "발행번호"}, {nullptr, "H3", "발행일"},
      {nullptr, "C9", "비고"},       {nullptr, "H12", "담당"},    {nullptr, "C15", "월/일"},
      {nullptr, "D15", "품명"},      {nullptr, "F15", "수량"},    {nullptr, "G15", "일수"},
      {nullptr, "H15", "단가"},      {nullptr, "I15", "금액"},    {nullptr, "I43", "공급가액"},
      {nullptr, "I44", "부가세"},    {nullptr, "I46", "합계"}};
  static const QList<TemplateLabel> quotationA{
      {nullptr, "A1", "견 적 서"},  {nullptr, "C3", "귀하"},     {nullptr, "C5", "견적일"},
      {nullptr, "C6", "납품장소"},  {nullptr, "C7", "결제방법"}, {nullptr, "C8", "유효기간"},
      {nullptr, "G4", "상호"},      {nullptr, "G5", "주소"},     {nullptr, "G6", "대표자"},
      {nullptr, "G7", "전화"},      {nullptr, "G8", "팩스"},     {nullptr, "B13", "No"},
      {nullptr, "C13", "품명"},     {nullptr, "F13", "단위"},    {nullptr, "G13", "수량"},
      {nullptr, "H13", "단가"},     {nullptr, "I13", "공급가액"}, {nullptr, "J13", "세액"}};
  static const QList<TemplateLabel> quotationB{{nullptr, "A1", "QUOTATION"}, {nullptr, "A12", "Item"},
                                               {nullptr, "B12", "Size"},     {nullptr, "C12", "Q'ty"},
                                               {nullptr, "E12", "Price"}};
  static const QList<TemplateLabel> repairReceipt{
      {nullptr, "A1", "접 수 증"},  {nullptr, "A3", "접수번호"}, {nullptr, "E3", "접수일시"},
      {nullptr, "A5", "고객성명"},  {nullptr, "E5", "사업자명"}, {nullptr, "A6", "전화번호"},
      {nullptr, "E6", "휴대번호"},  {nullptr, "A8", "상품번호"}, {nullptr, "E8", "상품명"},
      {nullptr, "A9", "시리얼넘버"}, {nullptr, "A11", "접수항목"}, {nullptr, "A12", "접수내용"},
      {nullptr, "A16", "접 수 자"}, {nullptr, "E16", "영 업 소"}, {nullptr, "A18", "상호"}};
  static const QList<TemplateLabel> none;
  switch (kind) {
    case DocKind::Contract: return layout == "A" ? contractA : layout == "B" ? contractB : contractC;
    case DocKind::OrderSheet:
      return layout == "A" ? sheetA : layout == "B" ? sheetB : layout == "C" ? sheetC : sheetD;
    case DocKind::TaxInvoice: return tax;
    case DocKind::Statement: return statement;
    case DocKind::Quotation: return layout == "B" ? quotationB : quotationA;
    case DocKind::RepairReceipt: return repairReceipt;
  }
  return none;
}

// The sheets of a layout in workbook order, the main one first.
QStringList SheetsOf(const ShippedTemplate& t) {
  if (t.kind != DocKind::OrderSheet) return {t.sheet};
  if (t.layout == "B") return {t.sheet, QStringLiteral("2페이지")};
  if (t.layout == "C") return {t.sheet, QStringLiteral("Vintrel1")};
  if (t.layout == "D")
    return {t.sheet, QStringLiteral("Vintrel1"), QStringLiteral("Vintrel2"), QStringLiteral("Vintrel3"),
            QStringLiteral("Vintrel4"), QStringLiteral("Vintrel5")};
  return {t.sheet};
}

}  // namespace

void CellAddress(const char* address, int* row, int* col) {
  *row = 0;
  *col = 0;
  for (const char* p = address; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *col = *col * 26 + (*p - 'A' + 1);
    else *row = *row * 10 + (*p - '0');
  }
}

QString DocKindCode(DocKind kind) {
  switch (kind) {
    case DocKind::Contract: return QStringLiteral("CONTRACT");
    case DocKind::OrderSheet: return QStringLiteral("ORDERSHEET");
    case DocKind::TaxInvoice: return QStringLiteral("TAX");
    case DocKind::Statement: return QStringLiteral("STATEMENT");
    case DocKind::Quotation: return QStringLiteral("QUOTATION");
    case DocKind::RepairReceipt: return QStringLiteral("REPAIR");
  }
  return {};
}

QList<ShippedTemplate> ShippedTemplates() {
  const QString main = QStringLiteral("Vintrel");
  return {{DocKind::Contract, "A", "ContractA.xlsx", main},
          {DocKind::Contract, "B", "ContractB.xlsx", main},
          {DocKind::Contract, "C", "ContractC.xlsx", main},
          {DocKind::OrderSheet, "A", "OrderSheetA.xlsx", main},
          {DocKind::OrderSheet, "B", "OrderSheetB.xlsx", QStringLiteral("1페이지")},
          {DocKind::OrderSheet, "C", "OrderSheetC.xlsx", main},
          {DocKind::OrderSheet, "D", "OrderSheetD.xlsx", main},
          {DocKind::TaxInvoice, "TAX", "TaxView.xlsx", main},
          {DocKind::Statement, "STATEMENT", "Statement.xlsx", main},
          {DocKind::Quotation, "A", "견적서.xlsx", main},
          {DocKind::Quotation, "B", "QuotationB.xlsx", main},
          {DocKind::RepairReceipt, "REPAIR", "RepairReceipt.xlsx", main}};
}

ShippedTemplate Shipped(DocKind kind, const QString& layout) {
  for (const ShippedTemplate& t : ShippedTemplates())
    if (t.kind == kind && t.layout == layout) return t;
  return {kind, layout, QString(), QString()};
}

bool WriteTemplate(const ShippedTemplate& t, const QString& path, QString* error) {
  workbook::WorkbookWriter book;
  QMap<QString, int> sheets;
  for (const QString& name : SheetsOf(t)) sheets.insert(name, book.AddSheet(name));
  workbook::CellFormat label;
  label.bold = true;
  label.background = QColor(242, 242, 242);
  for (const TemplateLabel& l : LabelsOf(t.kind, t.layout)) {
    int row = 0, col = 0;
    CellAddress(l.cell, &row, &col);
    const QString sheet = l.sheet ? QString::fromUtf8(l.sheet) : t.sheet;
    book.SetText(sheets.value(sheet), row, col, QString::fromUtf8(l.text), label);
  }
  if (book.Save(path)) return true;
  if (error) *error = book.ErrorText();
  return false;
}

}  // namespace documents
