# Makes the payment sheets of the sheet-check tests with openpyxl (Debian's
# python3-openpyxl); the .xls twins come from LibreOffice:
#   soffice --headless --convert-to xls paysheet.xlsx paysheet_formula.xlsx
import openpyxl
def book(name, rows, extra_sheets=("메모", "기타")):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "수납"
    for r in rows:
        ws.append(r)
    for s in extra_sheets:
        wb.create_sheet(s).append(["다른 시트"])
    wb.save(name)
head = ["청구월", "고객번호", "고객성명", "주민(사업)번호", "수납타입", "수금금액", "메모"]
book("paysheet.xlsx", [
    head,
    ["2024-03", " C000021", "  홍길동 ", "800101-1234567", "계좌이체", "30000", "무시"],
    [" 2024-03", "C000022", "김철수", "123-45-67890", " 카드", "15000 ", ""],
    ["2024-04 ", "C000023", "이영희", "", "현금", "5000", "x"],
    [None, "C000099", "빈행", "", "", "1", ""],
    ["2024-05", "C000024", "아래행", "", "현금", "9999", ""],
])
book("paysheet_empty.xlsx", [[None, "고객번호"], ["2024-03", "C000021"]], ())
book("paysheet_formula.xlsx", [
    head,
    ["2024-03", "C000021", "홍길동", "", "현금", 30000],
    ["2024-03", "C000022", "김철수", "", "현금", "=10000+5000"],
], ())
