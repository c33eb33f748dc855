// Item, line and byte reading on arbitrary file bytes, with buffer sizes and
// record lengths taken from the input: no byte sequence may crash the layer,
// reach outside its buffers, or yield a value that breaks the item rules.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/fuzz_scratch.h"

namespace {

// The one input file, in a folder of the run's own.
const std::string& scratchFile() {
  static const korvinex::testing::FuzzScratchFolder folder("korvinex-fuzz");
  static const std::string path = folder.path() + "/IN.DAT";
  return path;
}

void check(bool condition) {
  if (!condition) abort();
}

// Everything one kind of read gives on the file, up to the end or an error:
// the values, then the error code or "end".
std::vector<std::string> readAll(const std::string& path, int32_t recordLength, int units,
                                 bool lines) {
  using namespace korvinex;
  std::vector<std::string> got;
  setEndHandler(2);
  openFile(2, path, recordLength, units);
  try {
    for (int i = 0; i < 2000; ++i) got.push_back(lines ? readLine(2) : readItem(2));
  } catch (const EndOfFile&) {
    got.push_back("end");
  } catch (const RuntimeError& error) {
    got.push_back("error " + error.code);
  }
  closeFile(2);
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvinex;
  if (size < 3) return 0;
  int units = 1 + data[0] % 128;
  int32_t recordLength = (data[1] & 1) ? 3 + data[1] / 2 : 0;
  uint8_t plan = data[2];
  const char* bytes = reinterpret_cast<const char*>(data + 3);
  size_t length = size - 3;

  const std::string& path = scratchFile();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(bytes, 1, length, file);
  std::fclose(file);

  // Buffers as small as the units say, so that short inputs cross their
  // boundaries.
  setSequentialBufferFloorForTesting(0);
  // The buffer's size must never change what is read.
  if (recordLength == 0) {
    check(readAll(path, 0, 1, false) == readAll(path, 0, 128, false));
    check(readAll(path, 0, 1, true) == readAll(path, 0, 128, true));
  }

  setEndHandler(1);
  try {
    openFile(1, path, recordLength, recordLength > 0 ? 1 : units);
  } catch (const EndOfFile&) {
    return 0;
  }
  std::string value;
  bool wrote = false;
  int errors = 0;
  for (int step = 0; step < 4096 && errors < 16; ++step) {
    int op = (plan >> ((step % 4) * 2)) & 3;
    try {
      switch (op) {
        case 0:
          readItem(1, value);
          check(value.size() <= static_cast<size_t>(kMaxTextLength));
          check(value.find('\x1a') == std::string::npos);
          check(value.find('\r') == std::string::npos && value.find('\n') == std::string::npos);
          break;
        case 1:
          readLine(1, value);
          check(value.size() <= static_cast<size_t>(kMaxTextLength));
          check(value.find('\x1a') == std::string::npos);
          if (recordLength > 0) {
            check(value.size() <= static_cast<size_t>(recordLength - 2));
          } else {
            check(value.find('\n') == std::string::npos);
          }
          break;
        case 2:
          readIntegerItem(1);
          readRealItem(1);
          break;
        default:
          check(readByte(1) >= 0);
          break;
      }
    } catch (const EndOfFile&) {
      if (wrote) break;
      // Writing at the end must work and read back.
      try {
        writeItems(1, {std::string("end"), 1});
        wrote = true;
        continue;
      } catch (const RuntimeError&) {
        break;
      }
    } catch (const RuntimeError& error) {
      check(!error.code.empty());
      if (error.code == "EF") break;
      ++errors;
    }
  }
  try {
    closeFile(1);
  } catch (const RuntimeError&) {
  }
  clearEndHandler(1);
  return 0;
}
