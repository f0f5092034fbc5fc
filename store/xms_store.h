#pragma once
#include <array>
#include <cstdint>

#include "platform/pc/xms_driver.h"

namespace durnax {

struct StoreContext;

// The store's own state: every handle it handed out, in the order of allocation.
struct ExtendedMemoryStore {
  static constexpr int kMaxHandles = 32;
  bool xmsEntry = false;                                    // the driver's entry point was found
  std::array<std::uint16_t, kMaxHandles + 1> xmsHandles{};  // indexed 1..32
  std::uint8_t xmsHandleCount = 0;
  std::uint8_t xmsLastError = 0;
  bool xmsErrorShowing = false;
};

void XmsReset(StoreContext& d);
bool XmsDetect(StoreContext& d);
// One driver call with the store's error rule applied afterwards.
void XmsCall(StoreContext& d, std::uint8_t function, XmsRegisters& regs,
             const XmsMoveBlock* move = nullptr, std::uint8_t* conventional = nullptr);
void XmsQueryFree(StoreContext& d, std::uint16_t& largestKb, std::uint16_t& totalKb);
// The new block's handle, 0 when the allocation failed.
std::uint16_t XmsAllocate(StoreContext& d, std::uint16_t sizeKb);
void XmsFree(StoreContext& d, std::uint16_t handle);
// Copies between conventional memory and a block; lengths must be even.
void XmsStore(StoreContext& d, const std::uint8_t* source, std::uint16_t handle,
              std::uint32_t offset, std::uint32_t length);
void XmsLoad(StoreContext& d, std::uint8_t* destination, std::uint16_t handle, std::uint32_t offset,
             std::uint32_t length);
void XmsFreeAll(StoreContext& d);

}  // namespace durnax
