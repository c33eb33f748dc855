// gen_data: writes a mailing-list data file of any number of records, the
// same bytes for the same count and seed, for the benchmarks of every job.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/mailing_list.h"

namespace {

constexpr const char* kUsage =
    "usage: gen_data [--seed N] [--utf8] RECORDS [OUTPUT]\n"
    "Writes RECORDS mailing-list records (7 fields, numeric last field, CR LF)\n"
    "to OUTPUT, or to standard output; with --utf8 names, streets and cities\n"
    "are UTF-8 (accented and East Asian).\n";

// The whole text must be a decimal number: "12x" stops at the x and "" yields no digits, so both
// are refused. strtoull would take "-1" and wrap it to a huge value, so a leading minus is turned
// away separately.
bool parseCount(const char* text, unsigned long long& value) {
  char* end = nullptr;
  // strtoull reports overflow through errno and does not reset it on success, so an old value
  // would spoil the test below.
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seed = 1;
  int arg = 1;
  // The options are taken in this order only; --seed after --utf8 ends in the usage text.
  if (arg + 1 < argc && std::strcmp(argv[arg], "--seed") == 0) {
    if (!parseCount(argv[arg + 1], seed)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    arg += 2;
  }
  korvinex::bench::ListText text = korvinex::bench::ListText::Ascii;
  if (arg < argc && std::strcmp(argv[arg], "--utf8") == 0) {
    text = korvinex::bench::ListText::Utf8;
    ++arg;
  }
  unsigned long long records = 0;
  if (arg >= argc || argc - arg > 2 || !parseCount(argv[arg], records)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::FILE* out = stdout;
  if (argc - arg == 2) {
    out = std::fopen(argv[arg + 1], "wb");
    if (out == nullptr) {
      std::perror(argv[arg + 1]);
      return 1;
    }
  }
  bool ok = korvinex::bench::writeMailingList(out, records, seed, text);
  // Buffered bytes may reach the disk only at fclose, so its result counts too. stdout stays open,
  // already flushed by writeMailingList.
  if (out != stdout && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::fputs("gen_data: write failed\n", stderr);
    return 1;
  }
  return 0;
}
