// The printer: where printed output goes ($KORVINEX_PRINTER), the print job
// that gathers it, and how a job reaches the printer and ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvinex {

// The printer destination: $KORVINEX_PRINTER, a file or device (appended
// to), or "|command" (each job piped to the command, run by /bin/sh); unset:
// PRINTER.TXT in the current directory.
std::string printerDestination();
// True when the destination can be opened now without waiting: a file for
// appending, a named pipe that has a reader (opened for the check and kept
// for the job: opening it again would hand the reader an end of file), a
// command found on PATH.
bool printerDestinationReady();
// Sends bytes to the printer as they stand (callers end lines with CR LF).
// The first write of a job opens the destination; bytes are written in
// blocks. A destination that cannot be opened (a named pipe nobody reads
// included) or refuses the bytes: "DW", with the destination as the error's
// name and, for a command, its last line on standard error as the detail.
void printerWrite(std::string_view bytes);
// What has been printed reaches the printer before the program waits for the
// user at a paper pause: a file or device has every byte written; a print
// command's job ends (closePrinterJob), so that the spooler prints it now,
// and printing after the pause starts a new job. Nothing without a job.
void deliverPrinterOutput();
// Writes what is gathered without ending the job: a file or device has it at
// once, a print command reads it but prints the job when it ends.
void writePrinterOutput();
// Ends the job: a form feed when pages end with one, writes what is left,
// closes the file or the command's input and waits for the command; "DW"
// (as for printerWrite) when any of it failed, a command ending with a
// non-zero status included. Nothing happens without an open job.
void closePrinterJob();
// True from the first write of a job until closePrinterJob.
bool printerJobOpen();
// KORVINEX_PAGE_END=formfeed: a printed page and a print job end with a form
// feed (page printers whose sheets are not 66 lines); otherwise pages are
// filled with empty lines to the page length.
bool pagesEndWithFormFeed();
// Asked every few milliseconds while the program waits on the printer (a
// print command still running, a destination that takes no more bytes):
// true stops the wait, the command is ended and the job fails as "DW". The
// console installs its look for a refused Ctrl-C here; empty: none.
void setPrinterWaitStop(std::function<bool()> stop);

}  // namespace korvinex
