#include "select_sort/korvine1/hand_off.h"

#include <algorithm>
#include <array>

namespace korvinex::korvine1 {

bool isIntegerItem(int k) {
  static constexpr std::array kIntegers = {4, 5, 6, 7, 11, 20, 22, 23, 25, 26, 27, 28, 34};
  return std::find(kIntegers.begin(), kIntegers.end(), k) != kIntegers.end();
}

bool isRealItem(int k) { return k == 24; }

const std::string& HandOffLine::text(int k) const {
  static const std::string kEmpty;
  const std::string* s = k >= 1 && k <= static_cast<int>(items.size())
                             ? std::get_if<std::string>(&items[k - 1])
                             : nullptr;
  return s ? *s : kEmpty;
}

int32_t HandOffLine::integer(int k) const {
  if (k < 1 || k > static_cast<int>(items.size())) return 0;
  const Item& item = items[k - 1];
  if (const int32_t* i = std::get_if<int32_t>(&item)) return *i;
  if (const double* d = std::get_if<double>(&item)) return static_cast<int32_t>(*d);
  return 0;
}

double HandOffLine::real(int k) const {
  if (k < 1 || k > static_cast<int>(items.size())) return 0;
  const Item& item = items[k - 1];
  if (const double* d = std::get_if<double>(&item)) return *d;
  if (const int32_t* i = std::get_if<int32_t>(&item)) return *i;
  return 0;
}

char HandOffLine::letter(int k) const {
  const std::string& s = text(k);
  return s.empty() ? 0 : s[0];
}

HandOffLine readHandOffLine1(int channel) {
  HandOffLine line;
  line.items.reserve(kHandOffItems);
  for (int k = 1; k <= kHandOffItems; ++k) {
    if (isIntegerItem(k)) {
      line.items.emplace_back(readIntegerItem(channel));
    } else if (isRealItem(k)) {
      line.items.emplace_back(readRealItem(channel));
    } else {
      line.items.emplace_back(readItem(channel));
    }
  }
  return line;
}

void appendSortLines(const HandOffLine& line1, const std::string& keyType) {
  auto item = [&line1](int k) -> Item { return line1.items.at(static_cast<size_t>(k - 1)); };
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  seekAppend(kHandOffChannel);
  writeItems(kHandOffChannel, {item(4), item(21), Item(keyType), item(32), item(40)});
  writeItems(kHandOffChannel,
             {item(1), item(2), item(3), item(4), item(5), item(17), item(18), item(19), item(20),
              item(21), Item(keyType), item(30), item(31), item(32)});
  closeFile(kHandOffChannel);
}

}  // namespace korvinex::korvine1
