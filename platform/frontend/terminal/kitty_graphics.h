#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace durnax {

// Standard base64 (RFC 4648, with padding).
std::string Base64(std::span<const std::uint8_t> bytes);

// A PNG picture in the graphics protocol of terminals that speak it (APC "G" commands):
// transmitted and shown at the cursor over `columns` x `rows` cells as image 1, which
// replaces the picture sent before. The cursor stays where it was; the terminal sends no
// reply.
std::string KittyPicture(std::span<const std::uint8_t> png, int columns, int rows);

// Takes every picture of the protocol off the screen.
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

// A query the terminal answers with "\x1b_Gi=31;OK\x1b\\" when it shows such pictures; a
// terminal without the protocol ignores it.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kKittyQueryAnswer = "\x1b_Gi=31;OK";

}  // namespace durnax
