/*
 * Turns the fields of the tax invoice editor into the XML text for the e-tax service and the
 * service's result codes into messages. BuildHiworksBillData appends elements to one string in a
 * fixed order: supplier, buyer, the dated lines, then the document's own fields. Each value passes
 * through the helper that suits its kind before ETaxElement wraps it. ShowETaxError looks a code
 * up through ETaxResultMessage and stays silent when the message is empty, which is how success is
 * told from failure.
 */
#include "tax/ModMakeTax.h"

#include "core/ModfuncModule.h"
#include "platform/db/DbError.h"
#include "platform/etax/ETaxClient.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"
#include "tax/TaxAmounts.h"

#include <QHash>

namespace {

// One entry of the table below; the code is plain ASCII and the message UTF-8, so
// ETaxResultMessage converts them differently.
struct ETaxResultRow {
  const char* code;
  const char* message;
};

// The service's answers; codes sharing a message are listed one by one.
const ETaxResultRow kETaxResults[] = {
    {"0000", ""},
    {"1000", "기본 항목이 없습니다."},
    {"1001", "하이웍스 개설 도메인 또는 그룹 ID 항목이 없습니다."},
    {"1002", "연동 KEY 항목이 없습니다."},
    {"1003", "사용자 ID 항목이 없습니다."},
    {"1004", "과세/영세 항목이 없습니다."},
    {"1005", "세금계산서/계산서 항목이 없습니다."},
    {"1006", "매출/매입 항목이 없습니다."},
    {"1007", "영수/청구 항목이 없습니다."},
    {"1008", "작성일자 항목이 없습니다."},
    {"1009", "파트너 ID 항목이 없습니다."},
    {"1010", "존재하지 않는 파트너 ID 또는 정지된 파트너 ID 입니다."},
    {"1011", "계산서는 과세방식으로 입력이 불가능합니다."},
    {"1012", "Document_id 배열 항목이 없습니다"},
    {"1050", "작성일자 항목의 형식이 잘못되었습니다. (xxx-xxx 형식입니다)"},
    {"1051", "책 번호 항목의 형식이 잘못되었습니다. (xxx-xxx 형식입니다)"},
    {"1052", "일련번호 항목의 형식이 잘못되었습니다.(xxx-xxx 형식입니다)"},
    {"1053", "이메일 형식이 잘못되었습니다."},
    {"1054", "담당자명 항목이 없습니다."},
    {"1100", "공급자/ 공급 받는 자 정보가 없습니다."},
    {"1110", "공급자 등록번호 항목이 없습니다."},
    {"1111", "공급자 상호(법인 명) 항목이 없습니다."},
    {"1112", "공급자 성명(대표자) 항목이 없습니다."},
    {"1113", "공급자 주소 항목이 없습니다."},
    {"1114", "공급자 업태 항목이 없습니다."},
    {"1115", "공급자 종목 항목이 없습니다."},
    {"1120", "공급 받는 자 등록번호 항목이 없습니다."},
    {"1121", "공급 받는 자 상호(법인 명) 항목이 없습니다."},
    {"1122", "공급 받는 자 성명(대표자) 항목이 없습니다."},
    {"1123", "공급 받는 자 주소 항목이 없습니다."},
    {"1124", "공급 받는 자 업태 항목이 없습니다."},
    {"1125", "공급 받는 자 종목 항목이 없습니다"},
    {"1200", "세금계산서/계산서 세부항목이 없습니다."},
    {"1201", "월 항목이 없습니다."},
    {"1202", "일 항목이 없습니다."},
    {"1203", "품목 항목이 없습니다."},
    {"1204", "수량 항목이 없습니다."},
    {"1205", "단가 항목이 없습니다."},
    {"1206", "가격 항목이 없습니다."},
    {"1207", "수량 * 단가 계산이 일치하지 않습니다."},
    {"2001", "기본정보 입력이 실패하였습니다."},
    {"2002", "상세정보 입력이 실패하였습니다."},
    {"2003", "서명정보 입력이 실패하였습니다."},
    {"4000", "존재하지 않는 Domain입니다."},
    {"4001", "존재하지 않는 Domain입니다."},
    {"4002", "존재하지 않는 Domain입니다."},
    {"4003", "존재하지 않는 license_id입니다."},
    {"4004", "존재하지 않는 license_id입니다."},
    {"4005", "존재하지 않는 license_id입니다."},
    {"4006", "문서번호를 생성하는데 실패하였습니다."},
    {"4007", "인증이 실패하였습니다."},
    {"4500", "요청하신 문서가 존재하지 않습니다."},
};
// Stands in for every code the table does not list.
const char kETaxOtherResult[] = "규정이외 오류가 발생 하였습니다.";

// Markup characters as XML entities; the service reads them back as typed.
QString ETaxXmlText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // Each character is looked at once, so the ampersand of an entity just written is not escaped
    // again: "A&B<C" becomes "A&amp;B&lt;C".
    if (c == u'&') out += QStringLiteral("&amp;");
    else if (c == u'<') out += QStringLiteral("&lt;");
    else if (c == u'>') out += QStringLiteral("&gt;");
    else out += c;
  }
  return out;
}

