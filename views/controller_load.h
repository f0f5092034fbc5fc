#pragma once
#include <array>

#include "config/real6.h"
#include "views/load_rows.h"

namespace durnax {

struct Durnax;

// "Controller Load" of the utility menu: the load of each of the converter controller's
// interrupt levels and their sum, live, until Esc. Leaves the text screen changed; the
// caller draws its background again.
void ControllerLoad(Durnax& d);

// The static picture: grid, row names, scale and legend.
void DrawLoadScreen(Durnax& d);
// Row i brought from what `shown` says is drawn to the given loads in percent.
void UpdateLoadRow(Durnax& d, int i, const Real6& actual, const Real6& maximum,
                   LoadRowShown& shown);

}  // namespace durnax
