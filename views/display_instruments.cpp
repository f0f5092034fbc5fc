/*
 * Runs the live instrument display. DrawInstrumentScreen rebuilds the instrument lists and layout
 * from the configuration, paints the title, buttons, error/state box and faces, and resets what
 * DisplayState records as drawn. DisplayInstruments loops, redrawing the whole screen when the
 * table loads or converter name change, calling RefreshInstruments each pass and handling a key
 * whenever IdlePoll reports one. RefreshInstruments compares a snapshot of the live values with
 * shownValues and shownReceived, repaints only the bars and boxes that differ (all of them while
 * redrawAll is set), then stores the snapshot and checks the error code and send mode.
 */
#include "views/display_instruments.h"

#include <array>

#include "config/physical_values.h"
#include "editors/display_editor.h"
#include "editors/parameter_editor.h"
#include "graphics/boxes.h"
#include "graphics/buttons.h"
#include "graphics/graphics_screen.h"
#include "graphics/title_bar.h"
#include "link/parameter_exchange.h"
#include "platform/bytes/cp437.h"
#include "trace/trace_ring.h"
#include "ui/conversions.h"
#include "ui/help_viewer.h"
#include "ui/idle_poll.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "views/instrument_faces.h"
#include "views/instrument_values.h"
#include "views/view_context.h"

namespace durnax {
namespace {

// The error/state box in the lower right corner, 160x40, with its dark display area.
struct ErrorBox {
  // Top-left corner of the box: 160 pixels left of maxX and 59 rows above maxY.
  int x, y;
  explicit ErrorBox(const GraphicsState& g) : x(g.maxX - 160), y(g.maxY - 59) {}
};

// Clears only the dark inner area, so the frame and heading stay while the texts change.
void ClearErrorStateArea(GraphicsState& g) {
  const ErrorBox b(g);
  SolidBar(g, b.x + 4, b.y + 12, b.x + 155, b.y + 35, colour::kDarkGrey);
}

void DrawErrorStateBox(GraphicsState& g) {
  const ErrorBox b(g);
  SolidBar(g, b.x, b.y, b.x + 159, b.y + 39, colour::kLightGrey);
  ClearErrorStateArea(g);
  InstrumentFrame(g, b.x, b.y, b.x + 159, b.y + 39, b.y + 39, colour::kLightGrey);
  GraphicsLibrary& lib = g.library;
  lib.setColor(colour::kBlack);
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
  lib.outTextXY(b.x + 80, b.y + 7, "Error-/State Info");
}

// The texts of the error number (low byte) and the state number (high byte) of an
// "ERR_CODE" value.
void ErrorStateTexts(ViewContext& d, std::int16_t value) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const auto bits = static_cast<std::uint16_t>(value);
  lib.setColor(colour::kLightCyan);
  lib.setTextJustify(HorizontalAlign::Left, VerticalAlign::Centre);
  // The low byte picks the upper text and the high byte the lower one; 0x0203 shows text 3 above
  // text 2.
  lib.outTextXY(g.maxX - 150, g.maxY - 40, d.config.errorTexts[bits & 0xFF]);
  lib.outTextXY(g.maxX - 150, g.maxY - 30, d.config.errorTexts[bits >> 8]);
}

// The "ERR_CODE" value last drawn; a variable number outside the table means the spare entry.
std::int16_t ShownErrorCode(const Configuration& c) {
  return c.shownValues[c.variableDefs.IndexOf(c.errorCodeVariable)];
}

void DrawButtons(ViewContext& d) {
  BuildDisplayMenu(d);
  DrawButtonBar(d.graphics, d.display.buttonList);
}

// A text screen over the graphics picture, which comes back unchanged.
template <typename Screen>
void OverGraphics(ViewContext& d, Screen screen) {
  SwapGraphicsText(d);
  screen();
  SwapGraphicsText(d);
}

}  // namespace

void BuildDisplayMenu(ViewContext& d) {
  std::string& list = d.display.buttonList;
  list = "Display,Parameter,Clr trace,";
  list += d.config.CaptureFlag ? "Trace ON," : "Trace OFF,";
  list += d.config.sendFastMode ? "Send=FAST" : "Send= ALL";
  // Recorded so that RefreshInstruments can notice any later change of sendFastMode and rebuild
  // the bar.
  d.display.sendFastShown = d.config.sendFastMode;
}

