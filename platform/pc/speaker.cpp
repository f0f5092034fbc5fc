/*
 * Logs each real frequency change, up to 100000 entries, and notifies onChange.
 */
#include "platform/pc/speaker.h"

namespace durnax {

void Speaker::sound(Micros time, unsigned hz) {
  if (hz == hz_) return;
  hz_ = hz;
  if (log_.size() < 100000) log_.push_back({time, hz});
  if (onChange) onChange(hz);
}

}  // namespace durnax
