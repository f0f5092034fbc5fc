#include "app/shell_jobs.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/durnax.h"
#include "app/settings_file.h"
#include "config/config_file_codec.h"
#include "config/config_files.h"
#include "editors/parameter_backup.h"
#include "editors/parameter_compare.h"
#include "editors/parameter_compare_screen.h"
#include "editors/parameter_file.h"
#include "link/config_upload.h"
#include "link/converter_queries.h"
#include "link/line_connection.h"
#include "link/parameter_exchange.h"
#include "link/receive_interrupt.h"
#include "link/transactions.h"
#include "link/uart_driver.h"
#include "platform/bytes/cp437.h"
#include "platform/pc/file_output.h"
#include "platform/pc/serial_backend.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "trace/pc_timer.h"
#include "trace/trace_csv.h"
#include "trace/trace_files.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

using Kind = ShellJob::Kind;

// Time for a converter that streams to be heard before the first question.
constexpr std::int64_t kListenFirstMs = 300;
constexpr std::size_t kJobNameColumn = 16;
constexpr std::size_t kJobValueColumn = 16;

// Nobody types during a job: a screen that keeps waiting for a key stops it, and its text
// says why. A look for waiting keys in passing (keys typed ahead are dropped) goes on.
class NoTypist : public InputScript {
 public:
  void onInputWait(Machine& m) override {
    const Micros now = m.clock.now();
    if (lastLook_ < 0 || now - lastLook_ > kLooksApart) waitingSince_ = now;
    lastLook_ = now;
    if (now - waitingSince_ < kPatience) return;
    for (int row = 1; row <= TextVideo::kRows; ++row) {
      std::string line;
      for (int column = 1; column <= TextVideo::kColumns; ++column) {
        const std::uint8_t ch = m.video.character(column, row);
        // Frames and shadows are left out: the words say it.
        line.push_back(ch >= ' ' && ch < 0x7F ? static_cast<char>(ch) : ' ');
      }
      line = Trim(line);
      if (!line.empty()) screenText += (screenText.empty() ? "" : " / ") + line;
    }
    stopped = true;
    m.halt(shell_exit::kNoAnswer);
  }
  bool stopped = false;
  std::string screenText;

 private:
  // Looks further apart than this belong to different waits.
  static constexpr Micros kLooksApart = Millis(200);
  static constexpr Micros kPatience = Millis(2000);
  Micros lastLook_ = -1;
  Micros waitingSince_ = 0;
};

// A job's report and reasons: code page 437 texts of the program, for a UTF-8 shell.
void SayLine(std::ostream& os, const std::string& text) {
  os << Cp437ToUtf8(text) << "\n";
}

