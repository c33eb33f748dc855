// For the dialogue tests: the one console of the program on a script
// terminal whose keys are given as a text, with its screen log in a file of
// the test's own (in the current directory, normally a ScratchDirectory),
// and the screen read back as text.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/charset.h"
#include "common/console.h"
#include "common/terminal_script.h"
#include "common/testing/test_support.h"

namespace korvinex::testing {

class ScriptedConsole {
 public:
  struct Options {
    std::string program = "KORVINEX";  // the screen log's name for the program
    uint8_t barAttribute = 0x70;
    std::string screenLog = "screen.log";  // empty: no screen log
    bool logAttributes = false;
  };

  // keys: the key script, read as a file would be (prefixed "typed while
  // busy" keys included). The console becomes the program's console.
  ScriptedConsole(std::string_view keys, Options options) {
    char name[] = "/tmp/korvinex-keys-XXXXXX";
    fd_ = mkstemp(name);
    unlink(name);
    if (!keys.empty()) (void)!::write(fd_, keys.data(), keys.size());
    lseek(fd_, 0, SEEK_SET);
    logPath_ = options.screenLog;
    ScriptTerminal::Options terminalOptions;
    terminalOptions.program = options.program;
    terminalOptions.inputFd = fd_;
    terminalOptions.screenLog = options.screenLog;
    terminalOptions.logAttributes = options.logAttributes;
    auto terminal = std::make_unique<ScriptTerminal>(terminalOptions);
    terminal_ = terminal.get();
    console_ = std::make_unique<Console>(std::move(terminal), options.program);
    console_->setBarAttribute(options.barAttribute);
    setConsole(console_.get());
  }
  explicit ScriptedConsole(std::string_view keys, std::string program = "KORVINEX",
                           uint8_t barAttribute = 0x70)
      : ScriptedConsole(keys,
                        Options{.program = std::move(program), .barAttribute = barAttribute}) {}
  ~ScriptedConsole() {
    setConsole(nullptr);
    console_.reset();
    close(fd_);
  }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  Console& console() { return *console_; }
  int bells() const { return terminal_->bells(); }
  // Row r of the screen as text, trailing blanks cut.
  std::string row(int r) const {
    std::string text = wholeRow(r);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // Row r with all its 80 characters.
  std::string wholeRow(int r) const {
    std::string text;
    for (int c = 0; c < kColumns; ++c)
      text += static_cast<char>(console_->model().at(r, c).character);
    return text;
  }
  // Row r as the user sees it, in UTF-8, trailing blanks cut: each cell's
  // glyph and mark, a wide character once.
  std::string shownRow(int r) const {
    std::string text;
    for (int c = 0; c < kColumns; ++c) {
      const ScreenModel::Cell& cell = console_->model().at(r, c);
      if (cell.character == kRightHalf) continue;
      appendUtf8(text, ScreenModel::glyphOf(cell));
      if (cell.mark != 0) appendUtf8(text, cell.mark);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The rows of the screen, each as row() gives it and ended by "\n".
  std::string screenText() const {
    std::string text;
    for (int r = 0; r < kRows; ++r) text += row(r) + "\n";
    return text;
  }
  // Everything the screen log holds so far.
  std::string log() const { return readHostFile(logPath_); }

 private:
  int fd_ = -1;
  std::string logPath_;
  ScriptTerminal* terminal_ = nullptr;
  std::unique_ptr<Console> console_;
};

}  // namespace korvinex::testing
