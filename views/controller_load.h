#pragma once
#include <array>

#include "platform/real6/real6.h"
#include "views/load_rows.h"

namespace durnax {

struct ViewContext;

// "Controller Load" of the utility menu: the load of each of the converter controller's
// interrupt levels and their sum, live, until Esc. Leaves the text screen changed; the
// caller draws its background again.
void ControllerLoad(ViewContext& d);

// The static picture: grid, row names, scale and legend.
void DrawLoadScreen(ViewContext& d);
// Row i brought from what `shown` says is drawn to the given loads in percent.
void UpdateLoadRow(ViewContext& d, int i, const Real6& actual, const Real6& maximum,
                   LoadRowShown& shown);

}  // namespace durnax
