/*
 * Runs promptFileFor over a table of data file names and the prompt file names expected for them.
 */
#include "csv_bridge/prompt_name.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvinex::csv {
namespace {

TEST(PromptName, TheDataFilesNameWithTheExtensionPmt) {
  // A dot in a folder name is no extension, X.1.DAT loses only its last part, and one capital, as
  // in Mail.Dat, is enough for PMT.
  const std::pair<const char*, const char*> cases[] = {
      {"CUST.DAT", "CUST.PMT"},
      {"cust.txt", "cust.pmt"},
      {"CUST", "CUST.PMT"},
      {"B:\\DATA\\Mail.Dat", "B:\\DATA\\Mail.PMT"},
      {"lists.d/cust", "lists.d/cust.pmt"},
      {"A:X.1.DAT", "A:X.1.PMT"},
  };
  for (const auto& [data, prompts] : cases) EXPECT_EQ(promptFileFor(data), prompts) << data;
}

}  // namespace
}  // namespace korvinex::csv
