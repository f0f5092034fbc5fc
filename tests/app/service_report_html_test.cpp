/*
 * Checks that ServiceReportHtml turns a ServiceReport into one self-contained HTML page. Every
 * text field must come out HTML-escaped, with no script and no link. The display picture is
 * embedded as base64, and print styling for A4 is included. The second test empties the optional
 * parts and expects a fixed note for each one and no img element.
 */
#include "app/service_report_html.h"

#include <gtest/gtest.h>

#include <string>

namespace durnax {
namespace {

ServiceReport Sample() {
  ServiceReport r;
  r.project = "TRUCK";
  r.date = "14.12.2026 19:57";
  r.converterAnswered = true;
  // The version text holds <, >, & and a double quote, so this one string checks all four escapes.
  r.versions = {{"VCSW", "VCSW <3.17> & \"K390\""}};
  // The apostrophe has to come out as &#39;, the exact form searched for below.
  r.infoText = "line one\nO'Brien <b>";
  // An error name that is a script tag checks that counter names are escaped too, not only free
  // text.
  r.errorCounters = {{"Pedal fault", 4}, {"<script>alert(1)</script>", 2}};
  r.lastErrors = {"Undervoltage", "Pedal fault"};
  r.statistic = {{"t ( 0<I<100 A)", "85:44: 2 (25.0%)"}};
  r.defaultsSource = "TRUCK.CFP";
  r.changedParameters = {{3, "SPD_LIMIT_SLOW", "8.0", "6.0", "km/h"}};
  // Four bytes become eight base64 characters: the one byte left over after the first three is
  // padded with two '=' signs, as in the data URI checked below.
  r.displayPng = {0x89, 'P', 'N', 'G'};
  return r;
}

TEST(ServiceReportHtml, EveryTextEscapedNoScriptNoLinkAndThePictureInline) {
  const std::string html = ServiceReportHtml(Sample());
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // With no "http" anywhere, the page refers to nothing outside itself.
  EXPECT_EQ(html.find("http"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("VCSW &lt;3.17&gt; &amp; &quot;K390&quot;"), std::string::npos);
  EXPECT_NE(html.find("O&#39;Brien &lt;b&gt;"), std::string::npos);
  EXPECT_NE(html.find("t ( 0&lt;I&lt;100 A)"), std::string::npos);
  EXPECT_NE(html.find("<td>SPD_LIMIT_SLOW</td><td>8.0</td><td>6.0</td><td>km/h</td>"),
            std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw==\""), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_NE(html.find("size:A4"), std::string::npos);
  // Each part of the report has its own section element with a fixed id.
  for (const char* section : {"versions", "errors", "statistic", "parameters", "display"})
    EXPECT_NE(html.find(std::string("<section id=\"") + section + "\">"), std::string::npos)
        << section;
}

TEST(ServiceReportHtml, EmptyPartsSayWhatIsMissing) {
  ServiceReport r = Sample();
  r.converterAnswered = false;
  r.errorCounters.clear();
  r.lastErrors.clear();
  r.changedParameters.clear();
  r.displayPng.clear();
  const std::string html = ServiceReportHtml(r);
  for (const char* note :
       {"The converter did not answer", "No error counted.", "No error recorded.",
        "Every parameter has its default value.", "No picture"})
    EXPECT_NE(html.find(note), std::string::npos) << note;
  // An empty displayPng writes no img element at all, only the note.
  EXPECT_EQ(html.find("<img"), std::string::npos);
}

}  // namespace
}  // namespace durnax