void DrawInstrumentScreen(ViewContext& d) {
  DisplayState& s = d.display;
  Configuration& c = d.config;
  GraphicsState& g = d.graphics;
  BuildInstrumentLists(c, s.instruments);
  LayoutInstruments(s.instruments);
  // The box was just drawn empty; the first refresh writes texts only if the shown code differs
  // from 0.
  s.shownErrorState = 0;
  // These let the display loop notice an upload or a new converter version and draw the screen
  // again.
  s.drawnTableLoads = c.tableLoads;
  s.drawnConfigName = c.configName;

  GraphicsStart(d);
  BuildDisplayMenu(d);
  DrawTitleBar(g, c.configName);
  DrawButtonBar(g, s.buttonList);
  DrawErrorStateBox(g);

  ComputeInstrumentScale(c);
  for (int v = 0; v < Configuration::kVariables; ++v)
    s.decimalsFlag[v] = c.variableDefs[v].name.empty() ? 1 : VariableFormat(c, v).decimals;
  for (const InstrumentSlot& slot : s.instruments.barInstruments)
    DrawBarGauge(g, c, slot.x, slot.y, slot.variable);
  for (const InstrumentSlot& slot : s.instruments.boxInstruments) {
    if (slot.kind == InstrumentSlot::kValue)
      DrawValueBox(g, c, slot.x, slot.y, slot.variable);
    else
      DrawBitsBox(g, c, slot.x, slot.y, slot.variable);
  }
}

void UpdateBar(ViewContext& d, std::int16_t raw, bool received, int v, const InstrumentSlot& slot) {
  const Configuration& c = d.config;
  const DisplayState& s = d.display;
  // The bar counts as empty when redrawAll is set or the last drawn value was not received, so the
  // bar is painted up from the base. Example: old height 40 and new 55 paint rows base − 55 down
  // to base − 40 light cyan.
  const int oldHeight = s.redrawAll || !s.shownReceived[v] ? 0 : BarHeight(c, v, c.shownValues[v]);
  const int newHeight = received ? BarHeight(c, v, raw) : 0;
  const auto band = BarBandBetween(slot.y + kGaugeBaseLine, oldHeight, newHeight);
  // Equal heights leave the bar untouched.
  if (!band) return;
  SolidBar(d.graphics, slot.x + kGaugeBarLeft, band->top, slot.x + kGaugeBarRight, band->bottom,
           band->colour);
}

void ShowBoxValue(ViewContext& d, const InstrumentSlot& slot, int v, std::int16_t raw,
                  bool received) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const int x = slot.x, y = slot.y;
  lib.setTextJustify(HorizontalAlign::Centre, VerticalAlign::Centre);
  const auto bits = static_cast<std::uint16_t>(raw);
  const std::string none(kNotReceivedText);
  if (slot.kind == InstrumentSlot::kValue) {
    // Repainting the dark area (rows y + 19 to y + 35) wipes the old text before the new one is
    // written.
    SolidBar(g, x + 4, y + 19, x + 75, y + 35, colour::kDarkGrey);
    lib.setColor(colour::kLightCyan);
    const Real6 physical = VariableToPhysical(d.config, bits, v);
    lib.outTextXY(x + 40, y + 28,
                  received ? BoxValueText(physical, d.display.decimalsFlag[v] != 0) : none);
  } else {
    SolidBar(g, x + 4, y + 13, x + 75, y + 35, colour::kDarkGrey);
    lib.setColor(colour::kLightCyan);
    lib.outTextXY(x + 40, y + 20,
                  received ? ByteToBinary(static_cast<std::uint8_t>(bits >> 8)) : none);
    lib.outTextXY(x + 40, y + 30, received ? ByteToBinary(static_cast<std::uint8_t>(bits)) : none);
  }
}

void ShowErrorState(ViewContext& d) {
  DisplayState& s = d.display;
  const Configuration& c = d.config;
  // The old texts go with the whole display area: an upload meanwhile may have changed the
  // texts, and drawing the new ones in the area's colour would leave the old ones standing.
  ClearErrorStateArea(d.graphics);
  // Stored before writing, so the comparison in RefreshInstruments stays quiet until the code
  // changes again.
  s.shownErrorState = ShownErrorCode(c);
  ErrorStateTexts(d, s.shownErrorState);
}

