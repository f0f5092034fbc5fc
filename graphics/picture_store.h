#pragma once
#include <cstdint>
#include <string_view>

namespace durnax {

// Where pictures of the graphics screen are kept while a text screen is shown: blocks of the
// extended memory store. The program binds it to its store and its way of ending.
class PictureStore {
 public:
  virtual ~PictureStore() = default;
  // A new block of sizeKb kilobytes; 0 when there is none, after the store has told the user.
  virtual std::uint16_t allocate(std::uint16_t sizeKb) = 0;
  virtual void store(const std::uint8_t* source, std::uint16_t handle, std::uint32_t offset,
                     std::uint32_t length) = 0;
  virtual void load(std::uint8_t* destination, std::uint16_t handle, std::uint32_t offset,
                    std::uint32_t length) = 0;
  virtual void release(std::uint16_t handle) = 0;
  // Ends the program as a failed start-up does: the line on standard output, exit code 0.
  [[noreturn]] virtual void endProgram(std::string_view line) = 0;
};

}  // namespace durnax
