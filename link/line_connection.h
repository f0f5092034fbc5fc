#pragma once
#include <string>
#include <vector>

namespace durnax {

struct LinkContext;
struct LinkState;

// The line behind the UART: the device of the selected port (COM1DEVICE or COM2DEVICE of
// the settings), or the line given on the command line, which wins: a device path,
// "tcp:HOST:PORT", "sim" (with options, "sim:KEY=VALUE,...") or "none".
std::string LineName(const LinkState& l);
// Creates the UART at the selected base with its line on the first call; later calls only
// move it to the selected base. A line that cannot be opened leaves the UART unconnected
// and its reason waiting for ReportLineProblem.
void ConnectLine(LinkContext& d);
// Shows what went wrong with the line (it could not be opened or refused the character
// format, or has something to say about itself) in a warning box that stays until a key
// is pressed; in a key script's run it stands for a second and the reason is repeated on
// standard error at the end. Nothing when all is well.
void ReportLineProblem(LinkContext& d);
// Shows a message the line has for the user (a lost connection, an adapter that cannot
// carry the ninth bit) once.
void ReportLineNotice(LinkContext& d);
// A warning box of several lines, each cut into lines of at most 70 characters, that stays
// until a key is pressed (its frame says so) while the status line follows the link.
void ShowLongWarning(LinkContext& d, const std::vector<std::string>& paragraphs);
// The same box, left open for the caller to close.
void OpenLongWarning(LinkContext& d, const std::vector<std::string>& paragraphs);

}  // namespace durnax