bool RefreshInstruments(ViewContext& d) {
  DisplayState& s = d.display;
  Configuration& c = d.config;
  // Each value is one 16-bit copy that a receive interrupt cannot split: interrupts run
  // only at yield points, and none lies in this pass before the snapshot is complete.
  std::array<std::int16_t, Configuration::kVariables> snapshot;
  std::copy_n(c.variableValues.begin(), snapshot.size(), snapshot.begin());
  std::array<bool, Configuration::kVariables> received;
  std::copy_n(c.valueReceived.begin(), received.size(), received.begin());

  bool drew = false;
  // A variable is drawn again when redrawAll is set, when its received state flipped, or when a
  // received value differs from the drawn one. A value that changes while not received leaves the
  // not-received mark as it is.
  auto changed = [&](int v) {
    return s.redrawAll || received[v] != s.shownReceived[v] ||
           (received[v] && snapshot[v] != c.shownValues[v]);
  };
  for (const InstrumentSlot& slot : s.instruments.barInstruments) {
    const int v = slot.variable;
    if (!changed(v)) continue;
    // UpdateBar takes the old height from shownValues, so it must run before the snapshot is
    // copied in below.
    UpdateBar(d, snapshot[v], received[v], v, slot);
    drew = true;
  }
  for (const InstrumentSlot& slot : s.instruments.boxInstruments) {
    const int v = slot.variable;
    if (!changed(v)) continue;
    ShowBoxValue(d, slot, v, snapshot[v], received[v]);
    drew = true;
  }
  s.redrawAll = false;
  // Index 0 is left alone; the instrument lists hold variables from 1 up.
  std::copy(snapshot.begin() + 1, snapshot.end(), c.shownValues.begin() + 1);
  s.shownReceived = received;

  // This runs after the copy, so a new ERR_CODE value in this snapshot is caught in the same pass.
  if (ShownErrorCode(c) != s.shownErrorState) {
    ShowErrorState(d);
    drew = true;
  }
  // Catches any change of sendFastMode that was not followed by DrawButtons here.
  if (c.sendFastMode != s.sendFastShown) {
    DrawButtons(d);
    drew = true;
  }
  return drew;
}

void DisplayInstruments(ViewContext& d) {
  DrawInstrumentScreen(d);
  // Entering with capture on starts from an empty trace store.
  if (d.config.CaptureFlag) ClearTraceStore(d);
  // Makes the first refresh paint every instrument's value.
  d.display.redrawAll = true;
  for (;;) {
    // An upload on the link's return (or from a screen opened over this one) replaces the
    // instruments' names, units, scales and formats, and a new version the title.
    if (d.display.drawnTableLoads != d.config.tableLoads ||
        d.display.drawnConfigName != d.config.configName) {
      DrawInstrumentScreen(d);
      d.display.redrawAll = true;
    }
    RefreshInstruments(d);
    // Without a key, the loop goes straight back to the upload check and refresh.
    if (!IdlePoll(d)) continue;
    // Keys are upper-cased first, so lower-case letters act the same.
    switch (UpperAscii(ReadKeyCode(d))) {
      case key::kEsc:
        GraphicsStop(d);
        return;
      case 'C':
        ClearTraceStore(d);
        DrawButtons(d);
        break;
      case 'D':
        // The display editor runs outside graphics mode and may change the flags, so the screen is
        // laid out and drawn again with every value.
        GraphicsStop(d);
        EditDisplays(d);
        DrawInstrumentScreen(d);
        d.display.redrawAll = true;
        break;
      case 'P':
        // No redraw follows; an upload made during the edit is caught by the table-load check at
        // the top of the loop.
        OverGraphics(d, [&] { EditParameters(d); });
        break;
      case 'S':
        // DrawButtons rebuilds the bar from the mode that SetFastList has just set.
        SetFastList(d, !d.config.sendFastMode);
        DrawButtons(d);
        break;
      case 'T':
        // Only toggles capture; the trace store is cleared by 'C'.
        d.config.CaptureFlag = !d.config.CaptureFlag;
        DrawButtons(d);
        break;
      case key::kHelp:
        ShowHelp(d, "Display Instruments");
        break;
      default:
        break;
    }
  }
}

}  // namespace durnax
