#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace durnax {

// What a service report shows, as texts in UTF-8: gathered from the converter and the
// project, then laid out as one HTML page.
struct ServiceReport {
  std::string date;     // "14.12.2026 19:57"
  std::string project;  // the project name
  bool converterAnswered = false;
  std::vector<std::pair<std::string, std::string>> versions;   // label, text
  std::string infoText;                                        // lines separated by '\n'
  std::vector<std::pair<std::string, int>> errorCounters;      // name, count; counts above 0
  std::vector<std::string> lastErrors;                         // oldest first
  std::vector<std::pair<std::string, std::string>> statistic;  // label, value
  struct Parameter {
    int number = 0;
    std::string name, value, defaultValue, unit;
  };
  std::string defaultsSource;  // where the defaults come from, e.g. "TRUCK.CFP"
  std::vector<Parameter> changedParameters;
  std::vector<std::uint8_t> displayPng;  // the instrument display; empty: no picture
};

// The page: self-contained (the picture a PNG data: URL, the style inline), no scripts, no
// link outside it; one column that prints on A4. Every text is escaped.
std::string ServiceReportHtml(const ServiceReport& report);

// Text for HTML element content and attribute values: & < > " ' as character references.
std::string HtmlEscape(std::string_view text);

}  // namespace durnax
