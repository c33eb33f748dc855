#include "common/field_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvinex {
namespace {

struct Case {
  std::string in, out;
};

TEST(FieldParts, LastNameOfAFullName) {
  const std::vector<Case> cases = {
      {"John Q. Public", "Public"},
      {"Mary Smith, Jr.", "Smith"},
      {"Smith", "Smith"},              // one word stays
      {"Smith, John", "Smith, John"},  // surname first: the whole text stays
      {"    ", "    "},                // only spaces: unchanged
      {"", ""},
      {"Ann Lee   , x", "Lee"},  // trailing spaces before the comma go
      {" Lee", "Lee"},
  };
  for (const Case& c : cases) EXPECT_EQ(lastNamePart(c.in), c.out) << c.in;
}

TEST(FieldParts, ZipOfCityStateZip) {
  const std::vector<Case> cases = {
      {"Springfield, IL 62704  ", "62704"},
      {"Springfield, IL 62704-1234", "62704-1234"},
      {"62704   ", "62704"},  // no space left: the trimmed text
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zipPart(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace korvinex
