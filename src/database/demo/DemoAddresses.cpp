/*
 * Loads a fixed table of postcode rows into the ZIPCODE table through parameterised inserts. One
 * function writes the rows on a connection that the caller has already opened and leaves
 * transactions to that caller. The other takes a file path, opens its own connection, runs the
 * first function inside one transaction and turns a database error into a false result with a
 * message. The file therefore gets the whole table or, when an insert fails, none of it.
 */
#include "database/demo/DemoAddresses.h"

#include "database/ProcedureHost.h"

namespace database {

namespace {
struct Row {
  // Digits kept as text here and in area, so that leading zeros such as those of 06236 and 02
  // survive.
  const char* zip;
  const char* sido;
  const char* gugun;
  const char* dong;
  // Filled for the rows whose dong is a town divided into villages. The other rows hold an empty
  // string, not a null pointer, because the insert reads its first character to choose between
  // text and NULL.
  const char* ri;
  const char* bunji;
  const char* area;
};

// Seoul Gangnam-gu around the head office (Teheran-ro), and Busan
// Haeundae-gu around the second branch.
const Row kRows[] = {
    {"06236", "서울특별시", "강남구", "역삼동", "", "736~755", "02"},
    {"06235", "서울특별시", "강남구", "역삼동", "", "823~830", "02"},
    {"06220", "서울특별시", "강남구", "역삼동", "", "677~700", "02"},
    {"06134", "서울특별시", "강남구", "역삼동", "", "600~641", "02"},
    {"06181", "서울특별시", "강남구", "삼성동", "", "143~159", "02"},
    {"06164", "서울특별시", "강남구", "삼성동", "", "1~79", "02"},
    {"06083", "서울특별시", "강남구", "삼성동", "", "80~142", "02"},
    {"06280", "서울특별시", "강남구", "대치동", "", "889~912", "02"},
    {"06282", "서울특별시", "강남구", "대치동", "", "500~521", "02"},
    {"06193", "서울특별시", "강남구", "대치동", "", "1~99", "02"},
    {"06108", "서울특별시", "강남구", "논현동", "", "1~99", "02"},
    {"06120", "서울특별시", "강남구", "논현동", "", "100~199", "02"},
    {"06035", "서울특별시", "강남구", "신사동", "", "500~599", "02"},
    {"06028", "서울특별시", "강남구", "신사동", "", "600~699", "02"},
    {"06062", "서울특별시", "강남구", "청담동", "", "1~99", "02"},
    {"06015", "서울특별시", "강남구", "압구정동", "", "400~499", "02"},
    {"06259", "서울특별시", "강남구", "도곡동", "", "400~467", "02"},
    {"06311", "서울특별시", "강남구", "개포동", "", "1~199", "02"},
    {"06366", "서울특별시", "강남구", "일원동", "", "600~735", "02"},
    {"06349", "서울특별시", "강남구", "수서동", "", "700~750", "02"},
    {"06376", "서울특별시", "강남구", "세곡동", "", "1~300", "02"},
    {"06743", "서울특별시", "서초구", "양재동", "", "1~99", "02"},
    {"06611", "서울특별시", "서초구", "서초동", "", "1300~1330", "02"},
    {"48094", "부산광역시", "해운대구", "우동", "", "1400~1500", "051"},
    {"48095", "부산광역시", "해운대구", "우동", "", "600~699", "051"},
    {"48099", "부산광역시", "해운대구", "중동", "", "1390~1399", "051"},
    {"48100", "부산광역시", "해운대구", "중동", "", "1~199", "051"},
    {"48084", "부산광역시", "해운대구", "좌동", "", "1~1499", "051"},
    {"48058", "부산광역시", "해운대구", "재송동", "", "1~1199", "051"},
    {"48002", "부산광역시", "해운대구", "반여동", "", "1~1799", "051"},
    {"48071", "부산광역시", "해운대구", "송정동", "", "1~499", "051"},
    {"46034", "부산광역시", "기장군", "기장읍", "대라리", "1~199", "051"},
    {"46036", "부산광역시", "기장군", "기장읍", "동부리", "1~399", "051"},
    {"46018", "부산광역시", "기장군", "정관읍", "매학리", "1~799", "051"},
};
}  // namespace

// An error leaves the loop at the failing row with the earlier rows already executed, so the
// caller's transaction decides whether they stay.
void FillDemoAddresses(adodb::Connection& conn) {
  for (const Row& r : kRows)
    conn.Execute(QStringLiteral("INSERT INTO ZIPCODE (ZIPCODE, SIDO, GUGUN, DONG, ri, BUNJI, AREACODE) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.zip), QString::fromUtf8(r.sido), QString::fromUtf8(r.gugun),
                  QString::fromUtf8(r.dong), *r.ri ? QVariant(QString::fromUtf8(r.ri)) : QVariant(),
                  QString::fromUtf8(r.bunji), QString::fromLatin1(r.area)});
}

bool FillDemoAddressFile(const QString& path, QString* error) {
  Install();
  // Declared outside the try block so that the handler can roll back and close the same
  // connection.
  adodb::Connection conn;
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + path;
  try {
    conn.Open();
    conn.BeginTrans();
    FillDemoAddresses(conn);
    conn.CommitTrans();
    conn.Close();
    adodb::ClosePool();
    return true;
  } catch (const adodb::DbError& e) {
    conn.RollbackTrans();
    conn.Close();
    adodb::ClosePool();
    // error may be null; the text is then dropped and the false result alone reports the failure.
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace database
