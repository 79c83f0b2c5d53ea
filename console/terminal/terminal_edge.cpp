// The terminal edge: the session, the presenter and the key decoder put
// together behind ConsoleEdge. Input is read whenever it is there and decoded
// into a queue of keys; waiting blocks in poll on the terminal and on the
// session's wake-up pipe, so an idle reader uses no processor time.
#include "console/terminal/terminal_edge.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>

#include "console/console_state.h"
#include "console/key_codes.h"
#include "console/screen_size.h"
#include "console/size_notice.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_session.h"
#include "console/terminal/terminal_size.h"
#include "console/utf8_locale.h"

namespace {

using Clock = std::chrono::steady_clock;

bool edgeOpen = false;

unsigned MillisecondsSince(Clock::time_point then) {
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then);
  return static_cast<unsigned>(std::min<long long>(elapsed.count(), 1'000'000));
}

// xterm's alternate-scroll mode: on the alternate screen the wheel sends Up
// and Down keys, which scroll the page, while the mouse, never reported to
// the reader, keeps selecting text. Terminals without it ignore the mode.
constexpr std::string_view kAlternateScrollOn = "\x1b[?1007h";
constexpr std::string_view kAlternateScrollOff = "\x1b[?1007l";

// The modes the reader keeps for its run, each with its undo: the alternate
// screen and its wheel, no autowrap, and on the way out plain attributes and
// the normal cursor.
void EnterReaderModes(const TerminalCapabilities& caps) {
  PushTerminalMode(caps.enterAlternateScreen, caps.exitAlternateScreen);
  if (!caps.enterAlternateScreen.empty()) PushTerminalMode(kAlternateScrollOn, kAlternateScrollOff);
  PushTerminalMode(caps.autoWrapOff, caps.autoWrapOn);
  PushTerminalMode(caps.hideCursor, caps.resetAttributes + caps.lineDrawingOff + caps.showCursor);
}

// What drawing on the terminal needs undone, besides the scroll region:
// where there is no alternate screen to leave, the reader's picture cleared
// in the terminal's own colours, so that the shell goes on from a blank
// screen.
std::string UndoOfDrawing(const TerminalCapabilities& caps) {
  if (caps.enterAlternateScreen.empty()) return caps.resetAttributes + caps.clearScreen;
  return {};
}

// The whole terminal of this height as scroll region again (which also homes
// the cursor), from the terminal's scroll region capability. It depends on
// the size, so it is the session's size undo, which runs first of all.
std::string WholeScrollRegion(const std::string& scrollRegion, unsigned rows) {
  return FormatCapability(scrollRegion, 0, static_cast<int>(rows) - 1);
}

// The cursor style set back to the terminal's own default (DECSCUSR 0, the
// shape the user configured), not to any fixed shape.
std::string UndoOfCursorStyle(const TerminalCapabilities& caps) {
  return FormatCapability(caps.cursorStyle, 0);
}

class TerminalEdge final : public ConsoleEdge {
 public:
  TerminalEdge(PresenterSettings settings, KeyDecoderSettings keys)
      : ringBell_(settings.capabilities.ringBell),
        undoOfDrawing_(UndoOfDrawing(settings.capabilities)),
        undoOfCursorStyle_(UndoOfCursorStyle(settings.capabilities)),
        scrollRegion_(settings.capabilities.scrollRegion),
        size_{settings.terminalColumns, settings.terminalRows},
        handedUpRows_(std::min(settings.terminalRows, kMostScreenRows)),
        glyphs_(settings.utf8 ? Utf8Glyphs() : AsciiGlyphs({})),
        presenter_(std::move(settings)),
        keys_(std::move(keys)) {}

  ~TerminalEdge() override { CloseTerminalEdge(); }

  void Present(Console& console) override {
    shown_ = &console;
    std::string frame = presenter_.Frame(console);
    KeepUndoOf();
    SendToTerminal(frame);
  }

  // One poll, of the terminal and the wake-up pipe: a long command tests
  // often, so the news that signals leave is taken only when the pipe says
  // there is some.
  bool KeyWaiting() override {
    if (!ended_ && WaitForInput(0)) TakeNews();
    return KeyboardInputTaken();
  }

  // Keys typed ahead are those read and decoded already or, when there are
  // none, still in the terminal's buffer, which the same poll finds; the
  // first bytes of a sequence whose end has not come are no key yet.
  bool TypedAhead() override { return KeyboardInputTaken() || KeyWaiting(); }

