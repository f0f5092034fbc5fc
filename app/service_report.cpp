/*
 * Gathers a service report from the converter and the program's state and writes it as one HTML
 * file. GatherServiceReport tests the link and re-reads versions, information text, errors,
 * statistic and parameters only when the converter answers. It then converts the CP437 texts to
 * UTF-8, compares the parameters with the project's .CFP file and draws the instrument display
 * into a PNG. WriteServiceReport asks for the file name, shows a wait box while gathering and
 * hands the HTML to the file writer.
 */
#include "app/service_report.h"

#include <algorithm>
#include <cstdio>

#include "app/converter_statistic.h"
#include "app/durnax.h"
#include "app/error_buffers.h"
#include "config/config_file_codec.h"
#include "config/file_selection.h"
#include "config/physical_values.h"
#include "editors/parameter_file.h"
#include "editors/parameter_line.h"
#include "graphics/graphics_screen.h"
#include "link/converter_queries.h"
#include "link/parameter_exchange.h"
#include "platform/bytes/cp437.h"
#include "platform/frontend/screen_image.h"
#include "ui/conversions.h"
#include "ui/file_checks.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "views/display_instruments.h"

namespace durnax {
namespace {

constexpr const char* kPleaseWait = "Please wait...";

std::string Utf8(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

std::string DateText(const DosDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                t.minute);
  return text;
}

// The converter's text as lines: CR LF, CR and LF end lines, other control bytes go.
std::string InfoLines(std::string_view cp437) {
  // line collects the current line; each CR or LF flushes it with a newline, so "A\n\nB" keeps its
  // empty line while "A\r\nB" becomes "A\nB".
  std::string lines, line;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(cp437[i]);
    if (ch == '\r' || ch == '\n') {
      lines += Utf8(line) + "\n";
      line.clear();
      // A CR directly followed by LF counts as one line end.
      if (ch == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') ++i;
    } else if (ch >= ' ') {
      line += static_cast<char>(ch);
    }
  }
  // The last line gets no newline, so text ending in a line end yields a trailing empty line only
  // through that newline.
  return lines + Utf8(line);
}

// The instrument display drawn with the values the program holds, as a PNG; the text
// screen comes back as it was.
std::vector<std::uint8_t> InstrumentPicture(Durnax& d) {
  // The text video memory is copied before drawing and put back after GraphicsStop, which is how
  // the text screen returns as it was.
  const auto text = d.machine.video.memory;
  DrawInstrumentScreen(d);
  // Forces every instrument to be drawn, not only those whose value changed.
  d.display.redrawAll = true;
  RefreshInstruments(d);
  RgbImage image(GraphicsLibrary::maxX() + 1, GraphicsLibrary::maxY() + 1);
  RenderGraphics(d.machine.vga, image);
  GraphicsStop(d);
  d.machine.video.memory = text;
  return EncodePng(image);
}

// The parameters whose values differ from those in the project's configuration file.
void ChangedParameters(Durnax& d, ServiceReport& r) {
  const Configuration& c = d.config;
  const std::string file = c.projectName + ".CFP";
  r.defaultsSource = file;
  // When the file is missing or unreadable the list stays empty, but defaultsSource still names
  // the file for the report's note.
  if (!d.machine.files.exists(file)) return;
  std::string bytes, error;
  if (!d.machine.files.readAll(file, kParameterFileBytes, bytes, &error)) return;
  // The comparison values come from a copy of the current configuration with the file's parameters
  // read into it.
  Configuration saved = c;
  ReadParameterFile(saved, bytes);
  // Parameter 0 is never compared.
  for (int n = 1; n < Configuration::kParameters; ++n) {
    const ParameterDef& now = c.parameterDefs[n];
    const ParameterDef& then = saved.parameterDefs[n];
    // The report shows what the parameter editor would list at the user's level.
    if (!ParameterListed(c, n) || now.name != then.name || now.value == then.value) continue;
    r.changedParameters.push_back({n, Utf8(now.name), Trim(ParameterFileValueText(c, n, now.value)),
                                   Trim(ParameterFileValueText(c, n, then.value)),
                                   Utf8(ParameterFormat(c, n).unit)});
  }
}

}  // namespace

ServiceReport GatherServiceReport(Durnax& d) {
  ServiceReport r;
  Configuration& c = d.config;
  r.project = Utf8(c.projectName);
  r.date = DateText(d.machine.dateTime());
  // A false result from TestCommunication counts as an answer; otherwise the report shows the
  // values already held.
  r.converterAnswered = !TestCommunication(d);
  std::string info;
  if (r.converterAnswered) {
    ReadVersion(d);
    ReadCswVersion(d);
    info = ReadInfoText(d);
    ReadErrorCounters(d);
    ReadErrorSequence(d);
    ReadStatistic(d);
    ReadAllParameters(d);
  }
  r.versions = {{"VCSW", Utf8(c.configName)},
                {"CSW", Utf8(c.cswVersionText)},
                {"DURNAX", Utf8(c.toolVersionText)},
                {"Service tool", std::string(kProgramTitle)}};
  r.infoText = InfoLines(info);
  // Error 0 is named Checksum. The const ErrorSequenceLine names the others, so gathering the
  // report leaves errorTexts unchanged, unlike ErrorCounterLine.
  for (int e = 0; e < 256; ++e)
    if (c.errorCounters[e] != 0)
      r.errorCounters.emplace_back(e == 0 ? "Checksum" : Utf8(ErrorSequenceLine(c, e)),
                                   c.errorCounters[e]);
  for (std::uint8_t e : c.errorSequence)
    if (e != 0) r.lastErrors.push_back(Utf8(ErrorSequenceLine(c, e)));
  r.statistic = StatisticLines(c.statisticCounters);
  ChangedParameters(d, r);
  r.displayPng = InstrumentPicture(d);
  return r;
}

void WriteServiceReport(Durnax& d) {
  std::string name = d.config.projectName;
  do {
    // Repeats until a name may be written; cancelling the file selection ends without writing.
    if (!SelectFile(d, name, "HTM", 0)) return;
  } while (!ConfirmOverwrite(d, name));
  OpenMessageBox(d, 40, 15, kPleaseWait, "Info", "");
  const ServiceReport report = GatherServiceReport(d);
  CloseWindow(d);
  // A failed write is left to WriteFileOrWarn to report, and no success message follows.
  if (!WriteFileOrWarn(d, name, ServiceReportHtml(report))) return;
  ShowInfo(d, "Wrote " + name + ": the service report of " + d.config.projectName);
}

}  // namespace durnax
