#pragma once
#include <string_view>

#include "lists/list_state.h"
#include "lists/mask_fields.h"
#include "platform/real6/real6.h"
#include "trace/trace_set.h"

namespace durnax {

struct TraceContext;
struct UiContext;

enum class TraceKind { kSlow = 1, kFast = 2 };

// One visit of a trace set-up screen: the form's fields, the set being edited and the list
// that runs the form.
struct TraceScreen {
  TraceKind kind = TraceKind::kSlow;
  MaskFieldTable fieldTable{};
  TraceSet set = DefaultTraceSet();
  ListState listState{};
  // The set on the screen is not the one the converter holds (fast trace), or must still
  // be taken over by the PC's sampling (slow trace).
  bool setChanged = false;
  // Physical units of one sampleTime count: seconds (slow) or milliseconds (fast).
  Real6 timeScale;
};

// The note shown while the converter holds another set than the screen.
inline constexpr std::string_view kSetNotUpdatedNote = "< Converter data set not updated! >";

// Fills the form's lines from the set: channel names, trigger marker, level with its unit,
// amount, sample time and trigger mode, and shows or hides the note. Channels whose
// variable has no name are dropped, the later ones moving up.
void DrawTraceSet(TraceContext& d, TraceScreen& screen);

// Applies what the list returned for the field under its cursor. Text that cannot be read
// or lies outside its field's limits changes nothing and beeps; an empty text changes
// nothing silently.
void EditTraceField(TraceContext& d, TraceScreen& screen, std::string_view text);

// The trigger mode pop-up at the mask position of a field: true when the user chose a
// mode, which `mode` then holds.
bool SelectTriggerMode(UiContext& d, const ListState& form, const MaskField& field,
                       std::int32_t& mode);

}  // namespace durnax
