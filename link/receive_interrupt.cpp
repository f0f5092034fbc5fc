#include "link/receive_interrupt.h"

#include "link/link_context.h"
#include "protocol/frame_headers.h"

namespace durnax {
namespace {

constexpr std::uint8_t kCleanData = 0x01;
constexpr int kShortFrameBytes = 7;
constexpr std::uint16_t kLastLongIndex = 6000;
constexpr std::int16_t kMalformedFrameLimit = 20;
constexpr std::int16_t kLineErrorLimit = 30;

// Variable frames, the status frame and parameter frames have a fixed, short length; every
// other header starts a long reply.
bool IsShortFrame(std::uint16_t h) {
  return h <= header::kLastVariable || h == header::kStatus || h >= header::kParameter;
}

void DataByte(LinkContext& d, std::uint8_t byte) {
  LinkState& l = d.link;
  if (l.lineErrorCount > 0 && byte == 0) --l.lineErrorCount;
  if (IsShortFrame(l.currentHeader)) {
    if (l.frameIndex < kShortFrameBytes) {
      l.shortFrame[l.frameIndex] = byte;
    } else {
      l.frameDamaged = true;
      if (l.lineErrorCount < kMalformedFrameLimit) ++l.lineErrorCount;
    }
    l.frameIndex = (l.frameIndex + 1) & 7;
    return;
  }
  std::vector<std::uint8_t>& buffer = d.config.receiveBuffer;
  if (l.frameIndex < buffer.size()) buffer[l.frameIndex] = byte;
  l.receiveLength = static_cast<std::int16_t>(l.frameIndex);
  if (l.frameIndex < kLastLongIndex) ++l.frameIndex;
}

// Ends the awaited reply; the foreground looks at it before the next character comes.
void CompleteReply(LinkContext& d) {
  d.link.replyComplete = true;
  d.machine.wakeForeground();
}

// The header ends the frame received so far. A frame that came with a line error, or whose
// length is not the one its header needs, is dropped: a parameter or variable frame without
// its value, a reply without ending the wait (the exchange then fails and is repeated).
void EndFrame(LinkContext& d) {
  LinkState& l = d.link;
  Configuration& c = d.config;
  const std::uint8_t h = static_cast<std::uint8_t>(l.currentHeader & 0xFF);
  const auto word = [&](int i) {
    return static_cast<std::uint16_t>(l.shortFrame[i] | (l.shortFrame[i + 1] << 8));
  };
  const bool shortFrame = IsShortFrame(h);
  const std::uint16_t needed =
      h >= header::kParameter ? header::kParameterFrameBytes : header::kValueFrameBytes;
  const bool sound = !l.frameDamaged && (!shortFrame || l.frameIndex == needed);
  if (!sound) ++l.droppedFrames;
  if (h >= header::kParameter) {
    if (!sound) return;
    int number = l.shortFrame[0] + 256 * (h & 3);
    if (number >= Configuration::kParameters) number = 0;
    c.parameterDefs[number].value = word(1);
    c.parameterDefs[number].valueRead = true;
    if (number == l.awaitedParameter) CompleteReply(d);
    return;
  }
  ++l.framesSinceSend;
  if (!sound) return;
  // Without a checksum, a stray header and two stray bytes make a well-formed variable frame.
  // A number the configuration names nothing under can only be such a forgery.
  if (h <= header::kLastVariable && c.variableDefs[h].name.empty()) {
    ++l.unknownVariableFrames;
    return;
  }
  if (h <= header::kLastVariable || h == header::kStatus) {
    c.variableValues[h] = static_cast<std::int16_t>(word(0));
    c.valueReceived[h] = true;
  }
  if (h > header::kLastVariable) {
    if (h == header::kTraceEnd) l.header234Seen = true;
    CompleteReply(d);
  } else if (c.CaptureFlag && h != 0) {
    // A record of the spare variable 0 would read as the empty record that ends a page's
    // data, hiding the page.
    AppendTraceRecord(d.link, TraceRecord{h, c.variableValues[h], d.link.TraceClock});
  }
}

}  // namespace

void AppendTraceRecord(LinkState& l, const TraceRecord& record) {
  l.TraceRing[l.TraceRingIndex] = record;
  ++l.TraceRingIndex;
  if (l.TraceRingIndex == kTraceRingHalf) l.ringFirstHalfFull = true;
  if (l.TraceRingIndex >= kTraceRingSize) {
    l.ringSecondHalfFull = true;
    l.TraceRingIndex = 0;
  }
}

void ReceiveCharacter(LinkContext& d, std::uint8_t status, std::uint8_t byte) {
  LinkState& l = d.link;
  ++l.rxInterruptCount;
  // Without the fast timer nothing else moves the trace clock.
  if (d.ui.debugMode) l.TraceClock += 13;
  status &= 0x1F;
  if (status == kCleanData) {
    DataByte(d, byte);
    return;
  }
  if (status == line_status::kParityError || status == (line_status::kParityError | kCleanData)) {
    EndFrame(d);
    l.currentHeader = byte;
    l.frameIndex = 0;
    l.frameDamaged = false;
    return;
  }
  // Whatever came with an error belonged to the current frame, which can no longer be
  // trusted. Framing errors and breaks come with or without the data-ready bit, depending
  // on the line; either way they count.
  l.frameDamaged = true;
  const std::uint8_t errors = status & static_cast<std::uint8_t>(~kCleanData);
  if (errors == line_status::kFramingError || errors == line_status::kBreak ||
      errors == (line_status::kFramingError | line_status::kBreak)) {
    if (l.lineErrorCount < kLineErrorLimit) ++l.lineErrorCount;
  }
}

void ReceiveInterrupt(LinkContext& d) {
  Uart& uart = *d.link.uart;
  const std::uint16_t base = d.link.portBase;
  uart.inb(base + uart_ports::kInterruptId);
  const std::uint8_t status = uart.inb(base + uart_ports::kLineStatus) & 0x1F;
  const std::uint8_t byte = uart.inb(base + uart_ports::kData);
  ReceiveCharacter(d, status, byte);
  uart.outb(uart_ports::kPicCommand, uart_ports::kEndOfInterrupt);
}

void ResetReceiveState(LinkState& l) {
  l.currentHeader = 0;
  l.frameIndex = 0;
  l.frameDamaged = false;
  l.rxInterruptCount = 0;
  l.lineErrorCount = 0;
  l.TraceRingIndex = 0;
}

}  // namespace durnax
