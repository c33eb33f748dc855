// Record files through the 20 numbered channels: sequential (line) files and
// fixed-length record files, read as items, lines or bytes and written as
// items or formatted lines, with the system's exact bytes on disk.
//
// Errors throw RuntimeError{code}; the end of a channel that has an end
// handler (or a failed open of one) throws EndOfFile{channel}. A write that
// fails or falls short always throws RuntimeError{"DW"}. Every file name is a
// DOS name, turned into a host path by dos_paths.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/format.h"

namespace korvinex {

inline constexpr int kChannelCount = 20;
inline constexpr int kMaxTextLength = 32760;
inline constexpr int kMaxRecordLength = 32762;  // data + CR LF of a fixed-length record

// A character item (written quoted), an integer or a real (written as number text).
using Item = std::variant<std::string, int32_t, double>;

// Opens an existing file for reading and writing, positioned at its start.
// recordLength 0 is a sequential file; bufferUnits of 128 bytes, 1..128 (a
// sequential file is buffered in at least 64 KiB all the same, a fixed-length
// file of more units in at least 256 KiB; a fixed-length file with one unit
// gets a buffer of exactly one record).
// REQUIRES a free channel 1..20 ("NF", "DF", "BN") and a record length of 0 or
// 3..32,762 ("OM"). A file that may be read but not written (permissions, a
// read-only file system) is opened for reading only: every write to the
// channel then raises "DW". Failure: EndOfFile when the channel has an end
// handler, else "OE".
void openFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits);

// Creates the file anew: an existing regular file of the name (a
// case-insensitive match is reused) is replaced, never written through.
// Failure: "ME", no handler consulted; a name that is a symbolic link or
// anything but a regular file is refused so ("ME" naming it), and left as
// it is. The form for work files, whose names nobody types.
void createFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits);

// Marks the channel as having an end handler; it survives a failed open and
// is cleared by closeFile and deleteFile. clearEndHandler removes the mark.
void setEndHandler(int channel);
void clearEndHandler(int channel);

// Next character item. A bare LF ends an item as CR does; a last item without
// a line end is delivered, and the end is met at the next read. On a
// fixed-length file an item that meets a bare LF or runs past the end of its
// record raises "RE". Successive reads continue in the record.
std::string readItem(int channel);
// The same into VALUE, reusing its memory: the form for long passes over a file.
void readItem(int channel, std::string& value);
// Next item as a 32-bit integer (optional sign, digits to the first non-digit).
int32_t readIntegerItem(int channel);
// Next item as a real (spaces dropped, 50 characters kept, number parsing).
double readRealItem(int channel);
// Next whole line without its CR LF (fixed-length: exactly L-2 bytes; a
// record cut short by the end of the data is delivered as far as it goes).
std::string readLine(int channel);
void readLine(int channel, std::string& line);
// The next line as readLine gives it, as a view that stays valid until the
// next operation on the channel: a record of a fixed-length file is given
// where it lies in the buffer, uncopied. The form for passes over many
// records that keep only a part of each.
std::string_view readLineView(int channel);
// Next byte whatever its value; the end only at the physical end of the file.
int readByte(int channel);

// A written line always ends with CR LF. Every write refuses a text over 32,760 characters
// ("OM"), and on a sequential file that has been read goes only where its
// data ends ("WR" elsewhere); the first write there ends a last line that
// had no line end and drops what lay after a Ctrl-Z.
//
// Writes the items as one line and ends it (fixed-length: filled to L-2, "ER").
void writeItems(int channel, std::initializer_list<Item> items);
void writeItems(int channel, std::span<const Item> items);
// Writes the values through the format (format.h) and ends the line.
void writeFormatted(int channel, std::string_view format,
                    std::initializer_list<FormatValue> values);
void writeFormatted(int channel, std::string_view format, std::span<const FormatValue> values);
// Writes one text through "&" and ends the line: the common case of a whole record line.
void writeLine(int channel, std::string_view text);
// Writes one line as writeLine does and puts it on the disk before it
// returns: a record typed by the user is in the file before the next is
// asked. When the disk refuses it ("DW"), a line that was being added at the
// end of the data is cut off again, so the file still ends with its last
// whole line, and the channel stands there.
void writeLineThrough(int channel, std::string_view text);
// Writes bytes as they stand, no line end: the print statements into a disk file.
void writeRaw(int channel, std::string_view bytes);

// Positions a fixed-length file (one buffer unit) at record k >= 1 for the
// next read or write ("RU", "RB", "IR"); the reads and writes after it go on
// from there.
void seekRecord(int channel, int32_t k);
// Positions a sequential file at its end for appending; 0, or -1 when the
// file cannot be positioned.
int seekAppend(int channel);
// For an append to a data file once its end is met (seekAppend, or a read
// to the end): the blank lines and Ctrl-Z bytes after the last record, any
// number of them, are no records; a record written after a Ctrl-Z would be
// lost to every reader, and one after blank lines would make them records.
// The next write goes just after the last record and drops them, as the
// first write after the end drops what follows a Ctrl-Z; the last record
// keeps its line end (one it lacks is added). In a file without a record,
// line ends before the first Ctrl-Z are left as they are.
void appendAfterLastRecord(int channel);

