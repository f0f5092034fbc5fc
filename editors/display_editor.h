#pragma once
#include <string_view>

namespace durnax {

struct EditorContext;

// "EDIT Display": every variable the user level shows, one line each with its format's
// conversion, the scale of its bar gauge and its instrument and fast-send flags. The scale
// values are typed in place, Enter switches a flag within the limits of the display's grid
// and of the fast-send list; every scale is checked before the user leaves or presses a
// function key. The variable table changes in place, so the display screen and the files
// see every change at once. Runs until Esc finds every scale valid.
void EditDisplays(EditorContext& d);

// Draws the screen, its window and headings, fills lineBuffer with the listed variables (and
// blank rows up to the last visible row when there are fewer) and sets the editor's `last`
// (-1 when nothing is listed). At the customer level, named variables that are not listed
// lose their instrument flags. The caller's list must then forget its rows.
void BuildDisplayList(EditorContext& d);

// Applies the text that the list returned for the current field of the current line: a
// scale value, or a flag switched. What is refused (a text that is no number, a flag
// without room) is said in a warning and leaves the value as it was. The line is formatted
// again from the table.
void ApplyDisplayEdit(EditorContext& d, std::string_view text);

// Checks the scales of the listed variables in list order. At the first that fails: a beep,
// the reason in a warning, and the cursor on its line and the failing field. True when all
// pass.
bool CheckAllScales(EditorContext& d);

// The editor's list position at start-up.
void ResetDisplayEditorState(EditorContext& d);

}  // namespace durnax
