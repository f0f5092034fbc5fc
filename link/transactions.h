#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace durnax {

struct LinkContext;

// currentCommand := 0x1B, code, args (at most seven are kept).
void SetCommand(LinkContext& d, std::uint8_t code, std::initializer_list<std::uint8_t> args = {});

// Sends currentCommand; no reply is awaited and transactionFailed stays as it is.
void SendOnly(LinkContext& d);
// Sends currentCommand and waits for the reply: it is complete when the receive handler
// says so; it fails when more than 100 frames start without it or when fewer than 10
// characters arrive in a window of six clock ticks. transactionFailed tells. With showBox
// a "Receive Data" box shows `text` meanwhile.
void Transact(LinkContext& d, bool showBox, std::string_view text);
// Transact until a reply passes the checksum, at most six transmissions; after the sixth
// the exchange has failed (and with showBox, "No correct data received" shows for a
// second). No box on the graphics screen. With `replyType`, a reply whose byte 0 differs
// (a late reply to an earlier command) counts as a failed transmission too.
void TransactChecked(LinkContext& d, bool showBox, std::string_view text,
                     std::optional<std::uint8_t> replyType = std::nullopt);
// Whether the 8-bit sum of the reply bytes 0..receiveLength is 0. Drops the checksum byte
// (receiveLength - 1), so it is called once per reply. A reply of two bytes or fewer fails
// and is left as it is.
bool ReplyChecksumOk(LinkContext& d);
// "NO data received" for one second.
void NoDataWarning(LinkContext& d);

}  // namespace durnax
