#pragma once

namespace durnax {

struct Durnax;

// "Software version": the converter's versions and the information text it keeps from
// address 0x01FF00 on. Not opened when the converter does not answer.
void ConverterStatus(Durnax& d);
// The information text written at the cursor, block by block. It ends with the block that
// holds the end byte 0xFF, after a failed or empty read, or after kMaxInfoBlocks blocks:
// a converter that never sends the end byte cannot hold the screen.
void ListInfoText(Durnax& d);
constexpr int kMaxInfoBlocks = 64;

}  // namespace durnax