// An output that replaces NAME only when it is complete. The bytes go to a
// temporary file beside NAME (same folder, so the same drive); closeFile
// writes out the last of them and then renames that file over NAME, so a
// reader never sees a partial output under its name. Every other end of the
// channel (deleteFile, closeAllFiles, the error screen, Ctrl-C, the end of the
// program, a "DW" at the last write) removes the temporary file and leaves
// NAME as it was. REQUIRES what createFile does; an existing NAME that is not
// a regular file (a device, a pipe, a folder) is "ME", and nothing is touched.
void createOutputFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits);
// For an output that is written as the user goes (records typed one by one):
// writes out the buffer and renames the temporary file over NAME now; the
// channel stays open and later writes go straight into NAME. "DW" as for a
// write; a channel that is not an unfinished output is left alone.
void commitOutputFile(int channel);
// True when the name is absent or denotes a regular file: the only kind of
// file the programs create, truncate, replace or remove by a name the user
// typed.
bool isDataFileOrAbsent(std::string_view name);

// Writes out the buffer and closes ("CU", "CE"). A buffer the disk refuses
// raises "DW", the channel closed and free all the same. On an output
// (createOutputFile) it then puts the output in place of its name; a failure
// there is "DW" too, the old file kept.
void closeFile(int channel);
// Writes out the buffer, closes and removes the file ("DU"); a refused
// buffer or a failed removal is not reported, since the file is going.
void deleteFile(int channel);
// closeFile on every open channel, going on past a failure; every channel is
// free afterwards and the first failure's code is raised. An output that its
// writer has not closed is unfinished: it is removed, never put in place.
void closeAllFiles();
// Removes every unfinished output (createOutputFile not yet closed): the
// channels become free and the names keep their old files. Safe to call from a
// signal handler in its async-signal-safe form below.
void abandonOutputs();
// The temporary files of unfinished outputs are unlinked, nothing else is
// done: for a handler of a fatal signal, which may call only unlink.
void removeUnfinishedOutputsForSignal() noexcept;
// True when the channel is open.
bool channelOpen(int channel);
// A number that is new for each open or create of the channel, 0 while it
// is closed: what is written on it belongs to that one file.
uint64_t channelOpening(int channel);
// The first free channel from 20 downwards, or 0 when none is free.
int freeChannel();
// The first free channel from 20 downwards; "NF" when all 20 are taken.
int takeChannel();
// Closes the channel when it is open; a failure to close is ignored. Only for
// channels that were read from, or whose data is abandoned anyway.
void closeQuietly(int channel);
// Opens a file that may be missing: true when it is open, with the channel's
// end handler set so that the reads that follow end in EndOfFile (closeFile
// clears it); false when it could not be opened (absent, unreadable), the
// channel then free and without a handler.
bool openIfPresent(int channel, std::string_view name, int32_t recordLength, int bufferUnits);

// How the read of a small file a user may edit ended (readEditableFile).
enum class EditableFileRead { Missing, Read, Overlong };
// Opens NAME, when it can be opened, on CHANNEL as a line file and reads it
// with READ(channel), the channel's end handler set; the channel is closed
// however the read ends. Missing: it could not be opened. Overlong: it holds
// a text too long to read, and the caller takes it as unusable. Every other
// error passes on.
EditableFileRead readEditableFile(int channel, std::string_view name,
                                  const std::function<void(int channel)>& read);

// Writes a work file of the job whole or not at all: claims NAME as the
// job's (claimJobFile: a job ended by Ctrl-C or the error screen takes it
// away), creates it on a free channel (createFile: an earlier file of the
// name is truncated), lets WRITE write it, and closes it. Any failure (a
// full disk) closes the channel, removes the file, so that no later reader
// takes a part for the whole, and goes on.
void writeWholeFile(std::string_view name, int bufferUnits,
                    const std::function<void(int channel)>& write);

// Total size in KB, rounded up, of every file matching the DOS name
// (wildcards * and ?); 0 when none matches or all are empty.
int64_t fileSizeKb(std::string_view name);

// Removes the file by name if it exists, as opening it and deleteFile would,
// without taking a channel; anything but a regular file is left alone and a
// failed removal is ignored.
void removeFile(std::string_view name);

// The code of the last error thrown by the layer, empty if none.
std::string lastErrorCode();
void setLastErrorCode(std::string code);

// For the tests of the error paths (a full disk): every write of a buffer to
// disk goes through WRITE, which returns the bytes written or -1 like pwrite;
// nullptr restores pwrite.
using DiskWriteFunction = int64_t (*)(int fd, const char* data, size_t size, int64_t offset);
void setDiskWriteForTesting(DiskWriteFunction write);
// For the tests of files that may only be read: openFile opens through OPEN,
// which returns a descriptor or -1 with errno like open(2); nullptr restores
// open.
using DiskOpenFunction = int (*)(const char* path, int flags);
void setDiskOpenForTesting(DiskOpenFunction open);
// For the tests of buffer boundaries: a sequential file's buffer is at least
// BYTES (64 KiB unless set; 0 gives exactly the units asked for, SIZE_MAX
// restores the default). Takes effect at the next open.
void setSequentialBufferFloorForTesting(size_t bytes);
// The same for a fixed-length file of more than one unit (256 KiB unless set).
void setFixedLengthBufferFloorForTesting(size_t bytes);

}  // namespace korvinex
