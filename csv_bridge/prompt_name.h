// The prompt file that goes with a data file: the same name with the
// extension PMT ("CUST.DAT" has "CUST.PMT", "cust.txt" "cust.pmt", "CUST"
// "CUST.PMT").
#pragma once

#include <string>
#include <string_view>

namespace korvinex::csv {

std::string promptFileFor(std::string_view dataName);

}  // namespace korvinex::csv
