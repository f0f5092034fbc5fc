#pragma once
#include <cstdint>
#include <string_view>

#include "platform/pc_colours.h"

namespace durnax {

struct Durnax;

// Frame texts: corners top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
inline constexpr std::string_view kSingleFrame = "\xDA\xBF\xC0\xD9\xC4\xB3";
inline constexpr std::string_view kDoubleFrame = "\xC9\xBB\xC8\xBC\xCD\xBA";

inline constexpr std::string_view kProgramTitle = "DURNAX V2.05";
// Key bar of menus and text boxes: the arrows are characters 0x18 and 0x19.
inline constexpr std::string_view kScrollKeyBar = " <\x18> <\x19> <ESC> ";
inline constexpr std::string_view kCustomerLine = "F10 Help";

void DetectVideoBuffer(Durnax& d);
bool TextScreenShown(const Durnax& d);
void CursorOff(Durnax& d);
void CursorNormal(Durnax& d);

void WriteAt(Durnax& d, int column, int row, std::string_view text);
void FillRow(Durnax& d, int row, std::uint8_t colour);
void SetRowAttributes(Durnax& d, int row, int column, int count, std::uint8_t attribute);
// Writes characters straight into video memory, leaving the attributes.
void PokeText(Durnax& d, int column, int row, std::string_view text);
void DrawBackground(Durnax& d);
void DrawHeaderLine(Durnax& d);

}  // namespace durnax
