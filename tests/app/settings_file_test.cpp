/*
 * Drives ReadSettings through a DURNAX.INI written into the fixture's project directory and checks
 * what it leaves in the Durnax state. The tables pin down the parsing rules. Keys may be in any
 * case, with a blank, '=' or ':' before the value, and the last value on a line wins. Each key has
 * its own range, defaults are set before the file is read, and only the first 255 characters of a
 * line count. Damaged lines are skipped without losing the valid ones. Further tests cover the
 * effects of a file: the customer-level notice, the start-text help page, and a warning for a path
 * that is no regular file.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/durnax.h"
#include "app/program.h"
#include "platform/pc/program_halt.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;

// dir, machine and d are declared after fixture, so they are initialised from it and point into
// the fixture that each test gets fresh.
class SettingsFileTest : public ::testing::Test {
 protected:
  void writeFile(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  // Each call replaces the whole file, so every table case reads only its own text.
  void read(const std::string& settings) {
    writeFile("DURNAX.INI", settings);
    ReadSettings(*d);
  }

  // A started-up program in its own project directory.
  testing::UiFixture fixture;
  fs::path dir = fixture.directory();
  Machine* machine = &fixture.machine();
  Durnax* d = &fixture.d();
};

// What a settings file leaves behind.
struct Outcome {
  // These are the values left when a file changes nothing, so a case with Outcome{} expects
  // exactly these.
  std::string port = "COM1";
  std::uint32_t baud = 9600;
  std::uint8_t level = 2;
  std::uint8_t transmission = 2;
  std::uint32_t traceKb = 1024;
  std::string docuFile = "DOCU7QX4.TXT";
};

TEST_F(SettingsFileTest, KeysAndValues) {
  // Starts from the defaults and applies only the changes a case names.
  auto with = [](auto change) {
    Outcome o;
    change(o);
    return o;
  };
  // Worked values from the table: BAUDRATE 70000 keeps its low 16 bits, 70000 - 65536 = 4464, and
  // 115201 gives 49665. 115200 and 57600 stay whole. 299, 19200X and a number past 32 bits leave
  // 9600. USER takes its last word, with a comma also separating words. TRACEBUFFERSIZE accepts 1
  // to 9999 only.
  struct Case {
    const char* file;
    Outcome expected;
  } const cases[] = {
      {"COM=COM2\r\nBAUDRATE 19200\r\nUSER: SUPERUSER\r\nAUTOTRIGGER OFF\r\n", with([](Outcome& o) {
         o.port = "COM2";
         o.baud = 19200;
         o.level = 0;
         o.transmission = 0;
       })},
      {"baudrate 0\n", Outcome{}},  // key in lower case; below 300 gives 9600
      {"BAUDRATE 299\n", Outcome{}},
      {"BAUDRATE 300\n", with([](Outcome& o) { o.baud = 300; })},
      {"BAUDRATE 70000\n", with([](Outcome& o) { o.baud = 70000 - 65536; })},  // low 16 bits
      // The standard rates are taken as they are, also those beyond 16 bits.
      {"BAUDRATE 115200\n", with([](Outcome& o) { o.baud = 115200; })},
      {"BAUDRATE 57600\n", with([](Outcome& o) { o.baud = 57600; })},
      {"BAUDRATE 115201\n", with([](Outcome& o) { o.baud = 115201 - 65536; })},
      {"BAUDRATE 4800 FAST 2400\n", with([](Outcome& o) { o.baud = 2400; })},  // the last wins
      {"BAUDRATE 19200X\n", Outcome{}},
      {"BAUDRATE 99999999999\n", Outcome{}},  // not a 32-bit number
      {"USER SUPERUSER AT_VCSW\n", with([](Outcome& o) { o.level = 1; })},
      {"USER AT_VCSW,superuser\n", with([](Outcome& o) { o.level = 0; })},
      {"USER ADMIN\n", Outcome{}},
      {"COM1\n", Outcome{}},  // no key
      {"COM COM1\n", Outcome{}},
      {"COM COM3 COM2\n", with([](Outcome& o) { o.port = "COM2"; })},
      {"AUTOTRIGGER ON\n", Outcome{}},
      {"TRACEBUFFERSIZE 0\n", Outcome{}},
      {"TRACEBUFFERSIZE 10000\n", Outcome{}},
      {"TRACEBUFFERSIZE 1\n", with([](Outcome& o) { o.traceKb = 1; })},
      {"TRACEBUFFERSIZE=9999\n", with([](Outcome& o) { o.traceKb = 9999; })},
      {"TRACEBUFFERSIZE 2k\n", Outcome{}},
      {"DOCUFILE status.txt\n", with([](Outcome& o) { o.docuFile = "STATUS.TXT"; })},
      {"DOCUFILE VERYLONGNAME.TXT\n", Outcome{}},
      {"DOCUFILE A\\B\\C\\D\\E\\F\\GHIJ.TXT\n", Outcome{}},  // beyond the 24 characters
      {"; a comment\nCOLOUR BLUE\n\n   \n", Outcome{}},
  };
  for (const auto& c : cases) {
    // Transmission and trace size are put back by hand each round, so a case that changed them
    // cannot carry into the next one.
    d->config.transmissionState = 2;
    d->traceStore.sizeKb = 1024;
    d->link.comPortName = "COM2";  // ReadSettings sets the defaults first
    read(c.file);
    const Outcome& e = c.expected;
    EXPECT_EQ(d->link.comPortName, e.port) << c.file;
    EXPECT_EQ(d->link.baudRate, e.baud) << c.file;
    EXPECT_EQ(d->config.userLevel, e.level) << c.file;
    EXPECT_EQ(d->config.transmissionState, e.transmission) << c.file;
    EXPECT_EQ(d->traceStore.sizeKb, e.traceKb) << c.file;
    EXPECT_EQ(d->config.statusDocuFileName, e.docuFile) << c.file;
  }
  // Checking the DOCUFILE name must not create the file it names.
  EXPECT_FALSE(fs::exists(dir / "STATUS.TXT"));  // the name check leaves no file behind
}

TEST_F(SettingsFileTest, MissingFileLeavesTheDefaults) {
  // Moving level and baud away from their defaults first shows that ReadSettings resets them even
  // when there is no file to read.
  d->config.userLevel = 0;
  d->link.baudRate = 1200;
  ReadSettings(*d);
  EXPECT_EQ(d->link.comPortName, "COM1");
  EXPECT_EQ(d->link.baudRate, 9600);
  EXPECT_EQ(d->config.userLevel, 2);
  EXPECT_EQ(d->config.statusDocuFileName, "DOCU7QX4.TXT");
  // Without DEVICE keys the two ports map to these device paths, and PortDevice picks by
  // comPortName.
  EXPECT_EQ(d->link.com1Device, "/dev/ttyS0");
  EXPECT_EQ(d->link.com2Device, "/dev/ttyS1");
  EXPECT_EQ(PortDevice(d->link), "/dev/ttyS0");
}

TEST_F(SettingsFileTest, DevicePathsKeepTheirCase) {
  // Device values keep their case apart from a TCP: prefix, which becomes tcp:. The value ends at
  // the first blank, so "trailing" is dropped.
  struct Case {
    const char* file;
    const char* com1;
    const char* com2;
  } const cases[] = {
      {"COM1DEVICE /dev/ttyUSB0\n", "/dev/ttyUSB0", "/dev/ttyS1"},
      {"com2device = /dev/serial/by-id/Usb-Adapter_A1 trailing\n", "/dev/ttyS0",
       "/dev/serial/by-id/Usb-Adapter_A1"},
      {"COM1DEVICE: TCP:Bench-PC:5000\n", "tcp:Bench-PC:5000", "/dev/ttyS1"},
      {"\tCOM2DEVICE=tcp:127.0.0.1:4001\r\n", "/dev/ttyS0", "tcp:127.0.0.1:4001"},
      {"COM1DEVICE\n", "/dev/ttyS0", "/dev/ttyS1"},  // no value: unchanged
  };
  for (const auto& c : cases) {
    d->link.com1Device = "/dev/ttyS0";
    d->link.com2Device = "/dev/ttyS1";
    read(c.file);
    EXPECT_EQ(d->link.com1Device, c.com1) << c.file;
    EXPECT_EQ(d->link.com2Device, c.com2) << c.file;
  }
  // PortDevice follows the chosen port, COM2 here, to the device given for it.
  read("COM COM2\nCOM2DEVICE /dev/ttyACM0\n");
  EXPECT_EQ(PortDevice(d->link), "/dev/ttyACM0");
}

TEST_F(SettingsFileTest, TheAccessKeyPathIsKeptAsWrittenBlanksIncluded) {
  // Unlike device values, the access key path takes the rest of the line with blanks inside it.
  // Trailing blanks, tabs and CR are cut. A key without a value leaves an empty path.
  struct Case {
    const char* file;
    const char* path;
  } const cases[] = {
      {"ACCESSKEYFILE /home/me/.durnax-access.key\r\n", "/home/me/.durnax-access.key"},
      {"ACCESSKEYFILE /home/me/Service Keys/desk key\r\n", "/home/me/Service Keys/desk key"},
      {"accesskeyfile = My Keys/Desk.KEY  \t\n", "My Keys/Desk.KEY"},
      {"ACCESSKEYFILE\n", ""},
  };
  for (const auto& c : cases) {
    read(c.file);
    EXPECT_EQ(d->config.accessKeyFile, c.path) << c.file;
  }
}

TEST_F(SettingsFileTest, DamagedFilesKeepTheirValidLines) {
  std::string garbage;
  // Since 37 is odd, each run of 256 steps goes through every byte value. The 4096 bytes therefore
  // hold NUL, CR, LF and Ctrl+Z sixteen times each.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  struct Case {
    const char* what;
    std::string file;
  } const cases[] = {
      {"binary garbage between", "COM COM2\n" + garbage + "\nBAUDRATE 19200\n"},
      {"a very long line", "COM COM2\n" + std::string(100000, 'x') + "\nBAUDRATE 19200"},
      {"Ctrl+Z inside", std::string("COM COM2\r\n\x1A\x1A\r\nBAUDRATE 19200\r\n\x1A")},
      {"CR line ends", "COM COM2\rBAUDRATE 19200\r"},
      {"NUL bytes", std::string("COM COM2\n\0\0\0\nBAUDRATE 19200\n", 28)},
  };
  for (const auto& c : cases) {
    read(c.file);
    EXPECT_EQ(d->link.comPortName, "COM2") << c.what;
    EXPECT_EQ(d->link.baudRate, 19200) << c.what;
  }
}

TEST_F(SettingsFileTest, OnlyTheFirst255CharactersOfALineCount) {
  // 8 letters plus 246 blanks put the first digit at character 255, so at most "1" is read, which
  // is below 300 and gives 9600. With 243 blanks the four digits end exactly at character 255.
  read("BAUDRATE" + std::string(246, ' ') + "1200");  // the value starts at 255
  EXPECT_EQ(d->link.baudRate, 9600);
  read("BAUDRATE" + std::string(243, ' ') + "1200");
  EXPECT_EQ(d->link.baudRate, 1200);
}

TEST_F(SettingsFileTest, CustomerLevelIsAnnouncedInABoxForASecond) {
  // Level 2, the default, puts up a box that must stand for at least a second. SUPERUSER shows
  // none.
  fixture.watchFor("Customer Mode");
  read("USER SUPERUSER\n");
  EXPECT_FALSE(fixture.saw("Customer Mode"));
  const auto before = machine->clock.now();
  read("COM COM2\n");
  EXPECT_GE(machine->clock.now() - before, Millis(1000));
  EXPECT_TRUE(fixture.saw("Customer Mode"));
  EXPECT_FALSE(fixture.screenHas("Customer Mode"));  // gone with the box
}

TEST_F(SettingsFileTest, StartTextShowsItsHelpPageOnlyWhenTheFileExists) {
  // The queued Esc is taken only if a help page opens, so a key still waiting shows that the
  // missing file opened nothing.
  machine->keyboard.push(KeyPair{27, 0x01});  // Esc closes the help page
  read("USER SUPERUSER\nSTARTTEXT NOSUCH.TXT\n");
  EXPECT_FALSE(machine->keyboard.empty());

  // The help file itself names the start page; it is found where the help viewer finds
  // it, here only among the installed data.
  ASSERT_FALSE(fs::exists(dir / "DURNAX.HLP"));
  read("USER SUPERUSER\nSTARTTEXT DURNAX.HLP\n");
  // An empty keyboard shows the page opened and the Esc closed it.
  EXPECT_TRUE(machine->keyboard.empty());

  machine->keyboard.push(KeyPair{27, 0x01});
  writeFile("welcome.txt", "x");
  writeFile("DURNAX.HLP", "#WELCOME.TXT\nHello technician\n#END\n");
  // The help file names the page in capitals, yet the lower-case STARTTEXT value still finds it.
  read("USER SUPERUSER\nSTARTTEXT welcome.txt\n");
  EXPECT_TRUE(machine->keyboard.empty());
}

TEST_F(SettingsFileTest, AFileThatIsNoRegularFileIsWarnedAboutAndTheDefaultsStand) {
  // /dev/zero never ends, so reading it would not stop. With no key queued for the warning's wait,
  // the call ends in ProgramHalt.
  fs::create_symlink("/dev/zero", dir / "DURNAX.INI");
  EXPECT_THROW(ReadSettings(*d), ProgramHalt);  // the warning waits for a key
  EXPECT_TRUE(fixture.screenHas("Cannot read DURNAX.INI: not a regular file"));

  fs::remove(dir / "DURNAX.INI");
  // A FIFO with no writer would block an open for reading. Here the Enter answers the warning, and
  // the baud rate is back at its default of 9600.
  ASSERT_EQ(::mkfifo((dir / "DURNAX.INI").c_str(), 0600), 0);
  d->link.baudRate = 1200;
  fixture.feed({"Enter"});
  ReadSettings(*d);
  EXPECT_EQ(d->link.baudRate, 9600);
  EXPECT_EQ(d->link.comPortName, "COM1");
}

}  // namespace
}  // namespace durnax
