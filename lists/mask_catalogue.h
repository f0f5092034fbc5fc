#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // The list's last item + 1 and its width: the mask's lines and columns must fit.
  int lines = 0;
  int columns = 0;
  // Letters that must be the first field of their line (a hot key goes to field 1 of it).
  std::string_view firstOnLine;
  // Pairs of letters: the second is the field right after the first on the same line.
  std::string_view neighbours;
};

// The trace set-up screens: channels A..J, each with its trigger marker K..T right after it
// (so the second field on the line of A is the marker of channel 1), trigger level U,
// amount V, sample time W and trigger mode X.
inline constexpr MaskUse kSlowTraceMask{
    "PC long time trace", "ABCDEFGHIJKLMNOPQRSTUVWX", 15, 66, "A", "AKBLCMDNEOFPGQHRISJT"};
inline constexpr MaskUse kFastTraceMask{
    "Converter internal trace", "ABCDEFGHIJKLMNOPQRSTUVWX", 15, 66, "A", "AKBLCMDNEOFPGQHRISJT"};
// The timing diagram's pane dialogs: curves A..D, value axis E..G, time axis H..J, the
// horizontal axis K..M of X-Y mode only, modes N..P, time units Q..T and curve bits U..X.
inline constexpr MaskUse kPaneDefaultMask{
    "Timing Default", "ABCDEFGHIJNOPQRSTUVWX", 21, 56, "", ""};
inline constexpr MaskUse kPaneXyMask{"Timing X-Y", "ABCDEFGHIJKLMNOPQRSTUVWX", 21, 56, "", ""};
// The time scale of new panes: the time axis and the units.
inline constexpr MaskUse kTimeScaleMask{"Time Scale", "HIJQRST", 9, 50, "", ""};

std::span<const MaskUse> MaskUses();

// What keeps the lines of a mask, as its file holds them, from serving its screen: one text
// per fault, each naming the mask. None when it serves.
std::vector<std::string> MaskFaults(const MaskUse& use, std::vector<std::string> lines);

}  // namespace durnax
