#include "diagram/ascii_export.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/file_selection.h"
#include "config/physical_values.h"
#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_search.h"
#include "platform/real6/number_format.h"
#include "trace/trace_pages.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kBoxColumn = 40;
constexpr int kBoxRow = 15;
constexpr int kBaseChars = 6;  // leaves room for "_j" in an eight-character name

// One row of a pane's export: the last value of every curve, and which of them this row
// received.
struct ExportRow {
  std::array<std::int32_t, 5> slots{};
  std::array<bool, 5> fresh{};
  std::int32_t time = 0;

  bool anyFresh() const {
    for (bool f : fresh)
      if (f) return true;
    return false;
  }
};

class PaneExport {
 public:
  PaneExport(DiagramContext& d, const DiagramPane& pane) : d_(d), pane_(pane) {
    for (int c = 1; c <= 4; ++c)
      if (CurveDefined(d, pane, c)) defined_.push_back(c);
  }

  bool empty() const { return defined_.empty(); }

  std::string text() {
    std::string out = "Time [s]";
    for (int c : defined_) {
      const int v = pane_.curves[c];
      out += '\t';
      out += d_.config.variableDefs[v].name;
      out += " [";
      out += VariableFormat(d_.config, v).unit;
      out += ']';
    }
    out += "\r\n";
    bool last = false;
    NextDataPage(d_, true, last);
    d_.diagram.dataEndReached = false;
    ExportRow row;
    // The first row waits for a value of every curve.
    int missing = static_cast<int>(defined_.size());
    while (missing > 0 && !d_.diagram.dataEndReached) {
      const int c = Next();
      if (c == 0) continue;
      if (!row.fresh[c]) --missing;
      Place(row, c);
    }
    if (!d_.diagram.dataEndReached) {
      Write(out, row);
      row.fresh = {};
      while (!d_.diagram.dataEndReached) {
        const int c = Next();
        if (c == 0) continue;
        if (row.fresh[c]) {
          Write(out, row);
          row.fresh = {};
        }
        Place(row, c);
      }
    }
    if (row.anyFresh()) Write(out, row);
    return out;
  }

 private:
  // The curve of the next record of the pane that is exported, 0 for none.
  int Next() {
    int curve = 0;
    NextOfPane(d_, pane_, curve);
    if (!d_.diagram.recordFound) return 0;
    for (int c : defined_)
      if (c == curve) return c;
    return 0;
  }

  void Place(ExportRow& row, int c) {
    row.slots[c] = d_.diagram.foundValue;
    row.fresh[c] = true;
    row.time = d_.diagram.foundTime;
  }

  void Write(std::string& out, const ExportRow& row) {
    static const Real6 kSecondsPerTick = *Real6::FromDecimal(false, "1", -4);
    const std::int32_t ticks = TimeSinceStart(row.time, d_.diagram.dataStartTime);
    out += RealText(Real6(ticks) * kSecondsPerTick, 7, 3);
    for (int c : defined_) {
      const Real6 value =
          VariableToPhysical(d_.config, static_cast<std::uint16_t>(row.slots[c]), pane_.curves[c]);
      out += '\t';
      out += RealText(value, 8, 3);
    }
    out += "\r\n";
  }

  DiagramContext& d_;
  const DiagramPane& pane_;
  std::vector<int> defined_;
};

// The text file of pane j for the chosen name: its base, cut to six characters, and "_j".
std::string PaneFileName(const std::string& name, int j) {
  std::string base = name.substr(0, name.find('.'));
  if (base.size() > kBaseChars) base.resize(kBaseChars);
  return base + "_" + static_cast<char>('0' + j) + ".DIA";
}

// The files are written under the pane names, not the chosen one: an earlier export under
// the same name is asked about before it is replaced.
bool ConfirmExportOverwrite(DiagramContext& d, const std::string& name) {
  for (int j = 1; j <= d.diagram.paneCount && j <= kMaxPanes; ++j) {
    const std::string paneFile = PaneFileName(name, j);
    if (!PaneExport(d, d.diagram.panes[j]).empty() && FileExists(d, paneFile, false))
      return ConfirmOverwrite(d, paneFile);
  }
  return ConfirmOverwrite(d, name);
}

}  // namespace

void ExportAscii(DiagramContext& d) {
  bool last = false;
  if (!NextDataPage(d, true, last)) return;
  std::string name = d.diagram.exportName;
  do {
    if (!SelectFile(d, name, "DIA", 0)) return;
  } while (!ConfirmExportOverwrite(d, name));
  d.diagram.exportName = name;

  OpenMessageBox(d, kBoxColumn, kBoxRow, "Please wait...", "Info", "");
  std::string written;
  for (int j = 1; j <= d.diagram.paneCount && j <= kMaxPanes; ++j) {
    PaneExport pane(d, d.diagram.panes[j]);
    if (pane.empty()) continue;
    if (!WriteFileOrWarn(d, PaneFileName(name, j), pane.text())) break;
    written += (written.empty() ? "" : ", ") + PaneFileName(name, j);
  }
  CloseWindow(d);
  ShowInfo(d, written.empty() ? "No pane has a curve: nothing written" : "Wrote " + written);
}

}  // namespace durnax