  InputEvent ReadInput() override {
    for (;;) {
      TakeNews();
      if (keyboardBreak_) {
        // The break empties the keyboard buffer, as Ctrl-Break does.
        keyboardBreak_ = false;
        events_waiting_.clear();
        pending_.clear();
        return EventInput(InputEvent::kKeyboardBreak);
      }
      if (!events_waiting_.empty()) {
        InputEvent event = events_waiting_.front();
        events_waiting_.pop_front();
        return event;
      }
      if (ended_) return EventInput(InputEvent::kEndOfInput);
      WaitForInput(pending_.empty() ? -1 : RemainingSequenceWait());
    }
  }

  void Sleep(unsigned milliseconds) override {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd wake{TerminalWakeFd(), POLLIN, 0};
      poll(&wake, 1, static_cast<int>(left.count()) + 1);
      TakeNews();
    }
  }

  // The steady clock is CLOCK_MONOTONIC, read without a system call.
  uint64_t Milliseconds() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
  }

  void Bell() override { SendToTerminal(ringBell_); }

  // The text goes out as glyphs, like the grid: only line ends stay controls.
  void Farewell(std::string_view text) override {
    std::string shown;
    for (char c : text) {
      if (c == '\n' || c == '\r')
        shown += c;
      else
        shown += glyphs_[static_cast<uint8_t>(c)].text();
    }
    AddFarewell(shown);
  }

 private:
  bool KeyboardInputTaken() const {
    return keyboardBreak_ || ended_ ||
           std::any_of(events_waiting_.begin(), events_waiting_.end(),
                       [](const InputEvent& event) { return event.IsKeyboardInput(); });
  }

  // Signals leave their news for the main line: a repaint, a new size or a
  // break. The pipe is emptied before the flags are read, so news that comes
  // meanwhile wakes the next poll.
  void TakeNews() {
    const bool repaint = TakeRepaintRequest();
    const bool resized = TakeResizeRequest();
    if (TakeBreakRequest()) keyboardBreak_ = true;
    if (resized) FollowTerminalSize();
    if (repaint) presenter_.Invalidate();
    if ((repaint || resized) && shown_) Present(*shown_);
  }

  // Looks at the terminal's size again. A new size goes to the presenter,
  // which repaints the grid it is shown next into it (or the size notice),
  // and to the session, whose undo resets the scroll region for it; a new
  // height the reader can use is handed up as an event.
  void FollowTerminalSize() {
    std::string refused;  // a size the variables give was taken at the start
    const std::optional<TerminalSize> reported = TerminalSizeOf(STDOUT_FILENO, refused);
    if (!reported || *reported == size_) return;
    const TerminalSize size = *reported;
    size_ = size;
    presenter_.SetTerminalSize(size.columns, size.rows);
    if (drawn_) SetSizeUndo(WholeScrollRegion(scrollRegion_, size.rows));
    tooSmall_ = !TerminalLargeEnough(size.columns, size.rows);
    if (!tooSmall_) HandUpHeight(size.rows, handedUpRows_, events_waiting_);
  }

  // Ctrl-L: the whole terminal drawn again from the grid, for its size now.
  void RedrawTerminal() {
    FollowTerminalSize();
    presenter_.Invalidate();
    if (shown_) Present(*shown_);
  }

  // The undo of what a frame changes joins the session's list before the
  // frame goes out, so that every way out from then on gives it back; the
  // cursor style only once the reader has changed it.
  void KeepUndoOf() {
    if (!drawn_) {
      PushTerminalMode("", undoOfDrawing_);
      SetSizeUndo(WholeScrollRegion(scrollRegion_, size_.rows));
    }
    drawn_ = true;
    if (!cursorStyleChanged_ && presenter_.ChangedCursorStyle())
      PushTerminalMode("", undoOfCursorStyle_);
    cursorStyleChanged_ = cursorStyleChanged_ || presenter_.ChangedCursorStyle();
  }

  int RemainingSequenceWait() const {
    unsigned waited = MillisecondsSince(lastByte_);
    return waited >= kSequenceWaitMs ? 0 : static_cast<int>(kSequenceWaitMs - waited);
  }

  // Waits up to `timeoutMs` (-1: for ever) for input or news, reads what is
  // there and decodes it. True when the wake-up pipe has news.
  bool WaitForInput(int timeoutMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeoutMs);
    if (ready > 0 && fds[0].revents) ReadAvailable();
    Decode();
    return ready > 0 && fds[1].revents;
  }

  void ReadAvailable() {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<size_t>(n));
      lastByte_ = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;  // end of input, or the terminal has gone (EIO)
    }
  }

  void Decode() {
    if (pending_.empty()) return;
    unsigned waited = ended_ ? kSequenceWaitMs : MillisecondsSince(lastByte_);
    DecodedKeys decoded = DecodeKeys(pending_, waited, keys_);
    pending_.erase(0, decoded.consumed);
    for (const InputEvent& event : decoded.events) {
      if (event.kind == InputEvent::kKeyboardBreak) {
        keyboardBreak_ = true;
      } else if (IsPlainKey(event, key::kCtrlZ)) {
        SuspendTerminalSession();
      } else if (IsPlainKey(event, key::kCtrlL)) {
        RedrawTerminal();
      } else if (!tooSmall_ || !event.IsKeyboardInput()) {
        events_waiting_.push_back(event);  // keys typed at the size notice do nothing
      }
    }
  }

  static bool IsPlainKey(const InputEvent& event, uint8_t code) {
    return event.kind == InputEvent::kKey && !event.key.extended && event.key.code == code;
  }

  std::string ringBell_;
  std::string undoOfDrawing_;
  std::string undoOfCursorStyle_;
  bool drawn_ = false;
  bool cursorStyleChanged_ = false;
  std::string scrollRegion_;  // the capability, for the undo at every size
  TerminalSize size_;
  unsigned handedUpRows_;  // the height the reader was last told
  bool tooSmall_ = false;  // the size notice stands instead of the grid
  GlyphTable glyphs_;
  Presenter presenter_;
  KeyDecoderSettings keys_;
  std::string pending_;
  Clock::time_point lastByte_ = Clock::now();
  std::deque<InputEvent> events_waiting_;
  bool keyboardBreak_ = false;
  bool ended_ = false;
  Console* shown_ = nullptr;
};

