// Shows what a program draws on an 80 x 25 emulated terminal: starts it on a
// pseudo-terminal, types the keys given after it, waits for the screen to
// settle and prints the rows as text, framed, one per line.
//
//   screen_dump build/guide -- Enter PgDn
//
// Keys: Enter, Esc, Up, Down, Left, Right, PgUp, PgDn, Home, End, Tab, or
// any other word, typed as it stands.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "harness/pty_program.h"

int main(int argc, char** argv) {
  const std::map<std::string, std::string_view> named = {{"Enter", xterm::kEnter},
                                                         {"Esc", xterm::kEsc},
                                                         {"Up", xterm::kUp},
                                                         {"Down", xterm::kDown},
                                                         {"Left", xterm::kLeft},
                                                         {"Right", xterm::kRight},
                                                         {"PgUp", xterm::kPageUp},
                                                         {"PgDn", xterm::kPageDown},
                                                         {"Home", xterm::kHome},
                                                         {"End", xterm::kEnd},
                                                         {"Tab", "\t"}};
  std::vector<std::string> program, keys;
  bool inKeys = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--" && !inKeys) {
      inKeys = true;
    } else {
      (inKeys ? keys : program).push_back(arg);
    }
  }
  if (program.empty()) {
    std::cerr << "usage: screen_dump PROGRAM [ARGUMENTS] [-- KEYS]\n";
    return 2;
  }
  PtyProgram shown(program);
  shown.WaitQuiet(300);
  for (const std::string& key : keys) {
    auto found = named.find(key);
    shown.Type(found != named.end() ? found->second : std::string_view(key));
    shown.WaitQuiet(300);
  }
  const VtermScreen& screen = shown.screen();
  const std::string frame = "+" + std::string(static_cast<size_t>(screen.columns()), '-') + "+\n";
  std::cout << frame;
  for (int row = 1; row <= screen.rows(); ++row) std::cout << "|" << screen.RowText(row) << "|\n";
  std::cout << frame;
  shown.Type("q");
  return shown.WaitForExit() == 0 ? 0 : 1;
}
