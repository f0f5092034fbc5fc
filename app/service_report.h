#pragma once
#include "app/service_report_html.h"

namespace durnax {

struct Durnax;

// What the report shows now: the converter's versions, information text, error counters,
// last errors, statistic and parameters read afresh when it answers (else what the program
// holds), the parameters that differ from the project's configuration file, and a picture
// of the instrument display drawn for it. Leaves the text screen as it was.
ServiceReport GatherServiceReport(Durnax& d);

// "Service Report" of File Operations: asks for a ".HTM" name (offering the project's,
// asking before overwriting), gathers the report and writes it as one HTML file; then says
// for a second what it wrote.
void WriteServiceReport(Durnax& d);

}  // namespace durnax
