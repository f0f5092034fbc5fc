#pragma once
#include "graphics/picture_store.h"

namespace durnax {

struct StoreContext;

// Pictures of the graphics screen kept in the program's extended memory store.
class XmsPictureStore : public PictureStore {
 public:
  explicit XmsPictureStore(StoreContext& d) : d_(d) {}
  std::uint16_t allocate(std::uint16_t sizeKb) override;
  void store(const std::uint8_t* source, std::uint16_t handle, std::uint32_t offset,
             std::uint32_t length) override;
  void load(std::uint8_t* destination, std::uint16_t handle, std::uint32_t offset,
            std::uint32_t length) override;
  void release(std::uint16_t handle) override;
  [[noreturn]] void endProgram(std::string_view line) override;

 private:
  StoreContext& d_;
};

}  // namespace durnax
