// What the goods searches share in their SQL.
#pragma once
#include <QString>

namespace database::goods {

// "FROM Good_Sub G" with the rows that name its codes joined: T its type,
// L its level, U its unit, E1 and E2 its two extra codes, A the staff member
// in charge and AG its branch. Ends in a blank.
QString GoodsNamedFromSql();

}  // namespace database::goods
