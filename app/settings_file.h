#pragma once
#include <string>

namespace durnax {

struct Durnax;

// Reads the settings file "DURNAX.INI" of the project directory, once at start-up before
// the serial port is opened and the trace store is reserved. Every setting first gets its
// default (COM1 at 9600 bit/s, customer level, documentation file "DOCU7QX4.TXT"); the file
// is optional and lines with unknown keys are ignored. Keys: COM, USER, BAUDRATE,
// STARTTEXT (shows that help page at once), AUTOTRIGGER, TRACEBUFFERSIZE, DOCUFILE, and
// COM1DEVICE / COM2DEVICE (the host device or "tcp:HOST:PORT" behind each port name, kept
// in its case), ACCESSKEYFILE (the host path of the access key, kept in its case), BACKUPS (how
// many backups of the converter's parameters each project keeps, 0 = none). At the customer level a
// notice says so.
void ReadSettings(Durnax& d);
// The same for a job without a screen: no notice, no help page, and a file that cannot be
// read leaves the defaults and its reason in `problem`.
void ReadSettingsQuietly(Durnax& d, std::string& problem);

}  // namespace durnax
