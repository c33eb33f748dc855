/*
 * Builds made-up address records from fixed word tables and streams them to an open file as text
 * lines. writeMailingList asks mailingRecord for one record after another, and each record seeds
 * its own Generator from the list seed and its index, so no random state passes between records
 * and one can be made without those before it. Within a record the fields share that generator, so
 * an added or dropped draw shifts the fields after it. The UTF-8 tables match the ASCII ones in
 * size, which keeps the draws of both kinds of list in step.
 */
#include "bench/mailing_list.h"

#include <array>
#include <string>
#include <string_view>

namespace korvinex::bench {
namespace {

// A small fixed generator: the same numbers on every machine and compiler.
class Generator {
 public:
  explicit Generator(uint64_t seed) : state_(seed) {}
  // Steps the state by a fixed odd constant, then mixes a copy of it with shifts and
  // multiplications (the SplitMix64 scheme). Unsigned arithmetic wraps modulo 2^64, so overflow is
  // part of the calculation; another constant or shift would change the generated lists.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0..n-1 as a remainder, so n must not be 0.
  uint64_t below(uint64_t n) { return next() % n; }
  template <size_t N>
  std::string_view pick(const std::array<std::string_view, N>& words) {
    return words[below(N)];
  }

 private:
  uint64_t state_;
};

// Fewer words than the declared size would still compile and leave empty names at the end for pick
// to draw, so the 40 and the words must change together.
constexpr std::array<std::string_view, 40> kFirstNames = {
    "James",   "Mary",     "Robert",  "Patricia", "John",    "Jennifer", "Michael", "Linda",
    "William", "Barbara",  "David",   "Susan",    "Richard", "Jessica",  "Joseph",  "Sarah",
    "Thomas",  "Karen",    "Charles", "Nancy",    "Daniel",  "Lisa",     "Matthew", "Betty",
    "Anthony", "Margaret", "Mark",    "Sandra",   "Donald",  "Ashley",   "Steven",  "Dorothy",
    "Paul",    "Kimberly", "Andrew",  "Emily",    "Joshua",  "Donna",    "Kenneth", "Michelle"};
constexpr std::array<std::string_view, 40> kLastNames = {
    "Smith",     "Johnson",  "Williams",  "Brown",   "Jones",    "Garcia",   "Miller",   "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez",   "Gonzalez", "Wilson",   "Anderson", "Thomas",
    "Taylor",    "Moore",    "Jackson",   "Martin",  "Lee",      "Perez",    "Thompson", "White",
    "Harris",    "Sanchez",  "Clark",     "Ramirez", "Lewis",    "Robinson", "Walker",   "Young",
    "Allen",     "King",     "Wright",    "Scott",   "Torres",   "Nguyen",   "Hill",     "Flores"};
constexpr std::array<std::string_view, 24> kStreets = {
    "Oak",    "Maple",  "Pine",      "Cedar",   "Elm",      "Washington", "Lake",   "Hill",
    "Park",   "Main",   "Church",    "Spring",  "Highland", "Ridge",      "Walnut", "Chestnut",
    "Willow", "Sunset", "Jefferson", "Lincoln", "Madison",  "Franklin",   "Mill",   "River"};
constexpr std::array<std::string_view, 8> kStreetKinds = {"St", "Ave", "Rd", "Blvd",
                                                          "Ln", "Dr",  "Ct", "Way"};
struct City {
  std::string_view name;
  std::string_view state;
  // The lowest code of the city, to which mailingRecord adds 0..89. It has no leading zero, since
  // that would start an octal literal: 1970 is padded to "01970" when written.
  int zipBase;
};
constexpr std::array<City, 16> kCities = {{{"Springfield", "IL", 62701},
                                           {"Portland", "OR", 97201},
                                           {"Madison", "WI", 53703},
                                           {"Austin", "TX", 78701},
                                           {"Columbus", "OH", 43215},
                                           {"Albany", "NY", 12207},
                                           {"Salem", "MA", 1970},
                                           {"Richmond", "VA", 23219},
                                           {"Denver", "CO", 80202},
                                           {"Boise", "ID", 83702},
                                           {"Trenton", "NJ", 8608},
                                           {"Dover", "DE", 19901},
                                           {"Helena", "MT", 59601},
                                           {"Raleigh", "NC", 27601},
                                           {"Tucson", "AZ", 85701},
                                           {"Fresno", "CA", 93721}}};
// The same number of words in UTF-8, so that a UTF-8 list draws the same
// random numbers as the ASCII one.
constexpr std::array<std::string_view, 40> kFirstNamesUtf8 = {
    "José",     "Zoë",    "Åsa",    "Jürgen", "François", "Ingrid", "Søren",  "Małgorzata",
    "Žofia",    "Çağla",  "Renée",  "Björn",  "Íñigo",    "Ærin",   "Łukasz", "Dörte",
    "花子",     "太郎",   "小龍",   "美玲",   "민준",     "서연",   "Nguyễn", "Thảo",
    "Ólafur",   "Þóra",   "Hélène", "Gaëlle", "Jörg",     "Ewa",    "Tomás",  "Ñuño",
    "Kateřina", "Ondřej", "Mária",  "Gábor",  "Ioana",    "Ştefan", "Zeynep", "Ümit"};
// Must keep the element count of kLastNames: mailingRecord chooses between the two tables with ?:,
// which needs one array type, and the equal count makes the same draw select the same position in
// both.
constexpr std::array<std::string_view, 40> kLastNamesUtf8 = {
    "Müller",   "Öberg",     "Ñúñez",     "Dvořák",  "Łęcka",      "Çelik",   "Søndergaard",
    "Ærø",      "García",    "Fernández", "Pérez",   "Lefèvre",    "Gómez",   "Ibáñez",
    "Schröder", "Weiß",      "佐藤",      "鈴木",    "高橋",       "李",      "王",
    "김",       "박",        "Trần",      "Lê",      "Jónsdóttir", "Þórsson", "Kovács",
    "Szabó",    "Novák",     "Černý",     "Popescu", "Yılmaz",     "Şahin",   "Østergård",
    "Åberg",    "Lindqvist", "Häkkinen",  "Mäkelä",  "Øyen"};
constexpr std::array<std::string_view, 24> kStreetsUtf8 = {"Bahnhofstraße",
                                                           "Storgatan",
                                                           "Rue de l’Église",
                                                           "Calle Mayor",
                                                           "Ulica Długa",
                                                           "Vesterbro",
                                                           "Königsallee",
                                                           "Place Vendôme",
                                                           "Mannerheimintie",
                                                           "Váci utca",
                                                           "Karlův most",
                                                           "İstiklal",
                                                           "銀座",
                                                           "明洞",
                                                           "南京路",
                                                           "Laugavegur",
                                                           "Rua Augusta",
                                                           "Ærøgade",
                                                           "Åsgatan",
                                                           "Plaça Reial",
                                                           "Strøget",
                                                           "Unter den Linden",
                                                           "Nowy Świat",
                                                           "Øvregate"};
constexpr std::array<City, 16> kCitiesUtf8 = {{{"Zürich", "ZH", 8001},
                                               {"Malmö", "SK", 21122},
                                               {"Málaga", "AN", 29001},
                                               {"Tromsø", "TR", 9008},
                                               {"Kraków", "MA", 30001},
                                               {"Genève", "GE", 1201},
                                               {"東京", "TK", 10001},
                                               {"서울", "SE", 4524},
                                               {"香港", "HK", 99907},
                                               {"Århus", "MJ", 8000},
                                               {"Reykjavík", "RV", 101},
                                               {"São Paulo", "SP", 1000},
                                               {"Düsseldorf", "NW", 40210},
                                               {"Besançon", "BF", 25000},
                                               {"Hà Nội", "HN", 10000},
                                               {"İzmir", "IZ", 35000}}};
constexpr std::array<std::string_view, 8> kCategories = {"FRIEND", "CLIENT", "FAMILY", "VENDOR",
                                                         "MEMBER", "DONOR",  "PRESS",  "STAFF"};

// Pads with zeros on the left to at least width and never cuts: digits(7, 2) gives "07",
// digits(123, 2) gives "123". The size test also keeps the unsigned subtraction from wrapping.
std::string digits(uint64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

Record mailingRecord(uint64_t seed, uint64_t index, ListText text) {
  // Seed and index are multiplied by different constants before the XOR, which spreads
  // neighbouring indexes over distant states. Without the added 1, record 0 would start from the
  // seed's term alone.
  Generator random(seed * 0x100000001B3ull ^ (index + 1) * 0xD6E8FEB86659FD93ull);
  Record record;
  record.reserve(kMailingFields);
  const bool utf8 = text == ListText::Utf8;

  std::string name(random.pick(utf8 ? kFirstNamesUtf8 : kFirstNames));
  // About one name in three gets a middle initial, and only then is its letter drawn, so the
  // number of draws differs from record to record.
  if (random.below(3) == 0) {
    name += ' ';
    name += static_cast<char>('A' + random.below(26));
    name += '.';
  }
  name += ' ';
  name += random.pick(utf8 ? kLastNamesUtf8 : kLastNames);
  // About one name in twenty; the comma becomes part of the value, so some fields hold a comma of
  // their own.
  if (random.below(20) == 0) name += ", JR.";
  record.push_back(std::move(name));

  std::string street = std::to_string(1 + random.below(9999)) + " " +
                       std::string(random.pick(utf8 ? kStreetsUtf8 : kStreets)) + " " +
                       std::string(random.pick(kStreetKinds));
  if (random.below(8) == 0) street += ", Apt " + std::to_string(1 + random.below(40));
  record.push_back(std::move(street));

  // Both tables are lvalues of one type, so ?: yields the table itself and the reference stays
  // valid; a temporary copy would be gone after this statement. Both hold 16 cities, so
  // kCities.size() serves either.
  const City& city = (utf8 ? kCitiesUtf8 : kCities)[random.below(kCities.size())];
  // The highest base, 99907, plus 89 gives 99996, so the code never outgrows five digits; the
  // lowest, 101, plus 5 gives "00106".
  record.push_back(std::string(city.name) + ", " + std::string(city.state) + " " +
                   digits(city.zipBase + random.below(90), 5));

  record.push_back(digits(200 + random.below(800), 3) + "-555-" + digits(random.below(10000), 4));
  // Days stop at 28, so the date exists in every month, February included.
  record.push_back(digits(1 + random.below(12), 2) + "/" + digits(1 + random.below(28), 2) + "/" +
                   digits(random.below(100), 2));
  record.push_back(std::string(random.pick(kCategories)));
  // Whole cents avoid floating-point rounding: 120507 gives "1205.07", 5 gives "0.05", and the
  // largest amount is 9999.99.
  uint64_t cents = random.below(1000000);
  record.push_back(std::to_string(cents / 100) + "." + digits(cents % 100, 2));
  return record;
}

bool writeMailingList(std::FILE* out, uint64_t count, uint64_t seed, ListText text) {
  std::string line;
  for (uint64_t index = 0; index < count; ++index) {
    // The string is reused and not cleared here, so the loop relies on assembleRecordLine to
    // replace its contents.
    assembleRecordLine(mailingRecord(seed, index, text), LastFieldType::Numeric, line);
    line += "\r\n";
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
  }
  // stdio may still hold the last lines, so a full disk can first show at this flush. The caller
  // keeps ownership of out and closes it.
  return std::fflush(out) == 0;
}

}  // namespace korvinex::bench
