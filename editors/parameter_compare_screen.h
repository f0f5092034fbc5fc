#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editors/parameter_compare.h"

namespace durnax {

struct EditorContext;

// The compare screen: the parameters whose values differ between the converter now (the
// table as last read) and `wanted` (a parameter file, a backup), one line each with both
// values in their unit and the marks of a value outside the format or a parameter the user
// level may not write. Space or Enter marks a line whose value can be written; F2 writes the
// marked values, F3 every value that can be written, each with read-back, and a report
// tells each line's outcome; the lines that still differ stay listed. Esc leaves. True
// when at least one value was written.
bool CompareAndWrite(EditorContext& d, const ParameterSide& wanted, std::string_view wantedName);

// The write of the compare screen without it: each difference that can be written, with
// read-back, up to a converter that stops answering. The report has one line per
// difference.
struct CompareWriteResult {
  int written = 0;
  bool silent = false;  // the converter stopped answering: the later values were not sent
  std::vector<std::string> report;
};
CompareWriteResult WriteDifferences(EditorContext& d,
                                    const std::vector<ParameterDifference>& diffs);

}  // namespace durnax
