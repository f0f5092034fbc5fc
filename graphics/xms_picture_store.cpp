/*
 * Passes each picture store request to the extended memory functions of the context bound at
 * construction, with handle, offset and length unchanged.
 */
#include "graphics/xms_picture_store.h"

#include <string>

#include "store/store_context.h"
#include "store/xms_store.h"

namespace durnax {

std::uint16_t XmsPictureStore::allocate(std::uint16_t sizeKb) {
  return XmsAllocate(d_, sizeKb);
}

void XmsPictureStore::store(const std::uint8_t* source, std::uint16_t handle, std::uint32_t offset,
                            std::uint32_t length) {
  XmsStore(d_, source, handle, offset, length);
}

void XmsPictureStore::load(std::uint8_t* destination, std::uint16_t handle, std::uint32_t offset,
                           std::uint32_t length) {
  XmsLoad(d_, destination, handle, offset, length);
}

void XmsPictureStore::release(std::uint16_t handle) {
  XmsFree(d_, handle);
}

void XmsPictureStore::endProgram(std::string_view line) {
  // The final line is written first; halting with exit code 0 then ends the program, so nothing
  // follows.
  WriteFinalLine(d_, std::string(line));
  d_.machine.halt(0);
}

}  // namespace durnax
