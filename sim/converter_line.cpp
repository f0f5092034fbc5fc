/*
 * Produces the converter's outgoing characters lazily and in time order, and decodes the bytes it
 * receives into commands. generateOne either emits the next character of the current frame or
 * picks a new frame: a stray noise character, a due reply, or the next stream frame. Each emitted
 * character advances lineFree_ by one character time and is queued in ahead_ with its arrival
 * time, which produceUntil, produceWholeFrames and nextArrival drain. Replies are queued
 * kReplyDelay after their command, and the silence window discards both output and incoming
 * commands.
 */
#include "sim/converter_line.h"

#include <algorithm>

#include "platform/pc/serial_backend.h"

namespace durnax::sim {
namespace {

constexpr std::uint8_t kWriteParameterCode = 0xFE;
// "For good": long enough for any run, short enough that times after it stay far from
// overflowing.
constexpr Micros kSilenceForGood = 1'000'000LL * 1'000'000LL;

}  // namespace

ConverterLine::ConverterLine(ConverterDescription description, const SimOptions& options,
                             Micros start)
    : converter_(std::move(description), options, start),
      charTime_(CharacterTime(LineSettings{options.baud, 8, 1, Parity::Mark})),
      lineFree_(start) {
  // A negative silenceAt or a non-positive silenceFor schedules no silence.
  if (options.silenceAt >= 0 && options.silenceFor > 0)
    silence(start + static_cast<Micros>(options.silenceAt * 1e6),
            static_cast<Micros>(options.silenceFor * 1e6), options.versionAfterSilence);
}

void ConverterLine::silence(Micros from, Micros duration, const std::string& newVersion) {
  silenceFrom_ = from;
  silenceUntil_ = from + duration;
  versionAfterSilence_ = newVersion;
}

void ConverterLine::leaveSilenceIfOver(Micros t) {
  // kNoCharacter means no silence was ever set.
  if (silenceUntil_ == kNoCharacter || t < silenceUntil_) return;
  if (!versionAfterSilence_.empty()) converter_.setSoftwareVersion(versionAfterSilence_);
  versionAfterSilence_.clear();
  // The window stays: the line runs ahead of the commands, which are still lost when they
  // arrive inside it.
}

bool ConverterLine::generateOne() {
  // Bounds the passes that yield no character, such as skipping a silence; after four passes the
  // line reports no character, as if idle.
  for (int guard = 0; guard < 4; ++guard) {
    if (framePos_ < frame_.size()) {
      if (silentAt(lineFree_)) {
        // The converter stopped talking in the middle of a frame; the rest is lost.
        frame_.clear();
        framePos_ = 0;
        // Output resumes when the silence ends, and replies queued before it are discarded.
        lineFree_ = silenceUntil_;
        replies_.clear();
        continue;
      }
      WireChar c = frame_[framePos_++];
      // Each character independently draws its framing error.
      if (converter_.chance(converter_.options().framingErrorRate)) c.framingError = true;
      lineFree_ += charTime_;
      ahead_.push_back({lineFree_, c});
      return true;
    }
    frame_.clear();
    framePos_ = 0;
    leaveSilenceIfOver(lineFree_);
    if (silentAt(lineFree_)) {
      lineFree_ = silenceUntil_;
      replies_.clear();
      continue;
    }
    const bool streaming = converter_.transmitting();
    if (streaming && converter_.chance(converter_.options().noiseRate)) {
      auto& rng = converter_.random();
      frame_.push_back({static_cast<std::uint8_t>(rng()), (rng() & 7) != 0, false});
    } else if (!replies_.empty() && (replies_.front().ready <= lineFree_ || !streaming)) {
      lineFree_ = std::max(lineFree_, replies_.front().ready);
      frame_ = std::move(replies_.front().frame);
      replies_.pop_front();
      // A reply that starts inside the silence is cleared by the silence check on the next pass.
      if (silentAt(lineFree_)) continue;
    } else if (streaming) {
      converter_.nextStreamFrame(lineFree_, frame_);
    } else {
      // Not streaming and nothing to reply: the line stays idle.
      return false;
    }
  }
  return false;
}

Micros ConverterLine::nextArrival() {
  if (ahead_.empty() && !generateOne()) return kNoCharacter;
  return ahead_.front().time;
}

void ConverterLine::produceUntil(Micros now, std::vector<TimedChar>& out) {
  for (;;) {
    if (ahead_.empty() && !generateOne()) return;
    // Characters arriving after now stay queued for a later call.
    if (ahead_.front().time > now) return;
    out.push_back(ahead_.front());
    ahead_.pop_front();
  }
}

void ConverterLine::produceWholeFrames(Micros now, std::vector<TimedChar>& out) {
  const std::size_t first = out.size();
  produceUntil(now, out);
  if (out.size() == first) return;
  // Continues while the next character has its ninth bit set, i.e. is data rather than a new
  // header, so the frame in progress is delivered whole.
  while ((!ahead_.empty() || generateOne()) && ahead_.front().c.ninthBit) {
    out.push_back(ahead_.front());
    ahead_.pop_front();
  }
}

void ConverterLine::receive(std::uint8_t byte, Micros time) {
  // A converter that is not streaming leaves the line idle: whatever it sends next starts no
  // earlier than now.
  if (!converter_.transmitting() && ahead_.empty() && framePos_ >= frame_.size() &&
      replies_.empty())
    lineFree_ = std::max(lineFree_, time);
  // Bytes inside the silence never reach the decoder.
  if (silentAt(time)) return;
  const auto command = decoder_.feed(byte, time);
  if (!command) return;
  WireFrame reply;
  converter_.handle(*command, time, reply);
  const std::uint32_t writesBeforeSilence = converter_.options().silentAfterWrites;
  // The check is for equality, so it fires once, at the Nth write-parameter command; that write's
  // reply is dropped with the silence.
  if (writesBeforeSilence > 0 &&
      converter_.commandCount(kWriteParameterCode) == writesBeforeSilence && !silentAt(time)) {
    silence(time, kSilenceForGood);
    return;
  }
  // The reply becomes due 2 ms after the command's last byte.
  if (!reply.empty()) replies_.push_back({time + kReplyDelay, std::move(reply)});
}

}  // namespace durnax::sim
