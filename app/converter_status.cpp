#include "app/converter_status.h"

#include <algorithm>
#include <string>

#include "app/durnax.h"
#include "link/commands.h"
#include "link/converter_queries.h"
#include "link/transactions.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::uint8_t kInfoTextEnd = 0xFF;
constexpr int kMaxInfoBlockBytes = 256;

// Block 0 holds 255 bytes from 0x01FF00, block n 256 bytes from 0x020000 + 256 n.
void SetInfoBlockCommand(Durnax& d, int block) {
  if (block == 0) {
    SetCommand(d, command::kReadMemory, {0x00, 0xFF, 0x01, 0xFE});
  } else {
    SetCommand(d, command::kReadMemory, {0x00, static_cast<std::uint8_t>(block), 0x02, 0xFF});
  }
}

}  // namespace

void ListInfoText(Durnax& d) {
  for (int block = 0; block < kMaxInfoBlocks; ++block) {
    SetInfoBlockCommand(d, block);
    Transact(d, false, "");
    if (d.link.transactionFailed) return;
    // The reply's bytes before its checksum.
    const int received = std::min<int>(d.link.receiveLength, kMaxInfoBlockBytes);
    if (received <= 0) return;
    const auto first = d.config.receiveBuffer.begin();
    const auto end = std::find(first, first + received, kInfoTextEnd);
    d.screen.write(std::string(first, end));
    if (end != first + received) return;
  }
}

void ConverterStatus(Durnax& d) {
  if (TestCommunication(d)) return;
  OpenWindow(d, 5, 3, 74, 23, colour::kWhite, colour::kCyan, true, "Converter Status", "",
             kSingleFrame);
  ReadVersion(d);
  CheckToolVersion(d);
  ReadCswVersion(d);
  d.screen.textColor(colour::kWhite);
  d.screen.textBackground(colour::kCyan);
  d.screen.window(8, 5, 72, 22);
  d.screen.writeLine("VCSW   : " + d.config.configName);
  d.screen.writeLine("CSW    : " + d.config.cswVersionText);
  d.screen.writeLine("DURNAX : " + d.config.toolVersionText);
  ListInfoText(d);
  d.screen.fullWindow();
  ReadKeyCode(d);
  CloseWindow(d);
}

}  // namespace durnax
