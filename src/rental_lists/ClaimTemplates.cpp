/*
 * Writes the empty claim forms as workbooks holding one sheet with a formatted heading row. The
 * kind selects both the file name and the set of headings, and the caller supplies the full path.
 */
#include "rental_lists/ClaimTemplates.h"

#include "platform/workbook/WorkbookWriter.h"

#include <QList>
#include <QPair>

namespace claims {

// The extern declaration in the header makes this constant visible to other sources; a
// namespace-level const would otherwise stay local to this one.
const char* const kSheet = "Vintrel";

// Any kind other than 1 gets the commission form. WriteTemplate splits the same way, so name and
// content agree.
QString TemplateFileName(int kind) {
  return kind == 1 ? QStringLiteral("Cust12000.xlsx") : QStringLiteral("susu12000.xlsx");
}

bool WriteTemplate(int kind, const QString& path, QString* error) {
  // The heading of each column the list fills, by column number.
  const QList<QPair<int, QString>> customer{
      {1, QStringLiteral("벤더명")},   {2, QStringLiteral("발주처")},    {3, QStringLiteral("구분")},
      {4, QStringLiteral("주문일")},   {6, QStringLiteral("품목명")},    {8, QStringLiteral("상품명")},
      {9, QStringLiteral("제품코드")}, {10, QStringLiteral("수량")},     {13, QStringLiteral("주문번호")},
      {17, QStringLiteral("수급자")},  {23, QStringLiteral("수령인")},   {26, QStringLiteral("전화번호")},
      {27, QStringLiteral("휴대번호")}, {29, QStringLiteral("주소")},    {31, QStringLiteral("요양번호")},
      {32, QStringLiteral("운송번호")}};
  // The column number identifies a column, not its title: "비고" stands over both 3 and 10.
  const QList<QPair<int, QString>> commission{
      {1, QStringLiteral("청구일자")},  {2, QStringLiteral("구분")},     {3, QStringLiteral("비고")},
      {4, QStringLiteral("사업자번호")}, {5, QStringLiteral("벤더명")},  {6, QStringLiteral("계정")},
      {7, QStringLiteral("코드")},      {8, QStringLiteral("시리얼")},   {9, QStringLiteral("제품코드")},
      {10, QStringLiteral("비고")},     {11, QStringLiteral("수량")},    {18, QStringLiteral("수급자")},
      {19, QStringLiteral("사용일")},   {20, QStringLiteral("청구금액")}};
  workbook::WorkbookWriter book;
  const int sheet = book.AddSheet(QString::fromLatin1(kSheet));
  workbook::CellFormat heading;
  heading.bold = true;
  heading.border = true;
  heading.background = QColor(255, 255, 214);
  heading.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
  // Columns missing from the list, such as 5 and 7 of the customer form, keep an empty heading and
  // the default width.
  for (const auto& [col, title] : kind == 1 ? customer : commission) {
    book.SetText(sheet, 1, col, title, heading);
    book.SetColumnWidth(sheet, col, 14);
  }
  if (book.Save(path)) return true;
  // `error` may be null and stays untouched when the save succeeds.
  if (error) *error = book.ErrorText();
  return false;
}

}  // namespace claims
