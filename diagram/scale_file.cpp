/*
 * Saves and loads the diagram's panes as a fixed-size binary file named after the project. The
 * file holds a length-prefixed header text, then one encoded record per pane 0 to kMaxPanes, with
 * the pane count stored as 16 bits inside pane 0's record. Loading checks size, header and count
 * before decoding anything, so a refused file leaves the panes as they were.
 */
#include "diagram/scale_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "diagram/diagram_context.h"
#include "platform/bytes/little_endian.h"
#include "ui/file_checks.h"

namespace durnax {
namespace {

constexpr std::string_view kHeader = "TIM_V1.0";
constexpr int kHeaderBytes = 17;                 // a text field of up to 16 characters
constexpr int kPaneCountAt = kHeaderBytes + 48;  // where pane 0 keeps its top in memory
constexpr std::size_t kScaleFileBytes = kHeaderBytes + (kMaxPanes + 1) * kPaneRecordBytes;

std::string ScaleFileName(const DiagramContext& d) {
  return d.config.projectName + ".TIM";
}

// Why the file cannot be taken; empty when it can.
std::string ScaleFileProblem(const std::string& bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kScaleFileBytes)
    return "only " + std::to_string(bytes.size()) + " of " + std::to_string(kScaleFileBytes) +
           " bytes";
  // The first byte must hold the header's length and the bytes after it the header text, as
  // SaveScaleFile writes them.
  if (p[0] != kHeader.size() || std::string_view(bytes).substr(1, kHeader.size()) != kHeader)
    return "not a scale file";
  // A count outside 0 to kMaxPanes is refused, so loops up to paneCount stay within the panes.
  if (const int count = GetI16(p + kPaneCountAt); count < 0 || count > kMaxPanes)
    return "pane count " + std::to_string(count);
  return "";
}

}  // namespace

bool SaveScaleFile(DiagramContext& d) {
  std::array<std::uint8_t, kScaleFileBytes> bytes{};
  bytes[0] = static_cast<std::uint8_t>(kHeader.size());
  std::copy(kHeader.begin(), kHeader.end(), bytes.begin() + 1);
  for (int i = 0; i <= kMaxPanes; ++i)
    EncodePane(d.diagram.panes[i], bytes.data() + kHeaderBytes + i * kPaneRecordBytes);
  // The count is written after the panes because its place lies inside pane 0's record; writing it
  // first would let EncodePane overwrite it.
  PutU16(bytes.data() + kPaneCountAt, static_cast<std::uint16_t>(d.diagram.paneCount));
  return WriteFileOrWarn(
      d, ScaleFileName(d),
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LoadScaleFile(DiagramContext& d) {
  const std::string name = ScaleFileName(d);
  if (!d.machine.files.exists(name)) return;
  std::string bytes;
  // At most the expected size is read; a shorter file is caught by the size check.
  if (!ReadFileOrWarn(d, name, kScaleFileBytes, bytes)) return;
  if (const std::string problem = ScaleFileProblem(bytes); !problem.empty()) {
    WarnFileError(d, "Cannot read", name, problem);
    return;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int i = 0; i <= kMaxPanes; ++i)
    d.diagram.panes[i] = DecodePane(p + kHeaderBytes + i * kPaneRecordBytes);
  // The count comes from bytes that pane 0's record also decoded, so it is set after the panes.
  d.diagram.paneCount = GetI16(p + kPaneCountAt);
}

}  // namespace durnax
