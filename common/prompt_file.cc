/*
 * Reads and writes prompt files and the prompt history as items over a channel, and turns a
 * dialogue's answer into a file name. Both readers run a callback inside readEditableFile and
 * combine its outcome with what the callback gathered. Both writers create the output, write the
 * items and close it, deleting the output if a step fails. A caller reads the history first, then
 * passes that list to the functions that print, choose from or extend it.
 */
#include "common/prompt_file.h"

#include <algorithm>

#include "common/console.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/record_file.h"
#include "common/work_files.h"

namespace korvinex {

namespace {

// A text of blanks alone becomes empty; leading blanks stay.
void trimTrailingBlanks(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

PromptFileFault readPromptFile(std::string_view name, int fieldCount, PromptFile& file) {
  file = PromptFile{};
  if (!fileHasData(name)) return PromptFileFault::NotFound;
  PromptFileFault fault = PromptFileFault::None;
  const EditableFileRead read = readEditableFile(takeChannel(), name, [&](int channel) {
    try {
      file.count = readIntegerItem(channel);
      file.lastFieldType = readItem(channel);
      // Checked before the loop, so a wrong or negative count in a hand-edited file never decides
      // how many items are read.
      if (file.count != fieldCount) {
        fault = PromptFileFault::WrongCount;
      } else {
        for (int32_t k = 0; k < file.count; ++k) {
          std::string prompt = readItem(channel);
          trimTrailingBlanks(prompt);
          file.prompts.push_back(std::move(prompt));
        }
      }
    } catch (const EndOfFile&) {
      // If the file ends before a count was read, count is still 0, which gives WrongCount for a
      // data file with fields; with a matching count, the type or a prompt is missing.
      fault = file.count != fieldCount ? PromptFileFault::WrongCount : PromptFileFault::Damaged;
    }
  });
  if (read == EditableFileRead::Missing) return PromptFileFault::NotFound;
  if (read == EditableFileRead::Overlong) {
    // Prompts read before the overlong text are dropped, while the count and type stay if they
    // were already read.
    file.prompts.clear();
    return PromptFileFault::Damaged;
  }
  return fault;
}

void writePromptFile(std::string_view name, std::string_view lastFieldType,
                     std::span<const std::string> prompts) {
  const int channel = takeChannel();
  createOutputFile(channel, name, 0, 1);
  try {
    writeItems(channel,
               {Item(static_cast<int32_t>(prompts.size())), Item(std::string(lastFieldType))});
    for (const std::string& prompt : prompts) writeItems(channel, {Item(prompt)});
    closeFile(channel);
  } catch (const RuntimeError&) {
    // The error may come from closeFile itself, so the channel is deleted only if still open.
    if (channelOpen(channel)) deleteFile(channel);
    throw;
  }
}

std::vector<std::string> readPromptHistory() {
  std::vector<std::string> names;
  const EditableFileRead read =
      readEditableFile(takeChannel(), kPromptHistoryFile, [&](int channel) {
        // Running out of items is the normal end of a history shorter than eight; the names read
        // so far are kept.
        try {
          while (names.size() < kPromptHistorySize) names.push_back(readItem(channel));
        } catch (const EndOfFile&) {
        }
      });
  if (read == EditableFileRead::Overlong) names.clear();
  return names;
}

void recordInPromptHistory(std::span<const std::string> atStart, std::string_view name) {
  // The comparison is exact, so names differing only in case count as different.
  if (name.empty() || std::find(atStart.begin(), atStart.end(), name) != atStart.end()) return;
  std::span<const std::string> kept = atStart;
  // Leaves room for the new name: with 8 names, subspan(1) keeps the last 7.
  if (kept.size() >= kPromptHistorySize)
    kept = kept.subspan(kept.size() - (kPromptHistorySize - 1));
  const int channel = takeChannel();
  createOutputFile(channel, kPromptHistoryFile, 0, 1);
  try {
    for (const std::string& old : kept) writeItems(channel, {Item(old)});
    writeItems(channel, {Item(std::string(name))});
    closeFile(channel);
  } catch (const RuntimeError&) {
    if (channelOpen(channel)) deleteFile(channel);
    throw;
  }
}

std::string promptFileOfAnswer(std::span<const std::string> history, const std::string& answer) {
  // "0", "9" and longer answers such as "12" are taken as typed names.
  if (answer.size() != 1 || answer[0] < '1' || answer[0] > '8') return answer;
  const size_t number = static_cast<size_t>(answer[0] - '0');
  return number <= history.size() ? history[number - 1] : std::string();
}

void printPromptHistory(PrintStatements& out, std::span<const std::string> history, int column) {
  for (size_t i = 0; i < history.size(); ++i) {
    out.tab(column);
    out.number(static_cast<double>(i + 1), AfterNumber::MoreItems);
    out.text(" - ");
    out.text(history[i]);
    out.newLine();
  }
}

}  // namespace korvinex
