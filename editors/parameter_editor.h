#pragma once
#include <string_view>

namespace durnax {

struct EditorContext;

// "EDIT Parameter": every parameter the user level shows, one line each with its value in
// five forms; typing into a form writes the parameter and shows what the converter read
// back. Runs until Esc.
void EditParameters(EditorContext& d);

// Draws the screen, its window and headings, fills lineBuffer with the listed parameters
// (and blank rows up to the last visible row when there are fewer) and sets the editor's
// `last` (-1 when nothing is listed). The caller's list must then forget its rows.
void BuildParameterList(EditorContext& d);

// Applies the text that the list returned for the current field of the current line:
// writes the new value with read-back, or beeps when the text does not give one. The line
// is formatted again from the table. A locked parameter only gets a warning.
void ApplyParameterEdit(EditorContext& d, std::string_view text);

// F1: after the question, every parameter to the converter's default and read back. True
// when that was done, so that the list must be built again.
bool SetDefaultParameters(EditorContext& d);

// F5: programs the EEPROM with the current values when the converter says it may.
enum class EepromOutcome { kProgrammed, kDeclined, kIgnitionOff, kNotReady };
EepromOutcome ProgramEeprom(EditorContext& d);

// The editor's list position at start-up.
void ResetParameterEditorState(EditorContext& d);

}  // namespace durnax
