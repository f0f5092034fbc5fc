#include "link/line_connection.h"

#include <algorithm>

#include "link/link_context.h"
#include "platform/bytes/text_wrap.h"
#include "ui/conversions.h"
#include "ui/idle_poll.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::size_t kWarningWidth = 70;
constexpr std::string_view kKeyHint = " press any key ";
constexpr int kWarningTopRow = 8;
constexpr std::int64_t kScriptedWarningMs = 1000;

}  // namespace

std::string LineName(const LinkState& l) {
  if (!l.linkOverride.empty()) return l.linkOverride;
  return l.portBase == uart_ports::kCom2Base ? l.com2Device : l.com1Device;
}

void ConnectLine(LinkContext& d) {
  LinkState& l = d.link;
  if (l.uart) {
    l.uart->setBase(l.portBase);
    return;
  }
  const std::string line = LineName(l);
  std::unique_ptr<SerialBackend> backend;
  if (line != "none") {
    std::string error;
    if (l.openLine) backend = l.openLine(line, error);
    if (!backend) l.lineError = error.empty() ? "Cannot open " + line : error;
  }
  l.uart = std::make_unique<Uart>(d.machine, std::move(backend), l.portBase);
}

void ReportLineProblem(LinkContext& d) {
  LinkState& l = d.link;
  std::vector<std::string> text;
  if (!l.lineError.empty()) {
    text.push_back("No converter link: " + l.lineError + ".");
    text.push_back(
        "DURNAX goes on without a converter; saved configurations and traces can "
        "still be used.");
    l.lineError.clear();
  } else if (SerialBackend* b = l.uart ? l.uart->backend() : nullptr) {
    if (!b->lastError().empty()) text.push_back(b->lastError());
    if (std::string notice = b->takeNotice(); !notice.empty()) text.push_back(notice);
  }
  if (text.empty()) return;
  if (!l.keyScriptRun) {
    ShowLongWarning(d, text);
    return;
  }
  // A script runs alike whether the line opens or not; it can still see the box with
  // wait-text, and standard error keeps the reason.
  OpenLongWarning(d, text);
  d.screen.delay(kScriptedWarningMs);
  CloseWindow(d);
  for (const std::string& line : text) d.finalMessages.push_back(line);
}

void ReportLineNotice(LinkContext& d) {
  SerialBackend* b = d.link.uart ? d.link.uart->backend() : nullptr;
  if (!b) return;
  if (std::string notice = b->takeNotice(); !notice.empty()) ShowLongWarning(d, {notice});
}

void OpenLongWarning(LinkContext& d, const std::vector<std::string>& paragraphs) {
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs)
    for (std::string& line : WrapText(p, kWarningWidth)) lines.push_back(std::move(line));
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  const int x1 = 40 - static_cast<int>(width) / 2 - 2;
  const int x2 = x1 + static_cast<int>(width) + 3;
  const int y2 = kWarningTopRow + static_cast<int>(lines.size()) + 1;
  OpenWindow(d, x1, kWarningTopRow, x2, y2, colour::kLightGrey, colour::kRed, true, "Warning",
             kKeyHint, kSingleFrame);
  // A key bar on red is left out of the frame on the text screen; this box says what ends it.
  if (TextScreenShown(d)) WriteAt(d, x1 + 2, y2, kKeyHint);
  d.screen.textColor(colour::kWhite);
  for (std::size_t i = 0; i < lines.size(); ++i)
    WriteAt(d, x1 + 2, kWarningTopRow + 1 + static_cast<int>(i), lines[i]);
}

void ShowLongWarning(LinkContext& d, const std::vector<std::string>& paragraphs) {
  OpenLongWarning(d, paragraphs);
  // The box stays until it has been read; the status line goes on telling the link's state.
  while (!d.screen.keyPressed()) {
    if (!d.ui.startingUp) DrawStatusIndicator(d);
  }
  d.screen.readKey();
  DiscardWaitingKeys(d);
  CloseWindow(d);
}

}  // namespace durnax