std::string SizeMessage(const TerminalSize& size) {
  return "The reader needs a terminal of at least " + std::to_string(kLeastTerminalColumns) +
         " columns and " + std::to_string(kLeastTerminalRows) + " rows; this one has " +
         std::to_string(size.columns) + " columns and " + std::to_string(size.rows) + " rows.";
}

}  // namespace

std::unique_ptr<ConsoleEdge> OpenTerminalEdge(TerminalFacts& facts, std::string& error,
                                              const BookGlyphs& bookGlyphs) {
  if (edgeOpen) {
    error = "The terminal is already in use by this program.";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = std::string("The reader needs a terminal: its standard ") +
            (isatty(STDIN_FILENO) ? "output" : "input") + " is not one.";
    return nullptr;
  }
  const std::optional<TerminalSize> reported = TerminalSizeOf(STDOUT_FILENO, error);
  if (!reported) return nullptr;
  const TerminalSize size = *reported;
  if (!TerminalLargeEnough(size.columns, size.rows)) {
    error = SizeMessage(size);
    return nullptr;
  }
  PresenterSettings settings;
  KeyDecoderSettings keys;
  std::optional<TerminalCapabilities> caps =
      LoadTerminalCapabilities(nullptr, STDOUT_FILENO, keys.terminalSequences, error);
  if (!caps) return nullptr;
  settings.capabilities = std::move(*caps);
  settings.utf8 = keys.utf8 = EnvironmentNamesUtf8();
  settings.bookGlyphs = bookGlyphs;
  settings.terminalRows = size.rows;
  settings.terminalColumns = size.columns;
  settings.cursorHiddenAtStart = !settings.capabilities.hideCursor.empty();
  settings.depth =
      ColourDepthOf(settings.capabilities, std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
  if (!EnterTerminalSession(STDIN_FILENO, STDOUT_FILENO, error)) return nullptr;
  EnterReaderModes(settings.capabilities);
  facts.rows = static_cast<uint8_t>(std::min(size.rows, kMostScreenRows));
  facts.colourDisplay = settings.depth != ColourDepth::kMonochrome;
  edgeOpen = true;
  return std::make_unique<TerminalEdge>(std::move(settings), std::move(keys));
}

void CloseTerminalEdge() {
  LeaveTerminalSession();
  edgeOpen = false;
}
