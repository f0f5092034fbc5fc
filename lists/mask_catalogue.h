#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_state.h"

namespace durnax {

// The file the screen masks are read from.
inline constexpr std::string_view kMaskFileName = "DURNAX.MSK";

// A mask the program opens, and what its screen needs of it: the build checks the shipped
// mask file against these, so that a mask that lacks a field its screen fills never reaches
// a technician.
struct MaskUse {
  std::string_view name;
  // The letters the screen fills or jumps to.
  std::string_view letters;
  // The list the screen runs over the mask, as it starts: the mask's lines and columns must
  // fit its last item and width, and its fields its visible rows.
  ListState list;
  // Letters that must be the first field of their line (a hot key goes to field 1 of it).
  std::string_view firstOnLine;
  // Pairs of letters: the second is the field right after the first on the same line.
  std::string_view neighbours;
};

// The trace set-up screens: channels A..J, each with its trigger marker K..T right after it
// (so the second field on the line of A is the marker of channel 1), trigger level U,
// amount V, sample time W and trigger mode X.
inline constexpr ListState kTraceList{
    .cur = 1, .last = 14, .x = 8, .y = 6, .width = 66, .span = 13, .attr = 0x70, .fieldAttr = 0x1F};
inline constexpr MaskUse kSlowTraceMask{"PC long time trace", "ABCDEFGHIJKLMNOPQRSTUVWX",
                                        kTraceList, "A", "AKBLCMDNEOFPGQHRISJT"};
inline constexpr MaskUse kFastTraceMask{"Converter internal trace", "ABCDEFGHIJKLMNOPQRSTUVWX",
                                        kTraceList, "A", "AKBLCMDNEOFPGQHRISJT"};
// The timing diagram's pane dialogs: curves A..D, value axis E..G, time axis H..J, the
// horizontal axis K..M of X-Y mode only, modes N..P, time units Q..T and curve bits U..X.
inline constexpr ListState kPaneList{.cur = 1,
                                     .last = 20,
                                     .x = 13,
                                     .y = 9,
                                     .width = 56,
                                     .span = 20,
                                     .attr = 0x70,
                                     .fieldAttr = 0x1F};
inline constexpr MaskUse kPaneDefaultMask{"Timing Default", "ABCDEFGHIJNOPQRSTUVWX", kPaneList, "",
                                          ""};
inline constexpr MaskUse kPaneXyMask{"Timing X-Y", "ABCDEFGHIJKLMNOPQRSTUVWX", kPaneList, "", ""};
// The time scale of new panes: the time axis and the units.
inline constexpr ListState kTimeScaleList{
    .cur = 1, .last = 8, .x = 15, .y = 15, .width = 50, .span = 8, .attr = 0x70, .fieldAttr = 0x1F};
inline constexpr MaskUse kTimeScaleMask{"Time Scale", "HIJQRST", kTimeScaleList, "", ""};

std::span<const MaskUse> MaskUses();

// What keeps the lines of a mask, as its file holds them, from serving its screen: one text
// per fault, each naming the mask. None when it serves.
std::vector<std::string> MaskFaults(const MaskUse& use, std::vector<std::string> lines);

}  // namespace durnax
