#pragma once

namespace durnax {

struct Durnax;

// "Utility": versions, statistic, controller load, three help pages and, at the customer
// level, the access code entry. Returns on "Main Menu" or Esc.
void UtilityMenu(Durnax& d);

}  // namespace durnax