// The service's own form for "&", "%", "@" and "#": a blank and the character
// in its own CDATA section. Markup characters go as entities.
QString ETaxEscapedText(const QString& text) {
  QString out;
  for (const QChar c : text.trimmed()) {
    // "R&D" becomes "R <![CDATA[&]]>D"; the added blank is part of the form.
    if (c == u'&' || c == u'%' || c == u'@' || c == u'#')
      out += QStringLiteral(" <![CDATA[") + c + QStringLiteral("]]>");
    else if (c == u'<') out += QStringLiteral("&lt;");
    else if (c == u'>') out += QStringLiteral("&gt;");
    else out += c;
  }
  return out;
}

// A CDATA section around the text; a "]]>" inside is split over two sections
// so it cannot end the first one early.
QString ETaxCData(const QString& text) {
  QString inner = text.trimmed();
  // "a]]>b" puts "a]]" in the first section and ">b" in the second, and a reader joins them to the
  // typed text.
  inner.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

QString ETaxPlainNumber(const QString& text) { return FormatAmount(text, QString()); }

// The sign's place kept: a blank before zero or a positive value.
QString ETaxSignedNumber(qint64 value) {
  return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// Appends to doc and writes the content as it stands, since it may itself be a block of elements.
// Callers must therefore escape texts beforehand.
void ETaxElement(QString& doc, const char* tag, const QString& content) {
  const QString name = QString::fromLatin1(tag);
  doc += QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
}

}  // namespace

namespace tax {

QString ETaxResultMessage(const QString& code) {
  // Filled on the first call and kept for later ones. "0000" needs its entry with the empty
  // message: without it the lookup would fall back to the general error and ShowETaxError would
  // report a success as a failure.
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> t;
    for (const ETaxResultRow& r : kETaxResults) t.insert(QLatin1String(r.code), QString::fromUtf8(r.message));
    return t;
  }();
  return table.value(code, QString::fromUtf8(kETaxOtherResult));
}

// The values follow the field order of ETaxAccount. All four are QString, so a swapped pair would
// still compile.
ETaxAccount CurrentETaxAccount() { return {GetETaxDomain(), GetETaxId(), GetETaxKey(), etax::PartnerId()}; }

QString BuildHiworksBillData(const ETaxBillFields& f) {
  QString doc = QStringLiteral("<HiworksBillData>");
  // Both tag lists run parallel to the six texts of a party in ETaxBillFields, so their order must
  // change together.
  const char* const supplierTags[] = {"s_number", "s_name", "s_master", "s_address", "s_condition", "s_item"};
  const char* const buyerTags[] = {"r_number", "r_name", "r_master", "r_address", "r_condition", "r_item"};
  QString block;
  for (int i = 0; i < 6; ++i) {
    const QString& v = f.supplier[i];
    // Index 1 is the firm and index 3 the address. The supplier's address goes as one CDATA
    // section, while the buyer's below uses the character-by-character form.
    ETaxElement(block, supplierTags[i], i == 1 ? ETaxEscapedText(v) : i == 3 ? ETaxCData(v) : ETaxXmlText(v.trimmed()));
  }
  ETaxElement(doc, "service_info_array", block);
  // ETaxElement only appends, so without this the buyer's block would repeat the supplier's
  // elements. Both blocks have the same element name and differ by the s_ and r_ tags inside.
  block.clear();
  for (int i = 0; i < 6; ++i) {
    const QString& v = f.buyer[i];
    ETaxElement(block, buyerTags[i], i == 1 || i == 3 ? ETaxEscapedText(v) : ETaxXmlText(v.trimmed()));
  }
  ETaxElement(doc, "service_info_array", block);
  for (const ETaxBillLine& line : f.lines) {
    // The date alone decides whether a line is sent; one without it is left out even if it holds
    // amounts. The document's totals come from their own fields and are not summed from the lines.
    if (line.monthDay.trimmed().isEmpty()) continue;
    block.clear();
    // Month and day are the outer two characters on each side: "0315" gives 03 and 15.
    ETaxElement(block, "mm", ETaxXmlText(line.monthDay.left(2)));
    ETaxElement(block, "dd", ETaxXmlText(line.monthDay.right(2)));
    ETaxElement(block, "subject", ETaxEscapedText(line.item));
    ETaxElement(block, "form", ETaxXmlText(line.unit.trimmed()));
    ETaxElement(block, "count", ETaxPlainNumber(line.count));
    ETaxElement(block, "oneprice", ETaxPlainNumber(line.unitPrice));
    ETaxElement(block, "price", ETaxPlainNumber(line.supply));
    ETaxElement(block, "tax_row", ETaxPlainNumber(line.vat));
    ETaxElement(block, "etc", QString());
    // Supply 1,000 and VAT 100 give " 1100"; an empty text counts as 0.
    ETaxElement(block, "sum", ETaxSignedNumber(ReadWhole(line.supply) + ReadWhole(line.vat)));
    ETaxElement(doc, "service_account_array", block);
  }
  ETaxElement(doc, "kind", f.taxExempt ? QStringLiteral("B") : QStringLiteral("A"));
  ETaxElement(doc, "d_type", QStringLiteral("A"));
  ETaxElement(doc, "sendtype", f.purchase ? QStringLiteral("R") : QStringLiteral("S"));
  ETaxElement(doc, "book_no", ETaxXmlText(f.bookBoxes[0].trimmed() + f.bookBoxes[1].trimmed()));
  QString serial;
  // Empty boxes add nothing, so the serial can be shorter than six characters.
  for (const QString& box : f.serialBoxes) serial += box.trimmed();
  ETaxElement(doc, "serial", ETaxXmlText(serial));
  // Written without escaping or trimming, so the caller has to supply the plain "YYYY-MM-DD" text.
  ETaxElement(doc, "issue_date", f.issueDate);
  ETaxElement(doc, "supplyprice", ETaxSignedNumber(ReadWhole(f.supplyTotal)));
  ETaxElement(doc, "tax", ETaxSignedNumber(ReadWhole(f.vatTotal)));
  ETaxElement(doc, "remark", ETaxXmlText(f.remark.trimmed()));
  ETaxElement(doc, "p_type", f.claim ? QStringLiteral("C") : QStringLiteral("R"));
  ETaxElement(doc, "total", ETaxSignedNumber(ReadWhole(f.grandTotal)));
  ETaxElement(doc, "money", ETaxPlainNumber(f.cash));
  ETaxElement(doc, "moneycheck", ETaxPlainNumber(f.cheque));
  ETaxElement(doc, "bill", ETaxPlainNumber(f.bill));
  const qint64 onCredit = ReadWhole(f.onCredit);
  // The amount on credit must fit 32 bits: 2147483647 and -2147483648 pass, one step beyond either
  // throws. The exception leaves before the return, so the caller gets no partial document.
  if (onCredit > kLineLimit || onCredit < -kLineLimit - 1) throw adodb::DbError(6, QStringLiteral("Overflow"));
  ETaxElement(doc, "uncollect", ETaxSignedNumber(onCredit));
  ETaxElement(doc, "c_email", ETaxXmlText(f.email.trimmed()));
  ETaxElement(doc, "c_name", ETaxEscapedText(f.contact));
  ETaxElement(doc, "c_cell", ETaxXmlText(f.phone.trimmed()));
  ETaxElement(doc, "memo", QString());
  doc += QStringLiteral("</HiworksBillData>");
  return doc;
}

}  // namespace tax

void ShowETaxError(const QString& code) {
  const QString message = tax::ETaxResultMessage(code);
  // Only "0000" has an empty message, so callers can pass any result code without testing for
  // success first.
  if (message.trimmed().isEmpty()) return;
  MsgBox(QStringLiteral("전송실패 : 오류번호(") + code + QStringLiteral("),  오류메시지 : ") + message, vb::vbCritical,
         QStringLiteral("전자세금계산서 - 오류!!!"));
}
