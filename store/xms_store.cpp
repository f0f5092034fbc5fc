/*
 * Wraps the extended memory driver for the rest of the program, and every call puts its function
 * number in AH through CallDriver. Most calls then apply an error rule: a driver failure opens an
 * error screen that releases every block the store holds. The store keeps its own handle table,
 * indexed from 1 in allocation order, for XmsFreeAll and that screen to walk. XmsAllocate and
 * XmsQueryFree treat running out of memory as a plain refusal. The flag xmsErrorShowing stops the
 * error screen from opening again while it releases blocks.
 */
#include "store/xms_store.h"

#include <string>

#include "store/store_context.h"

namespace durnax {
namespace {

// Codes without an entry give nullptr, and the report then shows the bare number.
const char* ErrorText(std::uint8_t code) {
  switch (code) {
    case 0x80:
      return "  unknown function";
    case 0x81:
      return "  VDISK-RAMDISK found";
    case 0x82:
      return "  Error on address line A20";
    case 0x8E:
      return "  Driver error";
    case 0x8F:
      return "  ??";
    case 0x90:
      return "  no HMA found";
    case 0x91:
      return "  HMA in usage";
    case 0x92:
      return "  not enough HMA";
    case 0x93:
      return "  HMA not allocated";
    case 0x94:
      return "  Address line A20 still active";
    case 0xA0:
      return "  no extended memory left";
    case 0xA1:
      return "  all XMS-handles in use";
    case 0xA2:
      return "  no valid handle";
    case 0xA3:
      return "  Source handle not valid";
    case 0xA4:
      return "  Source offset not valid";
    case 0xA5:
      return "  Destination handle not valid";
    case 0xA6:
      return "  Destination offset not valid";
    case 0xA7:
      return "  no correct size for MOVE";
    case 0xA8:
      return "  illegal overlapping";
    case 0xA9:
      return "  Parity error";
    case 0xAA:
      return "  UMB not locked";
    case 0xAB:
      return "  UMB still locked";
    case 0xAC:
      return "  Overrun UMB lock counter";
    case 0xAD:
      return "  UMB can not be locked";
    case 0xB0:
      return "  smaller UMB available";
    case 0xB1:
      return "  no more UMB allocatable";
    case 0xB2:
      return "  wrong UMB segment address";
    default:
      return nullptr;
  }
}

// The error screen: the driver's code and text, then every block released.
void ReportDriverError(StoreContext& d, std::uint8_t code) {
  // This is set first, so that a failure in the release calls below, which go through XmsCall,
  // cannot open this screen a second time.
  d.xms.xmsErrorShowing = true;
  d.xms.xmsLastError = code;
  d.screen.sound(1000);
  d.screen.delay(100);
  d.screen.noSound();
  // Switching to text mode 3 also ends any graphics mode and clears the screen.
  d.machine.video.mode = TextVideo::kModeText;
  d.textScreenActive = true;
  d.screen.fullWindow();
  d.screen.clrScr();

  // The code is printed in decimal: 0xA2 gives "XMS-Error 162 :" followed by "  no valid handle".
  std::string line = "XMS-Error " + std::to_string(code) + " :";
  const char* text = ErrorText(code);
  if (text) {
    WriteFinalLine(d, line + text);
    WriteFinalLine(d, "");
  } else {
    WriteFinalLine(d, line);
  }
  int count = d.xms.xmsHandleCount;
  // The handles are released in allocation order, and the table is emptied only after the last
  // call.
  for (int i = 1; i <= count; ++i) {
    XmsRegisters r;
    r.dx = d.xms.xmsHandles[i];
    XmsCall(d, 0x0A, r);
    WriteFinalLine(
        d, "Handle no." + std::to_string(i) + " of " + std::to_string(count) + " released.");
  }
  d.xms.xmsHandleCount = 0;
  d.xms.xmsErrorShowing = false;
}

void CallDriver(StoreContext& d, std::uint8_t function, XmsRegisters& regs,
                const XmsMoveBlock* move = nullptr, std::uint8_t* conventional = nullptr) {
  // The function goes into AH while AL is kept: function 0x09 with ax 0x0012 gives 0x0912.
  regs.ax = static_cast<std::uint16_t>((function << 8) | (regs.ax & 0xFF));
  d.machine.xms.call(function, regs, move, conventional);
}

void ApplyErrorRule(StoreContext& d, const XmsRegisters& regs) {
  // A nonzero AX means success, and a BX below 0x80 is no error code; either case clears the last
  // error. Only AX 0 with BX 0x80 or above goes on to the report.
  if (regs.ax != 0 || regs.bx < 0x80) {
    d.xms.xmsLastError = 0;
    return;
  }
  // While the error screen is up, further failures are not reported again.
  if (d.xms.xmsErrorShowing) return;
  ReportDriverError(d, static_cast<std::uint8_t>(regs.bx & 0xFF));
}

// Memory running out is no failure of the driver: the blocks held are still good, so the
// caller hears "not enough" and goes on without the new one, and nothing is released.
bool RefusedForLackOfMemory(StoreContext& d, const XmsRegisters& regs) {
  // Only a failed call carrying the no-memory code qualifies; any other failure is left to the
  // error rule.
  if (regs.ax != 0 || regs.bx < 0x80 || (regs.bx & 0xFF) != xms_error::kNoMemory) return false;
  d.xms.xmsLastError = xms_error::kNoMemory;
  return true;
}

}  // namespace

void XmsReset(StoreContext& d) {
  // This only forgets the table; no block is released through the driver here.
  d.xms.xmsHandleCount = 0;
  d.xms.xmsErrorShowing = false;
}

bool XmsDetect(StoreContext& d) {
  if (!d.machine.xms.installed()) return false;
  d.xms.xmsEntry = true;
  d.xms.xmsLastError = 0;
  return true;
}

void XmsCall(StoreContext& d, std::uint8_t function, XmsRegisters& regs, const XmsMoveBlock* move,
             std::uint8_t* conventional) {
  CallDriver(d, function, regs, move, conventional);
  ApplyErrorRule(d, regs);
}

void XmsQueryFree(StoreContext& d, std::uint16_t& largestKb, std::uint16_t& totalKb) {
  XmsRegisters r;
  // The error rule is held back until the refusal check, so a lack of memory reports zero sizes
  // instead of opening the error screen.
  CallDriver(d, 0x08, r);
  if (RefusedForLackOfMemory(d, r)) {
    largestKb = totalKb = 0;
    return;
  }
  ApplyErrorRule(d, r);
  // AX carries the largest free block and DX the total, both in KB.
  largestKb = r.ax;
  totalKb = r.dx;
}

std::uint16_t XmsAllocate(StoreContext& d, std::uint16_t sizeKb) {
  XmsRegisters r;
  r.dx = sizeKb;
  CallDriver(d, 0x09, r);
  if (RefusedForLackOfMemory(d, r))
    r.dx = 0;
  else
    ApplyErrorRule(d, r);
  // A zero DX means failure, either from the refusal or from a failed call; any other value is the
  // new handle.
  if (r.dx != 0) {
    if (d.xms.xmsHandleCount < ExtendedMemoryStore::kMaxHandles) {
      // The count is raised before the store, so handles fill indices 1..count and index 0 stays
      // unused; the 33rd block finds the table full.
      ++d.xms.xmsHandleCount;
      d.xms.xmsHandles[d.xms.xmsHandleCount] = r.dx;
      return r.dx;
    }
    // The table is full: a block the store cannot remember would never be freed, so it
    // goes back to the driver and the allocation counts as failed.
    XmsRegisters f;
    f.dx = r.dx;
    XmsCall(d, 0x0A, f);
  }
  // The line stands for the tone's second; then the screen it was written over (a menu, a
  // list) is as it was, since the caller goes on without the block.
  TextVideo& video = d.machine.video;
  // The whole text memory and the cursor are copied here and put back after the tone.
  const auto screen = video.memory;
  const int column = video.cursorColumn, row = video.cursorRow;
  d.screen.writeLine("not enough ext. memory");
  d.screen.sound(1000);
  d.screen.delay(1000);
  d.screen.noSound();
  video.memory = screen;
  video.cursorColumn = column;
  video.cursorRow = row;
  return 0;
}

void XmsFree(StoreContext& d, std::uint16_t handle) {
  XmsRegisters r;
  r.dx = handle;
  // The driver is asked first, even for a handle the table does not hold; only the table search
  // depends on whether it is there.
  XmsCall(d, 0x0A, r);
  int found = 0;
  for (int i = 1; i <= d.xms.xmsHandleCount; ++i)
    if (d.xms.xmsHandles[i] == handle) found = i;
  if (found == 0) return;
  // Later entries move down one to keep allocation order: freeing 8 from [5, 8, 9] leaves [5, 9]
  // with count 2.
  for (int i = found; i < d.xms.xmsHandleCount; ++i) d.xms.xmsHandles[i] = d.xms.xmsHandles[i + 1];
  --d.xms.xmsHandleCount;
}

void XmsStore(StoreContext& d, const std::uint8_t* source, std::uint16_t handle,
              std::uint32_t offset, std::uint32_t length) {
  XmsMoveBlock mb;
  mb.length = length;
  // Handle 0 marks the conventional-memory side, whose address travels as `conventional`; the
  // const_cast is needed only because that parameter is not const.
  mb.sourceHandle = 0;
  mb.destHandle = handle;
  mb.destOffset = offset;
  XmsRegisters r;
  XmsCall(d, 0x0B, r, &mb, const_cast<std::uint8_t*>(source));
}

void XmsLoad(StoreContext& d, std::uint8_t* destination, std::uint16_t handle, std::uint32_t offset,
             std::uint32_t length) {
  XmsMoveBlock mb;
  mb.length = length;
  mb.sourceHandle = handle;
  mb.sourceOffset = offset;
  // Here the block is the source and handle 0 the destination, so the move runs from the block
  // into `destination`.
  mb.destHandle = 0;
  XmsRegisters r;
  XmsCall(d, 0x0B, r, &mb, destination);
}

void XmsFreeAll(StoreContext& d) {
  // Each call goes through the error rule, and the count is cleared only after every handle has
  // been passed to the driver.
  for (int i = 1; i <= d.xms.xmsHandleCount; ++i) {
    XmsRegisters r;
    r.dx = d.xms.xmsHandles[i];
    XmsCall(d, 0x0A, r);
  }
  d.xms.xmsHandleCount = 0;
}

}  // namespace durnax
