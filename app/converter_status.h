#pragma once

namespace durnax {

struct Durnax;

// "Software version": the converter's versions and the information text it keeps from
// address 0x01FF00 on. Not opened when the converter does not answer.
void ConverterStatus(Durnax& d);
// The information text (ReadInfoText) written at the cursor.
void ListInfoText(Durnax& d);

}  // namespace durnax
