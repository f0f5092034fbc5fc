/*
 * Serves extended memory functions 0x08 to 0x0B over byte vectors keyed by handle, with usedKb_
 * counted against totalKb_. call dispatches by function number, and each handler writes its
 * results into the registers: ax = 1 on success, or ax = 0 with a code in bl through fail.
 * XmsMoveBlock converts the 16-byte little-endian move structure.
 */
#include "platform/pc/xms_driver.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes/little_endian.h"

namespace durnax {

// Packed with no padding: the five fields start at bytes 0, 4, 6, 10 and 12.
std::array<std::uint8_t, XmsMoveBlock::kBytes> XmsMoveBlock::encode() const {
  std::array<std::uint8_t, kBytes> b{};
  PutU32(b.data() + 0, length);
  PutU16(b.data() + 4, sourceHandle);
  PutU32(b.data() + 6, sourceOffset);
  PutU16(b.data() + 10, destHandle);
  PutU32(b.data() + 12, destOffset);
  return b;
}

XmsMoveBlock XmsMoveBlock::decode(const std::array<std::uint8_t, kBytes>& b) {
  XmsMoveBlock m;
  m.length = GetU32(b.data() + 0);
  m.sourceHandle = GetU16(b.data() + 4);
  m.sourceOffset = GetU32(b.data() + 6);
  m.destHandle = GetU16(b.data() + 10);
  m.destOffset = GetU32(b.data() + 12);
  return m;
}

XmsDriver::XmsDriver(std::uint32_t totalKb, int handleCount)
    : totalKb_(std::min<std::uint32_t>(totalKb, 0xFFFF)), handleCount_(handleCount) {}

std::uint32_t XmsDriver::freeKb() const {
  return totalKb_ - usedKb_;
}

const std::vector<std::uint8_t>* XmsDriver::block(std::uint16_t handle) const {
  auto it = blocks_.find(handle);
  return it == blocks_.end() ? nullptr : &it->second;
}

// Only bl takes the code; bh is kept.
void XmsDriver::fail(XmsRegisters& regs, std::uint8_t code) {
  regs.ax = 0;
  regs.bx = static_cast<std::uint16_t>((regs.bx & 0xFF00) | code);
}

void XmsDriver::call(std::uint8_t function, XmsRegisters& regs, const XmsMoveBlock* mv,
                     std::uint8_t* conventional) {
  switch (function) {
    case 0x08:
      queryFree(regs);
      break;
    case 0x09:
      allocate(regs);
      break;
    case 0x0A:
      release(regs);
      break;
    case 0x0B:
      move(regs, mv, conventional);
      break;
    default:
      fail(regs, xms_error::kNotImplemented);
      break;
  }
}

void XmsDriver::queryFree(XmsRegisters& regs) const {
  // One contiguous pool: the largest free block is all that is free.
  std::uint32_t f = freeKb();
  regs.ax = static_cast<std::uint16_t>(f);
  regs.dx = static_cast<std::uint16_t>(f);
  // Success clears bl; with 0 KB free, fail reports kNoMemory and both ax and dx are 0.
  regs.bx = static_cast<std::uint16_t>(regs.bx & 0xFF00);
  if (f == 0) fail(regs, xms_error::kNoMemory);
}

void XmsDriver::allocate(XmsRegisters& regs) {
  std::uint32_t kb = regs.dx;
  if (static_cast<int>(blocks_.size()) >= handleCount_) {
    regs.dx = 0;
    return fail(regs, xms_error::kNoHandles);
  }
  if (kb > freeKb()) {
    regs.dx = 0;
    return fail(regs, xms_error::kNoMemory);
  }
  while (nextHandle_ == 0 || blocks_.count(nextHandle_)) ++nextHandle_;
  std::uint16_t handle = nextHandle_++;
  // Blocks are zero-filled at 1024 bytes per KB, and a 0 KB request yields an empty block.
  blocks_[handle].assign(static_cast<std::size_t>(kb) * 1024, 0);
  usedKb_ += kb;
  regs.ax = 1;
  regs.dx = handle;
}

void XmsDriver::release(XmsRegisters& regs) {
  auto it = blocks_.find(regs.dx);
  if (regs.dx == 0 || it == blocks_.end()) return fail(regs, xms_error::kInvalidHandle);
  // Sizes are whole KB, so exactly the allocated KB come back.
  usedKb_ -= static_cast<std::uint32_t>(it->second.size() / 1024);
  blocks_.erase(it);
  regs.ax = 1;
}

void XmsDriver::move(XmsRegisters& regs, const XmsMoveBlock* mv, std::uint8_t* conventional) {
  if (mv == nullptr) return fail(regs, xms_error::kInvalidSourceHandle);
  if (mv->length % 2 != 0) return fail(regs, xms_error::kInvalidLength);

  std::uint8_t* src = nullptr;
  std::uint8_t* dst = nullptr;
  if (mv->sourceHandle == 0) {
    if (conventional == nullptr) return fail(regs, xms_error::kInvalidSourceOffset);
    src = conventional;
  } else {
    auto it = blocks_.find(mv->sourceHandle);
    if (it == blocks_.end()) return fail(regs, xms_error::kInvalidSourceHandle);
    // The 64-bit sum cannot wrap. An offset past the end reports the offset; otherwise the length
    // is blamed, e.g. offset 1000 and length 100 in a 1 KB block.
    if (static_cast<std::uint64_t>(mv->sourceOffset) + mv->length > it->second.size())
      return fail(regs, mv->sourceOffset > it->second.size() ? xms_error::kInvalidSourceOffset
                                                             : xms_error::kInvalidLength);
    src = it->second.data() + mv->sourceOffset;
  }
  if (mv->destHandle == 0) {
    // A move with both sides in conventional memory is refused.
    if (conventional == nullptr || mv->sourceHandle == 0)
      return fail(regs, xms_error::kInvalidDestOffset);
    dst = conventional;
  } else {
    auto it = blocks_.find(mv->destHandle);
    if (it == blocks_.end()) return fail(regs, xms_error::kInvalidDestHandle);
    if (static_cast<std::uint64_t>(mv->destOffset) + mv->length > it->second.size())
      return fail(regs, mv->destOffset > it->second.size() ? xms_error::kInvalidDestOffset
                                                           : xms_error::kInvalidLength);
    dst = it->second.data() + mv->destOffset;
  }
  // memmove copes with overlapping ranges in one block.
  if (mv->length > 0) std::memmove(dst, src, mv->length);
  regs.ax = 1;
  regs.bx = static_cast<std::uint16_t>(regs.bx & 0xFF00);
}

}  // namespace durnax
