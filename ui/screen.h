#pragma once
#include <cstdint>
#include <string_view>

#include "platform/pc/pc_colours.h"

namespace durnax {

struct UiContext;

// Frame texts: corners top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
inline constexpr std::string_view kSingleFrame = "\xDA\xBF\xC0\xD9\xC4\xB3";
inline constexpr std::string_view kDoubleFrame = "\xC9\xBB\xC8\xBC\xCD\xBA";

inline constexpr std::string_view kProgramTitle = "DURNAX V2.05";
// Key bar of menus and text boxes: the arrows are characters 0x18 and 0x19.
inline constexpr std::string_view kScrollKeyBar = " <\x18> <\x19> <ESC> ";
inline constexpr std::string_view kCustomerLine = "F10 Help";

void DetectVideoBuffer(UiContext& d);
bool TextScreenShown(const UiContext& d);
void CursorOff(UiContext& d);
void CursorNormal(UiContext& d);

void WriteAt(UiContext& d, int column, int row, std::string_view text);
void FillRow(UiContext& d, int row, std::uint8_t colour);
void SetRowAttributes(UiContext& d, int row, int column, int count, std::uint8_t attribute);
// Writes characters straight into video memory, leaving the attributes.
void PokeText(UiContext& d, int column, int row, std::string_view text);
void DrawBackground(UiContext& d);
void DrawHeaderLine(UiContext& d);

}  // namespace durnax
