#include "app/idle_duties.h"

#include <cstdint>
#include <string>

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "link/line_connection.h"
#include "link/resync.h"
#include "trace/trace_ring.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace durnax {
namespace {

constexpr const char* kStateTexts[4] = {"< running >", "< stopped >", "< triggered >",
                                        "< not defined >"};

// Without the fast timer the idle poll watches the link itself, once per clock tick.
void DebugWatchdog(Durnax& d) {
  std::uint32_t now = d.machine.yieldBiosTicks();
  if (now == d.ui.watchdogTick) return;
  if (d.link.rxInterruptCount == d.ui.watchdogRxCount) {
    if (!d.config.linkSilent) Beep(d);
    d.config.linkSilent = true;
    d.config.resyncPending = true;
    d.config.sendFastMode = false;
  } else {
    d.config.linkSilent = false;
  }
  d.ui.watchdogRxCount = d.link.rxInterruptCount;
  d.ui.watchdogTick = now;
}

void RecoveryStep(Durnax& d) {
  if (d.ui.startingUp) return;
  std::uint32_t now = d.machine.yieldBiosTicks();
  if (now - d.ui.lastResyncTick > 4) {
    Resync(d);
    d.ui.lastResyncTick = d.machine.yieldBiosTicks();
  }
}

// "< Config retry 8s >": the seconds until the next attempt to read the configuration.
std::string ConfigRetryText(Durnax& d) {
  const auto left = static_cast<std::int32_t>(d.config.configRetryDue - d.machine.yieldBiosTicks());
  const int seconds = left <= 0 ? 0 : static_cast<int>(left * 10 / 182 + 1);
  return "< Config retry " + std::to_string(seconds) + "s >";
}

void DrawStatus(Durnax& d) {
  std::string text;
  bool haveText = true;
  const StatusIndicator& si = d.config.statusIndicator;
  if (d.config.linkSilent) {
    text = "< No Data Received >";
  } else if (si.mode <= 1 && d.config.configRetryPause != 0) {
    text = ConfigRetryText(d);
  } else if (si.mode <= 1) {
    text = d.link.lineErrorCount > 10 ? "< Baudrate not OK  >" : "< Communication OK >";
  } else if (si.mode == 2) {
    haveText = false;
    if (d.machine.yieldBiosTicks() % 5 == 0) {
      int state = 0;
      if (ReadRunState(d, state)) {
        text = kStateTexts[state < 3 ? state : 3];
        haveText = true;
      }
    }
  } else if (si.mode == 3) {
    int state = PcTraceState(d);
    text = kStateTexts[state >= 0 && state < 3 ? state : 3];
  } else {
    haveText = false;
  }
  if (!haveText || !TextScreenShown(d)) return;
  text.resize(20, ' ');
  PokeText(d, si.column + 1, si.row, text);
}

void BackgroundRound(Durnax& d) {
  if (d.ui.debugMode) {
    DebugWatchdog(d);
    FlushTraceRing(d);
  }
  // A line's notice (an adapter that cannot carry the ninth bit, a lost connection) may
  // come at any time, also while the link needs no re-synchronisation.
  if (TextScreenShown(d)) ReportLineNotice(d);
  if (d.config.resyncPending) RecoveryStep(d);
  DrawStatus(d);
}

}  // namespace

void InstallIdleDuties(Durnax& d) {
  d.idle.poll = [&d] { BackgroundRound(d); };
  d.idle.recoveryPending = [&d] { return d.config.resyncPending; };
  d.idle.recoveryStep = [&d] { RecoveryStep(d); };
  d.idle.drawStatus = [&d] { DrawStatus(d); };
}

}  // namespace durnax
