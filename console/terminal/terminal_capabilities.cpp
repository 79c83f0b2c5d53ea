// Terminfo look-ups through ncursesw's low-level interface (setupterm,
// tigetstr, tigetnum, tigetflag, tiparm); nothing of curses' screen handling.
#include "console/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string_view>

#include "console/terminal/message_text.h"

namespace {

// Terminfo's delays, $<n>, are for terminals that need time to act; they are
// not sent, since nothing here waits on the terminal.
std::string WithoutPadding(std::string text) {
  // After an erase the text behind the delay slides down to `at`, so the search resumes there and
  // also finds a delay that followed directly. A "$<" without a closing ">" ends the loop and
  // stays in the text.
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

// tigetstr answers (char*)-1 for a name that is no string capability.
std::string StringCapability(const char* name) {
  // tigetstr reads the entry that setupterm loaded, so setupterm must have succeeded before this
  // runs. Null means the entry lacks the capability; both failures come back as an empty string,
  // which the callers take as absent.
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

// Pairs a terminfo name with the member it fills, so that one loop in LoadTerminalCapabilities can
// load every string. A new string capability needs only a row in the table below.
struct StringField {
  const char* name;
  std::string TerminalCapabilities::*field;
};

constexpr StringField kStringFields[] = {
    {"cup", &TerminalCapabilities::cursorAddress},
    {"csr", &TerminalCapabilities::scrollRegion},
    {"indn", &TerminalCapabilities::scrollUpBy},
    {"rin", &TerminalCapabilities::scrollDownBy},
    {"cuf", &TerminalCapabilities::cursorRightBy},
    {"cub", &TerminalCapabilities::cursorLeftBy},
    {"hpa", &TerminalCapabilities::columnAddress},
    {"vpa", &TerminalCapabilities::rowAddress},
    {"dch", &TerminalCapabilities::deleteChars},
    {"ich", &TerminalCapabilities::insertChars},
    {"ech", &TerminalCapabilities::eraseChars},
    {"setaf", &TerminalCapabilities::setForeground},
    {"setab", &TerminalCapabilities::setBackground},
    {"Ss", &TerminalCapabilities::cursorStyle},
    {"clear", &TerminalCapabilities::clearScreen},
    {"el", &TerminalCapabilities::clearToLineEnd},
    {"cuu1", &TerminalCapabilities::cursorUp},
    {"cud1", &TerminalCapabilities::cursorDown},
    {"cub1", &TerminalCapabilities::cursorLeft},
    {"cuf1", &TerminalCapabilities::cursorRight},
    {"dch1", &TerminalCapabilities::deleteChar},
    {"ind", &TerminalCapabilities::scrollUp},
    {"ri", &TerminalCapabilities::scrollDown},
    {"sgr0", &TerminalCapabilities::resetAttributes},
    {"bold", &TerminalCapabilities::bold},
    {"blink", &TerminalCapabilities::blink},
    {"smul", &TerminalCapabilities::underline},
    {"rev", &TerminalCapabilities::reverse},
    {"civis", &TerminalCapabilities::hideCursor},
    {"cnorm", &TerminalCapabilities::showCursor},
    {"smcup", &TerminalCapabilities::enterAlternateScreen},
    {"rmcup", &TerminalCapabilities::exitAlternateScreen},
    {"rmam", &TerminalCapabilities::autoWrapOff},
    {"smam", &TerminalCapabilities::autoWrapOn},
    {"smacs", &TerminalCapabilities::lineDrawingOn},
    {"rmacs", &TerminalCapabilities::lineDrawingOff},
    {"acsc", &TerminalCapabilities::lineDrawingMap},
    {"bel", &TerminalCapabilities::ringBell},
};

// A terminfo key name with the key and modifier bits to report when the terminal sends that
// capability's bytes.
struct KeyCapability {
  const char* name;
  NamedKey key;
  uint8_t modifiers;
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", NamedKey::kUp, 0},
    {"kcud1", NamedKey::kDown, 0},
    {"kcub1", NamedKey::kLeft, 0},
    {"kcuf1", NamedKey::kRight, 0},
    {"khome", NamedKey::kHome, 0},
    {"kend", NamedKey::kEnd, 0},
    {"kpp", NamedKey::kPageUp, 0},
    {"knp", NamedKey::kPageDown, 0},
    {"kich1", NamedKey::kInsert, 0},
    {"kdch1", NamedKey::kDelete, 0},
    {"kcbt", NamedKey::kBackTab, 0},
    {"kf1", NamedKey::kF1, 0},
    {"kf2", NamedKey::kF2, 0},
    {"kf3", NamedKey::kF3, 0},
    {"kf4", NamedKey::kF4, 0},
    {"kf5", NamedKey::kF5, 0},
    {"kf6", NamedKey::kF6, 0},
    {"kf7", NamedKey::kF7, 0},
    {"kf8", NamedKey::kF8, 0},
    {"kf9", NamedKey::kF9, 0},
    {"kf10", NamedKey::kF10, 0},
    {"kf11", NamedKey::kF11, 0},
    {"kf12", NamedKey::kF12, 0},
    {"kPRV5", NamedKey::kPageUp, kCtrl},
    {"kNXT5", NamedKey::kPageDown, kCtrl},
};

// RGB is a flag, a number or a string, as the entry's author chose; Tc is
// tmux's flag for the same.
bool TakesDirectColour() {
  // Asking for a name under the wrong type gives a sentinel rather than an error: (char*)-1 for
  // strings, a negative number for flags and numbers. Hence the pointer comparison here and the
  // tests for greater than 0 below.
  char* rgb = tigetstr(const_cast<char*>("RGB"));
  bool rgbString = rgb != nullptr && rgb != reinterpret_cast<char*>(-1);
  return tigetflag(const_cast<char*>("RGB")) > 0 || tigetnum(const_cast<char*>("RGB")) > 0 ||
         rgbString || tigetflag(const_cast<char*>("Tc")) > 0;
}

// Collects the key sequences in table order. A key the entry lacks yields an empty string and
// drops out at the length test, as does a sequence that does not begin with ESC.
std::vector<KeySequence> TerminfoKeys() {
  std::vector<KeySequence> keys;
  for (const KeyCapability& k : kKeyCapabilities) {
    std::string bytes = StringCapability(k.name);
    // Single bytes are the decoder's own business (Backspace, Tab...).
    if (bytes.size() >= 2 && bytes[0] == '\x1b') keys.push_back({bytes, k.key, k.modifiers});
  }
  return keys;
}

}  // namespace

// A fixed set that needs no terminfo entry. Members not assigned here, such as the line drawing
// strings and the margin flags, keep the defaults of the struct.
TerminalCapabilities XtermCapabilities() {
  // Each value is built as a string first and moved in: assigning the
  // literals directly trips a false overlap warning in g++ 12 at -O2.
  TerminalCapabilities c;
  // %i adds one to both parameters, so callers pass 0-based places: row 4, column 9 becomes ESC [
  // 5 ; 10 H. The sequences that take a count have no %i and send the number as given.
  c.cursorAddress = std::string("\x1b[%i%p1%d;%p2%dH");
  c.scrollRegion = std::string("\x1b[%i%p1%d;%p2%dr");
  c.scrollUpBy = std::string("\x1b[%p1%dS");
  c.scrollDownBy = std::string("\x1b[%p1%dT");
  c.cursorRightBy = std::string("\x1b[%p1%dC");
  c.cursorLeftBy = std::string("\x1b[%p1%dD");
  c.columnAddress = std::string("\x1b[%i%p1%dG");
  c.rowAddress = std::string("\x1b[%i%p1%dd");
  c.deleteChars = std::string("\x1b[%p1%dP");
  c.insertChars = std::string("\x1b[%p1%d@");
  c.eraseChars = std::string("\x1b[%p1%dX");
  c.cursorStyle = std::string("\x1b[%p1%d q");
  // Colours 0 to 7 are written as 3n and those from 8 up as 9 followed by n - 8: colour 1 gives
  // 31, colour 9 gives 91. The background below does the same with 4 and 10, so colour 12 gives
  // 104.
  c.setForeground = std::string("\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m");
  c.setBackground = std::string("\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m");
  c.clearScreen = std::string("\x1b[H\x1b[2J");
  c.clearToLineEnd = std::string("\x1b[K");
  c.cursorUp = std::string("\x1b[A");
  // A line feed moves down only above the bottom margin of the scroll region; on the margin it
  // scrolls, which is why scrollUp holds the same byte. It keeps the column only while the
  // terminal driver does not add a carriage return to it.
  c.cursorDown = std::string("\n");
  c.cursorLeft = std::string("\b");
  c.cursorRight = std::string("\x1b[C");
  c.deleteChar = std::string("\x1b[P");
  c.scrollUp = std::string("\n");
  c.scrollDown = std::string("\x1bM");
  c.resetAttributes = std::string("\x1b[m");
  c.bold = std::string("\x1b[1m");
  c.blink = std::string("\x1b[5m");
  c.underline = std::string("\x1b[4m");
  c.reverse = std::string("\x1b[7m");
  c.hideCursor = std::string("\x1b[?25l");
  c.showCursor = std::string("\x1b[?25h");
  c.enterAlternateScreen = std::string("\x1b[?1049h");
  c.exitAlternateScreen = std::string("\x1b[?1049l");
  c.autoWrapOff = std::string("\x1b[?7l");
  c.autoWrapOn = std::string("\x1b[?7h");
  c.ringBell = std::string("\a");
  c.colours = 16;
  return c;
}

std::optional<TerminalCapabilities> LoadTerminalCapabilities(const char* term, int fd,
                                                             std::vector<KeySequence>& keys,
                                                             std::string& error) {
  keys.clear();
  const char* name = term ? term : std::getenv("TERM");
  if (!name || !*name) {
    error = "The reader needs to know the kind of terminal, but TERM is not set.";
    return std::nullopt;
  }
  // TERM is the user's environment, and the message goes to their terminal.
  const std::string quoted = "\"" + ShownInMessage(name) + "\"";
  const std::string setTerm = "; set TERM to the kind of terminal in use, such as xterm-256color.";
  int status = 0;
  // Another load (of another terminal type) takes the place of the entry
  // read before, which is let go rather than lost.
  if (cur_term) del_curterm(cur_term);
  if (setupterm(const_cast<char*>(name), fd, &status) != OK || status != 1) {
    error = "The terminal type " + quoted + " is not known here (no terminfo entry)" + setTerm;
    return std::nullopt;
  }
  TerminalCapabilities c;
  for (const StringField& f : kStringFields) c.*(f.field) = StringCapability(f.name);
  c.colours = tigetnum(const_cast<char*>("colors"));
  if (c.colours < 0) c.colours = 0;
  c.autoMargins = tigetflag(const_cast<char*>("am")) > 0;
  c.newlineGlitch = tigetflag(const_cast<char*>("xenl")) > 0;
  c.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
  c.directColour = TakesDirectColour();
  // A page cannot be drawn on a terminal that cannot place its cursor (dumb,
  // a printing terminal, an emacs buffer).
  if (c.cursorAddress.empty()) {
    error = "The terminal type " + quoted + " cannot place the cursor" + setTerm;
    return std::nullopt;
  }
  // An entry that names no way to clear gets the one nearly every terminal
  // understands.
  if (c.clearScreen.empty()) c.clearScreen = XtermCapabilities().clearScreen;
  keys = TerminfoKeys();
  return c;
}

// The tests run from strongest to weakest: a non-empty `noColor`, a missing colour setter or fewer
// than 8 colours gives monochrome, even where direct colour is claimed. Otherwise direct colour
// wins over the count, and an entry with 256 colours and no such claim gets kSixteen.
ColourDepth ColourDepthOf(const TerminalCapabilities& caps, const char* colorTerm,
                          const char* noColor) {
  if ((noColor && *noColor) || caps.setForeground.empty() || caps.setBackground.empty() ||
      caps.colours < 8)
    return ColourDepth::kMonochrome;
  // A string_view must not be built from a null pointer, so an unset value becomes an empty claim.
  // The comparison is exact, case included.
  const std::string_view claim = colorTerm ? colorTerm : "";
  if (caps.directColour || claim == "truecolor" || claim == "24bit") return ColourDepth::kDirect;
  return caps.colours >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

// Fills a capability's parameters; one that uses only the first ignores `second`. An absent
// capability gives an empty string, so nothing is sent for it.
std::string FormatCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // tiparm returns a buffer of its own that a later call may overwrite, so the result is copied
  // into a string before returning. Null, its sign of failure, becomes an empty string.
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? text : "";
}
