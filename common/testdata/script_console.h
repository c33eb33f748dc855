// For the dialogue tests: the one console on a script terminal whose keys
// are given as a text, with the screen log in a file of the test's own.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/common_test_support.h"
#include "common/console.h"
#include "common/terminal_script.h"

namespace korvinex::testing {

class ScriptConsole {
 public:
  // keys: the key script; the log goes to a file in the current directory.
  explicit ScriptConsole(std::string_view keys, std::string program = "TEST") {
    char name[] = "/tmp/korvinex-keys-XXXXXX";
    fd_ = mkstemp(name);
    unlink(name);
    if (!keys.empty()) (void)!::write(fd_, keys.data(), keys.size());
    lseek(fd_, 0, SEEK_SET);
    logPath_ = "screen.log";
    ScriptTerminal::Options options;
    options.program = program;
    options.inputFd = fd_;
    options.screenLog = logPath_;
    auto terminal = std::make_unique<ScriptTerminal>(options);
    terminal_ = terminal.get();
    console_ = std::make_unique<Console>(std::move(terminal), program);
    setConsole(console_.get());
  }
  ~ScriptConsole() {
    setConsole(nullptr);
    console_.reset();
    close(fd_);
  }
  ScriptConsole(const ScriptConsole&) = delete;
  ScriptConsole& operator=(const ScriptConsole&) = delete;

  Console& get() { return *console_; }
  int bells() const { return terminal_->bells(); }
  // Row r of the screen as text, trailing blanks cut.
  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < kColumns; ++c)
      text += static_cast<char>(console_->model().at(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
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
