#include "diagram/timing_diagram.h"

#include <algorithm>
#include <cstdint>

#include "config/file_selection.h"
#include "diagram/ascii_export.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "diagram/measure_cursor.h"
#include "diagram/pane_commands.h"
#include "diagram/recorded_channels.h"
#include "diagram/scale_file.h"
#include "graphics/buttons.h"
#include "graphics/graphics_screen.h"
#include "platform/bytes/cp437.h"
#include "trace/trace_csv_export.h"
#include "trace/trace_files.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"

namespace durnax {
namespace {

constexpr std::string_view kMainBar = "Change,Add,Delete,Time,Opt_y,Save,Measure";
constexpr std::string_view kSaveBar = "saveTrace,saveScale,saveBoth,Loadtrace,saveASCII";
constexpr std::string_view kMeasureBar = "\x18 \x19 \x1A \x1B,mAx,mIn";
constexpr std::string_view kWaitBar = "Wait";
// On either bar: the values of the time the panes show as a CSV file. No button names it;
// the help page does.
constexpr std::uint8_t kExportKey = 'X';

void DrawBar(DiagramContext& d, std::string_view bar) {
  UseWholeScreen(d);
  DrawButtonBar(d.graphics, bar);
}

void DrawMenuBar(DiagramContext& d) {
  DrawBar(d, d.diagram.diagramMenu == 1 ? kMainBar : kSaveBar);
}

// The store's reads start from the oldest data.
void RewindStore(DiagramContext& d) {
  d.trace.data.readPos = d.trace.data.dataStart;
}

// A file dialog over the diagram, which comes back as it was.
template <typename Dialog>
void OverDiagram(DiagramContext& d, Dialog dialog) {
  const std::uint16_t picture = SaveGraphicsScreen(d);
  dialog();
  RestoreGraphicsScreen(d, picture);
  d.pictures.release(picture);
}

// The scale file beside a trace file: saved or loaded under the trace file's base name.
template <typename Action>
void WithTraceProjectName(DiagramContext& d, Action action) {
  const std::string old = d.config.projectName;
  d.config.projectName = TraceBaseName(d.config.traceFileName);
  action();
  d.config.projectName = old;
}

void OptimiseAll(DiagramContext& d) {
  DrawBar(d, kWaitBar);
  for (int i = 1; i <= d.diagram.paneCount; ++i) OptimiseY(d, i);
  ShowDiagram(d);
}

// Without panes the diagram shows what was recorded; with nothing recorded, one empty pane.
void StartPanes(DiagramContext& d) {
  if (!LayOutRecordedChannels(d)) AddPane(d);
}

// The time the panes show, from the earliest start to the latest end.
TraceWindow ShownWindow(const DiagramState& s) {
  TraceWindow w{true, s.panes[1].timeStart, s.panes[1].timeEnd};
  for (int i = 2; i <= s.paneCount; ++i) {
    w.from = std::min(w.from, s.panes[i].timeStart);
    w.to = std::max(w.to, s.panes[i].timeEnd);
  }
  return w;
}

void MainBarKey(DiagramContext& d, std::uint8_t& k) {
  DiagramState& s = d.diagram;
  switch (k) {
    case 'A':
      AddPane(d);
      break;
    case 'C':
      ChangePane(d);
      break;
    case 'D':
      DeletePane(d);
      break;
    case 'M':
      DrawBar(d, kMeasureBar);
      MeasureCursor(d);
      break;
    case 'O':
      OptimiseAll(d);
      break;
    case 'S':
      // Only opens the save bar: the same key there would save the scale file.
      s.diagramMenu = 2;
      k = ' ';
      break;
    case 'T':
      EditTimeScale(d);
      break;
    case key::kHelp:
      ShowHelp(d, "Timing Diagram");
      break;
    default:
      break;
  }
}

void SaveBarKey(DiagramContext& d, std::uint8_t k) {
  DiagramState& s = d.diagram;
  switch (k) {
    case 'T':
      RewindStore(d);
      OverDiagram(d, [&] { SaveTrace(d); });
      s.diagramMenu = 1;
      break;
    case 'A':
      OverDiagram(d, [&] {
        RewindStore(d);
        ExportAscii(d);
      });
      s.diagramMenu = 1;
      break;
    case 'S':
      SaveScaleFile(d);
      break;
    case 'B':
      RewindStore(d);
      OverDiagram(d, [&] {
        SaveTrace(d);
        if (d.ui.editorEscaped) return;
        WithTraceProjectName(d, [&] { SaveScaleFile(d); });
        s.diagramMenu = 1;
      });
      break;
    case 'L':
      // Cancelled or refused, the load leaves the diagram as it was, picture included.
      OverDiagram(d, [&] { LoadTrace(d); });
      if (d.ui.editorEscaped) break;
      WithTraceProjectName(d, [&] {
        LoadScaleFile(d);
        PrepareDiagramData(d);
      });
      // A scale file may hold no pane; the diagram then starts as when opened.
      if (s.paneCount == 0) StartPanes(d);
      ShowDiagram(d);
      s.diagramMenu = 1;
      break;
    case key::kHelp:
      ShowHelp(d, "Timing Save");
      break;
    default:
      break;
  }
}

}  // namespace

std::string TraceBaseName(std::string_view traceFileName) {
  std::string name(traceFileName.substr(0, kProjectNameChars));
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

void UseWholeScreen(DiagramContext& d) {
  d.graphics.library.setViewport(0, 0, d.graphics.maxX, d.graphics.maxY, false);
}

void ClearDiagramScreen(DiagramContext& d) {
  UseWholeScreen(d);
  d.graphics.library.clearDevice();
}

void ShowDiagram(DiagramContext& d) {
  ClearDiagramScreen(d);
  DrawMenuBar(d);
  RedrawDiagram(d);
}

void SwitchMenu(DiagramContext& d) {
  d.diagram.diagramMenu = d.diagram.diagramMenu == 1 ? 2 : 1;
  DrawMenuBar(d);
}

void RunTimingDiagram(DiagramContext& d) {
  DiagramState& s = d.diagram;
  // The receive handler records no display values while the diagram reads the store.
  const bool savedCapture = d.config.CaptureFlag;
  d.config.CaptureFlag = false;
  PrepareDiagramData(d);
  GraphicsStart(d);
  UseWholeScreen(d);
  if (s.paneCount == 0) StartPanes(d);
  s.diagramMenu = 1;
  s.selectedPane = 1;
  ShowDiagram(d);
  for (;;) {
    std::uint8_t k = UpperAscii(ReadKeyCode(d));
    if (s.diagramMenu == 1) MainBarKey(d, k);
    if (s.diagramMenu == 2) SaveBarKey(d, k);
    DrawMenuBar(d);
    if (k == key::kF2) {
      s.gridOn = !s.gridOn;
      ShowDiagram(d);
    } else if (k == key::kF3) {
      s.markersOn = !s.markersOn;
      ShowDiagram(d);
    } else if (k == kExportKey) {
      OverDiagram(d, [&] { ExportTraceCsv(d, ShownWindow(s)); });
      RewindStore(d);
    } else if (k == key::kTab) {
      SwitchMenu(d);
    } else if (k == key::kEsc) {
      break;
    }
  }
  GraphicsStop(d);
  d.config.CaptureFlag = savedCapture;
}

}  // namespace durnax
