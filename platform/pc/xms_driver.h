#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace durnax {

// Register values of one extended memory driver call, in the order the store keeps them.
struct XmsRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t ds = 0;
};

// The driver's move structure. Handle 0 names conventional memory; its offset is then a
// real-mode far pointer, which this machine resolves through the pointer handed to Move.
struct XmsMoveBlock {
  std::uint32_t length = 0;
  std::uint16_t sourceHandle = 0;
  std::uint32_t sourceOffset = 0;
  std::uint16_t destHandle = 0;
  std::uint32_t destOffset = 0;

  static constexpr int kBytes = 16;
  std::array<std::uint8_t, kBytes> encode() const;
  static XmsMoveBlock decode(const std::array<std::uint8_t, kBytes>& bytes);
};

// Error codes the driver returns in the low byte of bx.
namespace xms_error {
constexpr std::uint8_t kNotImplemented = 0x80;
constexpr std::uint8_t kNoMemory = 0xA0;
constexpr std::uint8_t kNoHandles = 0xA1;
constexpr std::uint8_t kInvalidHandle = 0xA2;
constexpr std::uint8_t kInvalidSourceHandle = 0xA3;
constexpr std::uint8_t kInvalidSourceOffset = 0xA4;
constexpr std::uint8_t kInvalidDestHandle = 0xA5;
constexpr std::uint8_t kInvalidDestOffset = 0xA6;
constexpr std::uint8_t kInvalidLength = 0xA7;
constexpr std::uint8_t kInvalidOverlap = 0xA8;
}  // namespace xms_error

// An extended memory driver on ordinary memory: blocks by handle, sizes in KB, byte
// offsets, even-length moves, and the error codes of a real driver. A driver of size 0 is
// not installed.
class XmsDriver {
 public:
  explicit XmsDriver(std::uint32_t totalKb, int handleCount = 64);

  bool installed() const { return totalKb_ > 0; }

  // One driver call, as the far call through the entry point makes it: function number,
  // registers in and out. For function 0x0B the move structure and the conventional
  // memory the structure's handle-0 side refers to are given alongside.
  void call(std::uint8_t function, XmsRegisters& regs, const XmsMoveBlock* move = nullptr,
            std::uint8_t* conventional = nullptr);

  // Direct look at a block, for tests and the trace views; nullptr for an unknown handle.
  const std::vector<std::uint8_t>* block(std::uint16_t handle) const;
  std::size_t blockCount() const { return blocks_.size(); }
  std::uint32_t freeKb() const;

 private:
  void queryFree(XmsRegisters& regs) const;
  void allocate(XmsRegisters& regs);
  void release(XmsRegisters& regs);
  void move(XmsRegisters& regs, const XmsMoveBlock* move, std::uint8_t* conventional);
  static void fail(XmsRegisters& regs, std::uint8_t code);

  std::uint32_t totalKb_;
  int handleCount_;
  std::uint16_t nextHandle_ = 1;
  std::map<std::uint16_t, std::vector<std::uint8_t>> blocks_;
  std::uint32_t usedKb_ = 0;
};

}  // namespace durnax
