/*
 * Opens the status window only when the converter answers, reads the versions and the information
 * text over the link, writes them in an inner window and waits for one key before closing.
 */
#include "app/converter_status.h"

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {

void ListInfoText(Durnax& d) {
  d.screen.write(ReadInfoText(d));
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
  // This inner region keeps the lines inside the frame opened above.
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
