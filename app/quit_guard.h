#pragma once

namespace durnax {

struct Durnax;

// Before the program ends on the user's word: when the configuration, the parameters or
// the display definitions changed since they were last saved, "Save configuration?" with
// Yes (save; a failed save keeps the program running), No (end without saving) and Cancel
// (go on). True when the program may end.
bool ConfirmQuit(Durnax& d);

// After a request to close (the window's close button)
// that unwound whatever screen was open: the main screen again, then ConfirmQuit. A second
// request while the question stands ends the program at once.
bool ConfirmCloseRequest(Durnax& d);

}  // namespace durnax
