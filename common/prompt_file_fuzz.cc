// Prompt files and the prompt-file history on arbitrary bytes: users write
// and edit both by hand. Reading meets no crash and no error code but the
// record layer's; a prompt file that reads whole is written back as it
// reads, and the history never gives more than its eight names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/prompt_file.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/testing/fuzz_scratch.h"
#include "common/work_files.h"

namespace {

using namespace korvinex;
using korvinex::testing::check;

constexpr const char* kPrompts = "PROMPTS.PMT";
constexpr const char* kWrittenBack = "AGAIN.PMT";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // First byte: the number of fields of the data file the prompts are for.
  const int fieldCount = 1 + data[0] % 40;
  korvinex::testing::writeFuzzInput(kPrompts, data + 1, size - 1);
  korvinex::testing::writeFuzzInput(std::string(kPromptHistoryFile), data + 1, size - 1);
  try {
    check(readPromptHistory().size() <= kPromptHistorySize);
    PromptFile file;
    const PromptFileFault fault = readPromptFile(kPrompts, fieldCount, file);
    if (fault != PromptFileFault::None) return 0;
    check(static_cast<int>(file.prompts.size()) == fieldCount);
    // A double quote, which no dialogue takes, is not expected to read back
    // the same.
    if (!fitsQuotedItem(file.lastFieldType)) return 0;
    for (const std::string& prompt : file.prompts) {
      if (!fitsQuotedItem(prompt)) return 0;
    }
    writePromptFile(kWrittenBack, file.lastFieldType, file.prompts);
    PromptFile again;
    check(readPromptFile(kWrittenBack, fieldCount, again) == PromptFileFault::None);
    check(again.prompts == file.prompts && again.lastFieldType == file.lastFieldType);
  } catch (const RuntimeError& error) {
    check(!error.code.empty());
    closeAllFiles();
  }
  return 0;
}
