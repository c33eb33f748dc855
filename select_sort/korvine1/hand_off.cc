#include "select_sort/korvine1/hand_off.h"

#include <vector>

#include "common/record_file.h"

namespace korvinex::korvine1 {

void appendSortLines(const JobParameters& line1, const std::string& keyType) {
  const std::vector<Item> items = jobLineItems(line1);
  auto item = [&items](int k) -> const Item& { return items.at(static_cast<size_t>(k - 1)); };
  const Item key(keyType);
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  seekAppend(kHandOffChannel);
  writeItems(kHandOffChannel, {item(4), item(21), key, item(32), item(40)});
  writeItems(kHandOffChannel, {item(1), item(2), item(3), item(4), item(5), item(17), item(18),
                               item(19), item(20), item(21), key, item(30), item(31), item(32)});
  closeFile(kHandOffChannel);
}

}  // namespace korvinex::korvine1
