#include "common/key_decoding.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "common/charset.h"

namespace korvinex {

namespace {

// The function keys curses names, as PC keys: a key byte, or an extended
// key's scan code.
struct NamedKey {
  int code;
  int pcKey;
  bool extended;
};

// The final bytes of CSI and SS3 sequences that name a cursor key or
// back-tab, and its scan code.
struct FinalByteKey {
  char finalByte;
  int scan;
};
constexpr FinalByteKey kFinalByteKeys[] = {{'A', 0x48}, {'B', 0x50}, {'C', 0x4D}, {'D', 0x4B},
                                           {'H', 0x47}, {'F', 0x4F}, {'Z', 0x0F}};

class KeyDecoder {
 public:
  KeyDecoder(const std::function<std::optional<KeyInput>()>& ready, const CursesKeyCodes& codes)
      : ready_(ready), codes_(codes) {}

  DecodedKeys decode(KeyInput first) {
    if (first.kind == KeyInput::Kind::FunctionKey)
      decodeFunctionKey(first.code);
    else
      decodeCharacter(static_cast<wchar_t>(first.code));
    return std::move(decoded_);
  }

 private:
  void extended(int scan) {
    decoded_.keys.push_back(0);
    decoded_.keys.push_back(scan);
  }

  void decodeFunctionKey(int key) {
    if (key == codes_.resize) {  // met inside a key sequence
      decoded_.resized = true;
      return;
    }
    const NamedKey named[] = {
        {codes_.enter, 13, false},         {codes_.backspace, 8, false},
        {codes_.up, 0x48, true},           {codes_.down, 0x50, true},
        {codes_.left, 0x4B, true},         {codes_.right, 0x4D, true},
        {codes_.home, 0x47, true},         {codes_.end, 0x4F, true},
        {codes_.previousPage, 0x49, true}, {codes_.nextPage, 0x51, true},
        {codes_.insert, 0x52, true},       {codes_.deleteCharacter, 0x53, true},
        {codes_.backTab, 0x0F, true},
    };
    for (const NamedKey& n : named)
      if (n.code == key) {
        if (n.extended)
          extended(n.pcKey);
        else
          decoded_.keys.push_back(n.pcKey);
        return;
      }
    auto functionKey = [this](int n) { return codes_.f0 + n; };
    if (key >= functionKey(1) && key <= functionKey(10))
      extended(0x3B + key - functionKey(1));
    else if (key == functionKey(11))
      extended(0x85);
    else if (key == functionKey(12))
      extended(0x86);
    else if (key >= functionKey(13) && key <= functionKey(22))
      extended(0x54 + key - functionKey(13));  // shifted
  }

  // The next character if one is there already, else -1; a function key as
  // -2 - its code.
  int characterReady() {
    const std::optional<KeyInput> next = ready_();
    if (!next) return -1;
    if (next->kind == KeyInput::Kind::FunctionKey) return -2 - next->code;
    return next->code;
  }

  // ESC came alone out of curses. If more characters came with it, it began
  // a key sequence that this terminal's description does not know (a
  // description that does not match the terminal, a modifier held): the
  // sequence is taken as the key it names, or dropped, never as ESC followed
  // by letters — ESC would abandon the question. A lone ESC, after the
  // escape delay, is ESC.
  void decodeEscape() {
    int next = characterReady();
    if (next == -1) {
      decoded_.keys.push_back(27);
      return;
    }
    if (next != '[' && next != 'O') {
      decoded_.keys.push_back(27);  // ESC, then a key of its own (Alt and a key)
      if (next <= -2)
        decodeFunctionKey(-2 - next);
      else
        decodeCharacter(static_cast<wchar_t>(next));
      return;
    }
    std::string body;  // parameters and intermediates
    int finalByte = -1;
    for (int i = 0; i < 16; ++i) {
      int b = characterReady();
      if (b < 0) break;
      if (next == '[' && b == '[' && body.empty() && i == 0) {  // console F1-F5: ESC [ [ A..E
        int f = characterReady();
        if (f >= 'A' && f <= 'E') extended(0x3B + f - 'A');
        return;
      }
      if (next == 'O' || (b >= 0x40 && b <= 0x7E)) {
        finalByte = b;
        break;
      }
      body += static_cast<char>(b);
    }
    if (finalByte < 0) return;
    int number = std::atoi(body.c_str());  // the first parameter; modifiers after ';' ignored
    for (const FinalByteKey& k : kFinalByteKeys)
      if (k.finalByte == finalByte) {
        extended(k.scan);
        return;
      }
    switch (finalByte) {
      case 'M':
        if (next == 'O') decoded_.keys.push_back(13);  // keypad ENTER
        return;
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        if (next == 'O' || number <= 1) extended(0x3B + finalByte - 'P');  // F1-F4
        return;
      case '~':
        break;
      default:
        return;
    }
    static constexpr struct {
      int number, scan;
    } kTilde[] = {{1, 0x47},  {2, 0x52},  {3, 0x53},  {4, 0x4F},  {5, 0x49},
                  {6, 0x51},  {7, 0x47},  {8, 0x4F},  {11, 0x3B}, {12, 0x3C},
                  {13, 0x3D}, {14, 0x3E}, {15, 0x3F}, {17, 0x40}, {18, 0x41},
                  {19, 0x42}, {20, 0x43}, {21, 0x44}, {23, 0x85}, {24, 0x86}};
    for (const auto& t : kTilde)
      if (t.number == number) {
        extended(t.scan);
        return;
      }
  }

  void decodeCharacter(wchar_t ch) {
    if (ch == 27) {
      decodeEscape();
    } else if (ch == '\r' || ch == '\n') {
      decoded_.keys.push_back(13);
    } else if (ch == 127 || ch == 8) {
      decoded_.keys.push_back(8);
    } else if (ch < 128) {
      decoded_.keys.push_back(static_cast<int>(ch));
    } else if (utf8Charset()) {
      decoded_.keys.push_back(characterKey(static_cast<char32_t>(ch)));
    } else {
      int pc = unicodeToCp437(static_cast<char32_t>(ch));
      if (pc >= 0x80) decoded_.keys.push_back(pc);  // a character the PC cannot type is dropped
    }
  }

  const std::function<std::optional<KeyInput>()>& ready_;
  const CursesKeyCodes& codes_;
  DecodedKeys decoded_;
};

}  // namespace

DecodedKeys decodeKey(KeyInput first, const std::function<std::optional<KeyInput>()>& ready,
                      const CursesKeyCodes& codes) {
  return KeyDecoder(ready, codes).decode(first);
}

}  // namespace korvinex
