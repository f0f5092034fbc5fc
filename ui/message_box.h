#pragma once
#include <string>
#include <string_view>

namespace durnax {

struct UiContext;

// One-line boxes: the message box the others are built on, the warning, the yes/no
// question, and the error beep.
void OpenMessageBox(UiContext& d, int centreColumn, int row, std::string_view message,
                    std::string_view title, std::string_view keyBar);
void ShowWarning(UiContext& d, std::string_view message, bool wait);
// An "Info" box that stands for a second: what was just done, such as the file written.
void ShowInfo(UiContext& d, std::string_view message);
bool AskYesNo(UiContext& d, std::string_view question);
void Beep(UiContext& d);

}  // namespace durnax
