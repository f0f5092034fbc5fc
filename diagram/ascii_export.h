#pragma once

namespace durnax {

struct DiagramContext;

// Writes the values of each pane's curves as a text file NAME_j.DIA, after asking for the name.
void ExportAscii(DiagramContext& d);

}  // namespace durnax