std::string PaddedText(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The file of a job is a host path; its directory is searched as the program searches the
// project directory (any case), and a new file is named in upper case like every other.
struct JobHostFile {
  explicit JobHostFile(const std::string& path)
      : files(std::filesystem::path(path).parent_path().empty()
                  ? std::filesystem::path(".")
                  : std::filesystem::path(path).parent_path(),
              {}),
        name(std::filesystem::path(path).filename().string()) {}
  DosFiles files;
  std::string name;
};

class ShellJobRun {
 public:
  ShellJobRun(Durnax& d, const ShellJob& job, std::ostream& out, std::ostream& err)
      : d_(d), job_(job), out_(out), err_(err) {}
  // Hands the port and the timer back; may yield, so not from a destructor.
  void close() {
    if (!opened_) return;
    opened_ = false;
    TimerRemove(d_);
    UartClose(d_);
  }

  int run() {
    InitConfiguration(d_.config);
    ResetReceiveState(d_.link);
    std::string problem;
    ReadSettingsQuietly(d_, problem);
    if (!problem.empty()) return fail(shell_exit::kFileError, problem);
    d_.config.projectName = d_.arguments.empty() ? "DEFAULT" : ProjectNameArgument(d_.arguments[0]);
    if (!job_.project.empty()) d_.config.projectName = ProjectNameArgument(job_.project);
    switch (job_.kind) {
      case Kind::kReadConfig:
        return readConfig();
      case Kind::kReadParams:
        return readParams();
      case Kind::kCompare:
      case Kind::kWriteParams:
        return compareOrWrite();
      case Kind::kExportCsv:
        return exportCsv();
      case Kind::kNone:
        break;
    }
    return shell_exit::kUsage;
  }

 private:
  int fail(int code, const std::string& why) {
    SayLine(err_, "durnax: " + why);
    return code;
  }

  // The line and a converter that answers on it.
  bool openLink() {
    ConnectLine(d_);
    std::string problem = d_.link.lineError;
    if (SerialBackend* line = d_.link.uart->backend(); line && problem.empty()) {
      // Said here, plainly, rather than in a box that waits for a key.
      problem = line->lastError();
      const std::string notice = line->takeNotice();
      if (problem.empty()) problem = notice;
    }
    if (!problem.empty()) {
      fail(0, "no converter link: " + problem);
      return false;
    }
    UartOpen(d_, d_.link.comPortName, d_.link.baudRate);
    TimerInstall(d_, kFastTickDivisor);
    opened_ = true;
    d_.screen.delay(kListenFirstMs);
    if (d_.config.linkSilent && d_.config.transmissionState != 0) {
      // A converter that sends nothing may be asleep: woken as the program wakes it.
      SetCommand(d_, command::kWake);
      SendOnly(d_);
      d_.screen.delay(kListenFirstMs);
    }
    if (TestCommunication(d_)) {
      fail(0, "the converter on " + LineName(d_.link) + " does not answer");
      return false;
    }
    return true;
  }

  // The converter's version, formats, parameter definitions and values.
  bool readParameterTables() {
    ReadVersion(d_);
    using Step = void (*)(LinkContext&);
    for (Step step : {ReadFormatDefinitions, ReadParameterDefinitions, ReadAllParameters}) {
      if (d_.link.transactionFailed) break;
      step(d_);
    }
    if (!d_.link.transactionFailed && !d_.config.configName.empty()) return true;
    fail(0, "the converter stopped answering while its parameters were read");
    return false;
  }

  int readConfig() {
    // The display settings of the project's variables survive the upload by name.
    const std::string variableFile = d_.config.projectName + ".CFV";
    if (d_.machine.files.exists(variableFile)) {
      std::string bytes, error;
      if (!d_.machine.files.readAll(variableFile, kVariableFileBytes, bytes, &error))
        return fail(shell_exit::kFileError, error);
      ReadVariableFile(d_.config, bytes);
    }
    if (!openLink()) return shell_exit::kNoAnswer;
    ReadConfiguration(d_);
    if (d_.config.configIncomplete || d_.config.configName.empty())
      return fail(shell_exit::kNoAnswer,
                  "the converter stopped answering during the upload; nothing saved");
    std::string failedName, error;
    if (!WriteConfigurationFiles(d_, failedName, error))
      return fail(shell_exit::kFileError, "cannot write " + failedName + ": " + error);
    SayLine(out_, "Configuration " + d_.config.configName + " saved as project " +
                      d_.config.projectName + " (" + std::to_string(named(true)) + " parameters, " +
                      std::to_string(named(false)) + " variables)");
    return shell_exit::kDone;
  }

  int named(bool parameters) const {
    int count = 0;
    if (parameters) {
      for (const ParameterDef& p : d_.config.parameterDefs) count += !p.name.empty();
    } else {
      for (const VariableDef& v : d_.config.variableDefs) count += !v.name.empty();
    }
    return count;
  }

  int readParams() {
    if (!openLink() || !readParameterTables()) return shell_exit::kNoAnswer;
    JobHostFile file(job_.file);
    std::string error;
    if (!file.files.writeReplace(file.name, ParameterFileText(d_.config), &error))
      return fail(shell_exit::kFileError, error);
    SayLine(out_, std::to_string(named(true)) + " parameters of " + d_.config.configName +
                      " saved in " + job_.file);
    return shell_exit::kDone;
  }

  int compareOrWrite() {
    JobHostFile file(job_.file);
    std::string bytes, error;
    if (!file.files.readAll(file.name, kLargestParameterFile + 1, bytes, &error))
      return fail(shell_exit::kFileError, error);
    if (bytes.size() > kLargestParameterFile)
      return fail(shell_exit::kFileError, job_.file + ": larger than any parameter file");
    const std::vector<std::string> lines = SplitTextLines(bytes);
    if (!openLink() || !readParameterTables()) return shell_exit::kNoAnswer;
    const Configuration& c = d_.config;
    const std::string fileVersion = lines.empty() ? std::string() : lines.front();
    if (fileVersion != c.configName)
      return fail(shell_exit::kWrongVersion, job_.file + " belongs to software \"" + fileVersion +
                                                 "\", the converter runs \"" + c.configName +
                                                 "\"; nothing compared or written");
    Configuration scratch = c;
    for (const std::string& note : TakeParameterFileLines(scratch, lines))
      if (!note.empty()) SayLine(err_, "durnax: " + job_.file + ": " + note);
    const std::vector<ParameterDifference> diffs =
        CompareParameters(c, TableSide(c), FileSide(c, lines));
    listDifferences(diffs);
    if (job_.kind == Kind::kCompare || diffs.empty()) return diffs.empty() ? 0 : 1;
    if (!job_.yes) {
      SayLine(out_, "Nothing written; --yes writes what can be written");
      return shell_exit::kDiffer;
    }
    if (!backUp()) return shell_exit::kBackupFailed;
    return write(diffs);
  }

  // The trace file's records with the names, units and formats of the project's files; no
  // converter is asked. An unreadable trace file is a usage error, as a bad option is.
  int exportCsv() {
    JobHostFile file(job_.file);
    std::string bytes, error;
    if (!file.files.readAll(file.name, kLargestTraceFileBytes + 1, bytes, &error))
      return fail(shell_exit::kUsage, "cannot read the trace file: " + error);
    if (const std::string problem = TraceFileProblem(bytes.size()); !problem.empty())
      return fail(shell_exit::kUsage, "cannot read " + job_.file + ": " + problem);
    std::vector<TraceRecord> records;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += TraceRecord::kBytes)
      records.push_back(DecodeTraceRecord(p + at));
    if (!readProjectTables()) return shell_exit::kFileError;
    const TraceCsv csv = TraceCsvText(d_.config, records);
    if (job_.output.empty()) {
      out_ << csv.text;
      return shell_exit::kDone;
    }
    if (!WriteWholeFile(job_.output, csv.text, error))
      return fail(shell_exit::kFileError, "cannot write " + job_.output + ": " + error);
    SayLine(out_, "Wrote " + job_.output + ": " + TraceCsvSummary(csv) + " from " + job_.file);
    return shell_exit::kDone;
  }

  // The variable and format files of the project: names, units and conversions. A missing
  // file leaves its table at its default (variables are then named by number).
  bool readProjectTables() {
    const std::string& project = d_.config.projectName;
    using Reader = void (*)(Configuration&, std::string_view);
    const std::pair<std::string, Reader> files[] = {{project + ".CFF", ReadFormatFile},
                                                    {project + ".CFV", ReadVariableFile}};
    for (const auto& [name, read] : files) {
      if (!d_.machine.files.exists(name)) {
        SayLine(err_, "durnax: no " + name + " in the project directory");
        continue;
      }
      std::string bytes, error;
      if (!d_.machine.files.readAll(name, kVariableFileBytes + kFormatFileBytes, bytes, &error)) {
        fail(0, error);
        return false;
      }
      read(d_.config, bytes);
    }
    return true;
  }

  void listDifferences(const std::vector<ParameterDifference>& diffs) {
    const Configuration& c = d_.config;
    SayLine(out_, "Converter " + c.configName + " compared with " + job_.file + ":");
    if (diffs.empty()) {
      SayLine(out_, "No differences");
      return;
    }
    SayLine(out_, " ID  " + PaddedText("Name", kJobNameColumn) + "  " +
                      PaddedText("Converter", kJobValueColumn) + "  File");
    for (const ParameterDifference& diff : diffs) {
      const std::string to =
          diff.outOfRange ? diff.outOfRangeText : ComparedValueText(c, diff.number, diff.to);
      std::string line = IntText(diff.number, 3) + "  " +
                         PaddedText(c.parameterDefs[diff.number].name, kJobNameColumn) + "  " +
                         PaddedText(ComparedValueText(c, diff.number, diff.from), kJobValueColumn) +
                         "  " + PaddedText(to, kJobValueColumn);
      if (const std::string marks = DifferenceMarks(diff); !marks.empty()) line += "  " + marks;
      line.erase(line.find_last_not_of(' ') + 1);
      SayLine(out_, line);
    }
    SayLine(out_, std::to_string(diffs.size()) +
                      (diffs.size() == 1 ? " parameter differs" : " parameters differ"));
  }

  bool backUp() {
    d_.link.parametersWritten = true;  // the backup is made here, where its failure is told
    if (d_.backupsKept <= 0) {
      SayLine(out_, "No backup (BACKUPS 0)");
      return true;
    }
    std::string name, error;
    if (!BackUpParameters(d_, name, error)) {
      fail(0, "no backup: " + error + "; nothing written");
      return false;
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    SayLine(out_, "Backup " + name);
    return true;
  }

  int write(const std::vector<ParameterDifference>& diffs) {
    const CompareWriteResult result = WriteDifferences(d_, diffs);
    for (const std::string& line : result.report) SayLine(out_, line);
    const int notWritten = static_cast<int>(diffs.size()) - result.written;
    SayLine(out_, std::to_string(result.written) + " written, " + std::to_string(notWritten) +
                      " not written");
    if (result.silent)
      return fail(shell_exit::kNoAnswer, "the converter stopped answering during the write");
    return notWritten == 0 ? shell_exit::kDone : shell_exit::kDiffer;
  }

  Durnax& d_;
  const ShellJob& job_;
  std::ostream& out_;
  std::ostream& err_;
  bool opened_ = false;
};

}  // namespace

int RunShellJob(Durnax& d, const ShellJob& job, std::ostream& out, std::ostream& err) {
  NoTypist typist;
  d.machine.setScript(&typist);
  int code = shell_exit::kDone;
  ShellJobRun running(d, job, out, err);
  try {
    code = running.run();
  } catch (const ProgramHalt& halt) {
    code = halt.code;
    if (typist.stopped)
      SayLine(err, "durnax: stopped at a message that waits for a key: " + typist.screenText);
  }
  try {
    running.close();
  } catch (const ProgramHalt&) {
    // A second signal while the line is handed back: the job has ended anyway.
  }
  d.machine.setScript(nullptr);
  return code;
}

}  // namespace durnax
