#pragma once
#include <string>

#include "config/configuration.h"
#include "platform/pc/dos_date_time.h"

namespace durnax {

struct EditorContext;

// Printable documentation of the converter's parameters.
//   append false ("Document Parameter"): the parameter table into a new file the user
//     chooses (extension "DOC").
//   append true ("Document Converter", F4 of the parameter editor): the converter's software
//     status and the parameter table added to the end of statusDocuFileName.
// Without an answer from the converter "Transmission Timeout - operation aborted" shows for
// a second, and stands as the last line of the table.
void DocumentParameters(EditorContext& d, bool append);

// The parameter table section for the table as it stands, dated `date`; lines end in CR LF.
std::string ParameterTableText(const Configuration& c, const DosDateTime& date);
// The head of the software status section: the versions, before the converter's own text.
std::string SoftwareStatusHead(const Configuration& c);

}  // namespace durnax
