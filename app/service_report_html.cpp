/*
 * Builds the service report as one self-contained HTML page. It holds an inline style sheet and a
 * head table. Sections follow for versions, errors, statistic, changed parameters and the
 * instrument picture, embedded as a base64 PNG data URL. Page accumulates the markup in one
 * string. Its element, row and note escape their text through HtmlEscape, while raw appends
 * unchanged. Here raw gets only fixed markup, the style sheet and the base64 text.
 */
#include "app/service_report_html.h"

#include "platform/frontend/terminal/kitty_graphics.h"

namespace durnax {
namespace {

// Print rules keep sections whole on A4 pages and let the picture fill the width; pixelated
// rendering keeps the display's pixels sharp when scaled.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;font-size:11pt;color:#000;background:#fff;max-width:18cm;"
    "margin:1cm auto;padding:0 0.5cm}"
    "h1{font-size:16pt;margin:0 0 0.2cm}h2{font-size:13pt;margin:0.6cm 0 0.2cm;"
    "border-bottom:1px solid #888}"
    "table{border-collapse:collapse;width:100%}th,td{text-align:left;padding:2px 6px;"
    "border-bottom:1px solid #ccc;vertical-align:top}td.n{text-align:right}"
    "pre{white-space:pre-wrap;font-size:10pt;margin:0}"
    "img{width:100%;max-width:16cm;image-rendering:pixelated;border:1px solid #888}"
    "p.note{color:#444;font-size:10pt}"
    "section{break-inside:avoid}"
    "@page{size:A4;margin:1.5cm}"
    "@media print{body{margin:0;padding:0;max-width:none}h2{break-after:avoid}"
    "img{max-width:100%}}";

class Page {
 public:
  void raw(std::string_view text) { out_ += text; }
  void text(std::string_view t) { out_ += HtmlEscape(t); }
  // attributes go unescaped right after the tag name and must start with a space, as in "
  // class=\"n\""; only t is escaped.
  void element(std::string_view tag, std::string_view t, std::string_view attributes = "") {
    out_ += "<" + std::string(tag) + std::string(attributes) + ">";
    text(t);
    out_ += "</" + std::string(tag) + ">";
  }
  // The section opened here stays open until endSection, so every heading needs a matching
  // endSection call.
  void heading(std::string_view id, std::string_view title) {
    out_ += "<section id=\"" + std::string(id) + "\">";
    element("h2", title);
  }
  void endSection() { out_ += "</section>\n"; }
  // Each cell becomes its own element, escaped; passing "th" makes a header row.
  void row(std::initializer_list<std::string_view> cells, std::string_view cell = "td") {
    out_ += "<tr>";
    for (std::string_view c : cells) element(cell, c);
    out_ += "</tr>\n";
  }
  void note(std::string_view t) { element("p", t, " class=\"note\""); }
  // Moves the buffer out, leaving it in a valid but unspecified state; it belongs at the end of
  // the page.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

// Escapes the five characters special in text and quoted attributes, e.g. a<b & "c" becomes a&lt;b
// &amp; &quot;c&quot;. All other bytes, UTF-8 sequences included, pass unchanged.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string ServiceReportHtml(const ServiceReport& r) {
  Page p;
  p.raw("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">");
  p.element("title", "Service report " + r.project + " " + r.date);
  p.raw("<style>");
  p.raw(kStyle);
  p.raw("</style></head>\n<body>\n");
  p.element("h1", "Service report");
  p.raw("<table id=\"head\">");
  p.row({"Project", r.project});
  p.row({"Date", r.date});
  p.raw("</table>\n");
  // Tells the reader that the values below were not read afresh.
  if (!r.converterAnswered)
    p.note("The converter did not answer: the values below are those the program held.");

  p.heading("versions", "Software versions");
  p.raw("<table>");
  for (const auto& [label, text] : r.versions) p.row({label, text});
  p.raw("</table>");
  // The information subsection appears only when the converter's text had content.
  if (!r.infoText.empty()) {
    p.element("h3", "Information text");
    p.element("pre", r.infoText);
  }
  p.endSection();

  p.heading("errors", "Errors");
  p.element("h3", "Error counters");
  if (r.errorCounters.empty()) {
    p.note("No error counted.");
  } else {
    // The header row is fixed markup written raw; the count cells get class n so the style sheet
    // aligns them right.
    p.raw("<table><tr><th>Error</th><th>Count</th></tr>\n");
    for (const auto& [name, count] : r.errorCounters) {
      p.raw("<tr>");
      p.element("td", name);
      p.element("td", std::to_string(count), " class=\"n\"");
      p.raw("</tr>\n");
    }
    p.raw("</table>");
  }
  p.element("h3", "Last 15 errors (oldest first)");
  if (r.lastErrors.empty()) {
    p.note("No error recorded.");
  } else {
    // An ordered list numbers the errors in the order of the sequence.
    p.raw("<ol>");
    for (const std::string& name : r.lastErrors) p.element("li", name);
    p.raw("</ol>");
  }
  p.endSection();

  p.heading("statistic", "Statistic");
  p.raw("<table>");
  for (const auto& [label, value] : r.statistic) p.row({label, value});
  p.raw("</table>");
  p.endSection();

  p.heading("parameters", "Parameters that differ from the configuration");
  // defaultsSource is set even when the file could not be read, so this note always names a file.
  p.note("Default: the value in the project's configuration file " + r.defaultsSource + ".");
  if (r.changedParameters.empty()) {
    p.note("Every parameter has its default value.");
  } else {
    p.raw(
        "<table><tr><th>No.</th><th>Parameter</th><th>Value</th><th>Default</th>"
        "<th>Unit</th></tr>\n");
    for (const ServiceReport::Parameter& q : r.changedParameters)
      p.row({std::to_string(q.number), q.name, q.value, q.defaultValue, q.unit});
    p.raw("</table>");
  }
  p.endSection();

  p.heading("display", "Instrument display");
  // An empty PNG means encoding gave nothing, and a note takes the picture's place.
  if (r.displayPng.empty()) {
    p.note("No picture: the display could not be drawn.");
  } else {
    p.raw(
        "<img alt=\"The instrument display at the time of the report\" src=\"data:image/png;"
        "base64,");
    // The standard base64 alphabet holds no quote or angle bracket, so the text can stand
    // unescaped inside the quoted src attribute.
    p.raw(Base64(r.displayPng));
    p.raw("\">");
  }
  p.endSection();
  p.raw("</body></html>\n");
  return p.take();
}

}  // namespace durnax
