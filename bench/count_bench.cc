// count_bench: the record count of KORVINEX on one file, timed, for
// bench/count.sh.
//   count_bench complete FILE   every line read: records, longest, form
//   count_bench quick FILE      the quick check: verdict, count, bytes read
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/errors.h"
#include "korvinex/record_count.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "complete") != 0 && std::strcmp(argv[1], "quick") != 0)) {
    std::fputs("usage: count_bench complete|quick FILE\n", stderr);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  try {
    if (std::strcmp(argv[1], "complete") == 0) {
      korvinex::main_program::FileCount count = korvinex::main_program::completeCheck(argv[2]);
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("records %d longest %d form %s seconds %.3f\n", count.count, count.longest,
                  count.form.c_str(), seconds);
    } else {
      korvinex::main_program::QuickCheckResult quick = korvinex::main_program::quickCheck(argv[2]);
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("verdict %s count %d bytes_read %lld seconds %.3f\n",
                  quick.verdict.empty() ? "-" : quick.verdict.c_str(), quick.count,
                  static_cast<long long>(quick.bytesRead), seconds);
    }
  } catch (const korvinex::RuntimeError& error) {
    std::fprintf(stderr, "count_bench: error %s\n", error.code.c_str());
    return 1;
  }
  return 0;
}
