// For the unit tests of KORVINEX's dialogues: a console on the script
// terminal whose keys are given as a text, in a scratch working directory.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "common/common_test_support.h"
#include "common/console.h"
#include "common/terminal_script.h"

namespace korvinex::testing {

class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string keys) {
    fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ScriptTerminal::Options options;
    options.inputFd = fd_;
    options.pendingInput = std::move(keys);
    auto terminal = std::make_unique<ScriptTerminal>(options);
    terminal_ = terminal.get();
    console_ = std::make_unique<Console>(std::move(terminal), "KORVINEX");
    console_->setBarAttribute(0x70);
    setConsole(console_.get());
  }
  ~ScriptedConsole() {
    setConsole(nullptr);
    console_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  Console& console() { return *console_; }
  int bells() const { return terminal_->bells(); }
  // The text of one screen row, trailing blanks cut.
  std::string row(int r) {
    std::string text;
    for (int c = 0; c < kColumns; ++c)
      text += static_cast<char>(console_->model().at(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

 private:
  int fd_ = -1;
  ScriptTerminal* terminal_ = nullptr;
  std::unique_ptr<Console> console_;
};

}  // namespace korvinex::testing
