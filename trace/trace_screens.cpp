#include "trace/trace_screens.h"

#include <string>
#include <string_view>

#include "config/configuration.h"
#include "config/status_indicator_scope.h"
#include "lists/list_screen.h"
#include "lists/mask_catalogue.h"
#include "lists/screen_mask.h"
#include "lists/selection_list.h"
#include "trace/fast_trace.h"
#include "trace/fast_trace_settings.h"
#include "trace/slow_trace.h"
#include "trace/trace_context.h"
#include "trace/trace_files.h"
#include "trace/trace_screen.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kStatusRow = 25;
constexpr int kStateLabelColumn = 50;
constexpr int kStateColumn = 58;
// Status indicator modes: the converter's recorder state, the PC's slow trace state.
constexpr std::uint8_t kFastStateIndicator = 2;
constexpr std::uint8_t kSlowStateIndicator = 3;

struct KindTexts {
  const MaskUse& mask;
  std::string_view keyBar;
  std::string_view helpTopic;
  std::string_view setFile;
  std::uint8_t amountKey;
  std::uint8_t indicator;
  double timeScale;
};

const KindTexts kSlowTexts{kSlowTraceMask,
                           "~F1~-Start/Stop ~F2~-Quit(save)",
                           "Slow Trace",
                           kSlowTraceSetFile,
                           key::kAltD,
                           kSlowStateIndicator,
                           0.1};
const KindTexts kFastTexts{
    kFastTraceMask,
    "~F1~-Start/Stop ~F2~-Quit(save) ~F3~-Read trace ~F4~-Read set ~F5~-Write set",
    "Fast Trace",
    kFastTraceSetFile,
    key::kAltP,
    kFastStateIndicator,
    1.0};

void CursorTo(TraceScreen& s, const MaskField& field, int fieldNumber) {
  s.listState.cur = field.line;
  s.listState.field = static_cast<std::int16_t>(fieldNumber);
}

void CursorTo(TraceScreen& s, char letter) {
  const MaskField& field = s.fieldTable[MaskLetter(letter)];
  CursorTo(s, field, field.field);
}

// The converter's own keys: read the recording, read the set, write the set.
void HandleFastTraceKey(TraceContext& d, TraceScreen& s, std::uint8_t code) {
  switch (code) {
    case key::kF3:
      // A recording read with the PC's set instead of the converter's would carry the wrong
      // variables; without the converter's set the store keeps what it holds.
      s.setChanged = ReadFastTraceSet(d, s.set, false);
      if (!s.setChanged) ReadFastTraceData(d, s.set);
      break;
    case key::kF4:
      s.setChanged = ReadFastTraceSet(d, s.set, false);
      break;
    case key::kF5:
      if (WriteFastTraceSet(d, s.set)) s.setChanged = false;
      break;
    default:
      break;
  }
}

// The keys both kinds share, then the kind's own; true when the screen is to be left.
bool HandleTraceKey(TraceContext& d, TraceScreen& s, const KindTexts& texts, std::uint8_t code) {
  const MaskField& channels = s.fieldTable[MaskLetter('A')];
  if (code == texts.amountKey) {
    CursorTo(s, 'V');
    return false;
  }
  switch (code) {
    case key::kAltV:
      CursorTo(s, channels, 1);
      break;
    case key::kAltS:
      CursorTo(s, channels, 2);
      break;
    case key::kAltL:
      CursorTo(s, 'U');
      break;
    case key::kAltT:
      CursorTo(s, 'W');
      break;
    case key::kAltM:
      CursorTo(s, 'X');
      break;
    case key::kF10:
      ShowHelp(d, texts.helpTopic);
      break;
    case key::kF2:
      return true;
    case key::kF1:
      if (s.kind == TraceKind::kSlow)
        ToggleSlowTrace(d, s.set);
      else
        StartStopFastTrace(d);
      break;
    default:
      if (s.kind == TraceKind::kFast) HandleFastTraceKey(d, s, code);
      break;
  }
  return false;
}

void RunTraceScreen(TraceContext& d, TraceKind kind, TraceSet& kindSet) {
  const KindTexts& texts = kind == TraceKind::kSlow ? kSlowTexts : kFastTexts;
  SavedLineBuffer saved(d);

  TraceScreen s;
  s.kind = kind;
  s.set = kindSet;
  if (kind == TraceKind::kSlow) TakeOverSlowTraceSet(d, s.set);
  s.timeScale = Real6::FromDouble(texts.timeScale);
  s.listState = texts.mask.list;

  DrawBackground(d);
  FillRow(d, kStatusRow, colour::kLightGrey);
  WriteAt(d, kStateLabelColumn, kStatusRow, "State:");
  if (!OpenMask(d, s.fieldTable, s.listState, texts.mask.name, texts.keyBar)) return;
  const StatusIndicatorScope indicator(d.config, texts.indicator, kStateColumn, kStatusRow);
  if (kind == TraceKind::kFast && !d.config.linkSilent)
    s.setChanged = ReadFastTraceSet(d, s.set, true);

  DrawTraceSet(d, s);
  // The form has dropped the channels of variables this converter does not name (a set
  // saved for another one); the trace samples what the form shows.
  if (kind == TraceKind::kSlow) TakeOverSlowTraceSet(d, s.set);
  const ListItems items = LineBufferItems(d.ui);
  bool save = false;
  {
    SelectionList list(d, items);
    ListOutcomes on;
    on.accepted = [&](std::string_view text) {
      EditTraceField(d, s, text);
      if (kind == TraceKind::kSlow && s.setChanged) {
        TakeOverSlowTraceSet(d, s.set);
        s.setChanged = false;
      }
      DrawTraceSet(d, s);
      // A refused entry leaves the line as it was, while the row still shows the typing.
      list.ResetRowCache();
      return false;
    };
    on.command = [&](std::uint8_t code) {
      save = HandleTraceKey(d, s, texts, code);
      if (!save) DrawTraceSet(d, s);
      return save;
    };
    RunListScreen(list, s.listState, on);
  }
  if (save) SaveTraceSetFile(d, texts.setFile, s.set);

  kindSet = s.set;
  CloseWindow(d);
}

}  // namespace

void RunSlowTraceScreen(TraceContext& d) {
  RunTraceScreen(d, TraceKind::kSlow, d.trace.slowTraceSet);
}

void RunFastTraceScreen(TraceContext& d) {
  RunTraceScreen(d, TraceKind::kFast, d.trace.fastTraceSet);
}

}  // namespace durnax
