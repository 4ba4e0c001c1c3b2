// Procedures of the main program's shell on the vendor's central database.
#include "database/ProcedureHost.h"

// The vendor's notices in use, the current one (the latest start) first.
// @ListType "1" lists the notices in use; any other kind lists nothing.
// @ServiceType, when given, keeps the notices of that product and those of
// every product ("00").
PROCEDURE(sR_PopupNotice, "@ListType", "@ServiceType") {
  QString sql = QStringLiteral(
      "SELECT idx, ServiceType, Subject, StarDt, RegDt, FolderNm FROM VendorNotice "
      "WHERE IsUse = '1' AND ? = '1'");
  QVariantList params{ctx.Text(QStringLiteral("@ListType")).trimmed()};
  const QString product = ctx.Text(QStringLiteral("@ServiceType")).trimmed();
  if (!product.isEmpty()) {
    sql += QStringLiteral(" AND ServiceType IN ('00', ?)");
    params << product;
  }
  sql += QStringLiteral(" ORDER BY StarDt DESC, idx DESC");
  ctx.result = ctx.Query(sql, params);
}
