// The Windows console edge. A frame is the grid written as one block of cells
// into the edge's own screen buffer; a console attribute is the PC attribute
// byte itself, so each grid cell becomes one console cell. Waiting blocks on
// the console input handle and on an event that the control handler sets, so
// an idle reader uses no processor time. A window made smaller than the
// reader's least size shows the size notice instead, as a terminal does.
#include "console/windows_console/windows_console_edge.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <vector>

#include "common/cp437.h"
#include "console/console_key_events.h"
#include "console/console_state.h"
#include "console/key_codes.h"
#include "console/screen_size.h"
#include "console/size_notice.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the edge must give back, kept where the control handler and the exit
// handler find it.
struct ConsoleTakeover {
  bool open = false;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE userBuffer = INVALID_HANDLE_VALUE;
  HANDLE ownBuffer = INVALID_HANDLE_VALUE;
  HANDLE wake = nullptr;
  DWORD userInputMode = 0;
  std::wstring farewell;
};

ConsoleTakeover takeover;
std::atomic<bool> breakRequested{false};

void GiveConsoleBack() {
  if (!takeover.open) return;
  takeover.open = false;
  SetConsoleMode(takeover.input, takeover.userInputMode);
  SetConsoleActiveScreenBuffer(takeover.userBuffer);
  CloseHandle(takeover.ownBuffer);
  if (!takeover.farewell.empty()) {
    DWORD written = 0;
    WriteConsoleW(takeover.userBuffer, takeover.farewell.data(),
                  static_cast<DWORD>(takeover.farewell.size()), &written, nullptr);
  }
  takeover.farewell.clear();
}

// Ctrl-C and Ctrl-Break are the keyboard break, taken up by the main line;
// a closed window or an ended session gives the console back first, since
// the process ends when the handler returns.
BOOL WINAPI OnConsoleControl(DWORD control) {
  switch (control) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakRequested = true;
      SetEvent(takeover.wake);
      return TRUE;
    default:
      GiveConsoleBack();
      ExitProcess(1);
  }
}

struct WindowSize {
  unsigned columns = 0;
  unsigned rows = 0;
  bool operator==(const WindowSize&) const = default;
};

WindowSize WindowSizeOf(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return {};
  return {static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1),
          static_cast<unsigned>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

// The own buffer made exactly as large as the window, so that it has no
// scroll bars and the frame fills it.
void FitBufferTo(HANDLE buffer, WindowSize size) {
  const COORD wanted{static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)};
  SMALL_RECT window{0, 0, static_cast<SHORT>(size.columns - 1), static_cast<SHORT>(size.rows - 1)};
  // The buffer may never be smaller than the window: shrink whichever first.
  if (!SetConsoleScreenBufferSize(buffer, wanted)) {
    SetConsoleWindowInfo(buffer, TRUE, &window);
    SetConsoleScreenBufferSize(buffer, wanted);
  }
  SetConsoleWindowInfo(buffer, TRUE, &window);
}

bool NoColourAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// The console character of each code page byte, with the book's own glyphs
// where they fit one UTF-16 unit and their stand-ins where they do not.
std::array<WCHAR, 256> ConsoleCharacters(const BookGlyphs& book) {
  std::array<WCHAR, 256> shown{};
  for (unsigned b = 0; b < 256; ++b) {
    char32_t c = ShownCharacter(book, static_cast<uint8_t>(b));
    if (c > 0xFFFF) c = static_cast<unsigned char>(book[b].standIn);
    shown[b] = static_cast<WCHAR>(c);
  }
  return shown;
}

class WindowsConsoleEdge final : public ConsoleEdge {
 public:
  WindowsConsoleEdge(WindowSize size, const BookGlyphs& book)
      : size_(size),
        handedUpRows_(std::min(size.rows, kMostScreenRows)),
        characters_(ConsoleCharacters(book)) {
    typed_.book = book;
  }

  ~WindowsConsoleEdge() override { CloseWindowsConsoleEdge(); }

  void Present(Console& console) override {
    shown_ = &console;
    if (tooSmall_) {
      WriteSizeNotice(console);
      return;
    }
    WriteFrame(console);
    PlaceCursor(console);
  }

  bool KeyWaiting() override {
    TakeInput(0);
    return KeyboardInputTaken();
  }

  bool TypedAhead() override { return KeyWaiting(); }

  InputEvent ReadInput() override {
    for (;;) {
      if (breakRequested.exchange(false)) {
        // The break empties the keyboard buffer, as Ctrl-Break does.
        events_.clear();
        return EventInput(InputEvent::kKeyboardBreak);
      }
      if (!events_.empty()) {
        InputEvent event = events_.front();
        events_.pop_front();
        return event;
      }
      if (ended_) return EventInput(InputEvent::kEndOfInput);
      TakeInput(INFINITE);
    }
  }

  void Sleep(unsigned milliseconds) override {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!breakRequested && Clock::now() < end) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      WaitForSingleObject(takeover.wake, static_cast<DWORD>(left.count()) + 1);
    }
  }

  uint64_t Milliseconds() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
  }

  void Bell() override { MessageBeep(MB_OK); }

  // The text goes out as glyphs, like the grid: only line ends stay controls.
  void Farewell(std::string_view text) override {
    for (char c : text) {
      if (c == '\n')
        takeover.farewell += L"\r\n";
      else if (c == '\r')
        takeover.farewell += L'\r';
      else
        takeover.farewell += characters_[static_cast<uint8_t>(c)];
    }
  }

 private:
  bool KeyboardInputTaken() const {
    return breakRequested || ended_ ||
           std::any_of(events_.begin(), events_.end(),
                       [](const InputEvent& event) { return event.IsKeyboardInput(); });
  }

  // The column of the console where grid column 1 stands: the 80 columns
  // centred in a wider window.
  unsigned LeftMargin() const { return (size_.columns - kScreenColumns) / 2; }

  WORD ConsoleAttribute(uint8_t attribute, const Console& console) const {
    if (!console.colourDisplay) return MonochromeAttribute(attribute);
    // The console has no blinking: with blinking on, bit 7 shows steady.
    if (console.blinkEnabled) attribute &= 0x7F;
    return attribute;
  }

  // The monochrome display in console colours: black on light grey is
  // reverse video, blue on black underlined, black on black nothing, bit 3
  // bright, everything else normal text.
  static WORD MonochromeAttribute(uint8_t attribute) {
    const unsigned foreground = attribute & 0x07;
    const unsigned background = (attribute >> 4) & 0x07;
    if (background == 0x07 && foreground == 0) return 0x70;
    if (background == 0 && foreground == 0) return 0x00;
    WORD look = (attribute & 0x08) ? 0x0F : 0x07;
    if (background == 0 && foreground == 1) look |= COMMON_LVB_UNDERSCORE;
    return look;
  }

  // The whole window blank, in the plain attribute.
  void ClearFrame(const Console& console) {
    frame_.assign(static_cast<size_t>(size_.columns) * size_.rows, CHAR_INFO{});
    for (CHAR_INFO& cell : frame_) {
      cell.Char.UnicodeChar = L' ';
      cell.Attributes = ConsoleAttribute(kPlainAttribute, console);
    }
  }

  void WriteFrameOut() {
    const COORD extent{static_cast<SHORT>(size_.columns), static_cast<SHORT>(size_.rows)};
    SMALL_RECT area{0, 0, static_cast<SHORT>(size_.columns - 1),
                    static_cast<SHORT>(size_.rows - 1)};
    WriteConsoleOutputW(takeover.ownBuffer, frame_.data(), extent, COORD{0, 0}, &area);
  }

  // The notice's lines centred in the window, the cursor hidden; the grid
  // waits behind it.
  void WriteSizeNotice(const Console& console) {
    ClearFrame(console);
    for (const PlacedNoticeLine& line : PlacedSizeNotice(size_.columns, size_.rows)) {
      CHAR_INFO* out = frame_.data() + static_cast<size_t>(line.row) * size_.columns + line.column;
      for (size_t i = 0; i < line.text.size(); ++i)
        out[i].Char.UnicodeChar = static_cast<WCHAR>(static_cast<unsigned char>(line.text[i]));
    }
    WriteFrameOut();
    CONSOLE_CURSOR_INFO hidden{};
    hidden.dwSize = 15;
    hidden.bVisible = FALSE;
    SetConsoleCursorInfo(takeover.ownBuffer, &hidden);
  }

  void WriteFrame(const Console& console) {
    const unsigned rows = std::min<unsigned>(size_.rows, console.screenRows);
    ClearFrame(console);
    const unsigned left = LeftMargin();
    for (unsigned y = 0; y < rows; ++y) {
      const uint8_t* row = console.cells.data() + static_cast<size_t>(y) * kRowBytes;
      CHAR_INFO* out = frame_.data() + static_cast<size_t>(y) * size_.columns + left;
      for (unsigned x = 0; x < kScreenColumns; ++x) {
        out[x].Char.UnicodeChar = characters_[row[2 * x]];
        out[x].Attributes = ConsoleAttribute(row[2 * x + 1], console);
      }
    }
    WriteFrameOut();
  }

  // A start line above the end line hides the cursor; a shape of up to three
  // scan lines is the underline, anything taller a block.
  void PlaceCursor(const Console& console) {
    const CursorShape& shape = console.cursorShape;
    const unsigned row = std::clamp<unsigned>(console.cursorRow, 1, kMostScreenRows) - 1;
    CONSOLE_CURSOR_INFO info{};
    info.bVisible = shape.startLine <= shape.endLine && row < size_.rows;
    info.dwSize = shape.endLine - shape.startLine <= 2 ? 15 : 100;
    if (info.bVisible) {
      const unsigned column = std::clamp<unsigned>(console.cursorColumn, 1, kScreenColumns) - 1;
      SetConsoleCursorPosition(takeover.ownBuffer, COORD{static_cast<SHORT>(LeftMargin() + column),
                                                         static_cast<SHORT>(row)});
    }
    SetConsoleCursorInfo(takeover.ownBuffer, &info);
  }

  // Waits up to `timeoutMs` for console input or the break, then reads and
  // translates every input record that is there.
  void TakeInput(DWORD timeoutMs) {
    HANDLE handles[2] = {takeover.input, takeover.wake};
    const DWORD ready = WaitForMultipleObjects(2, handles, FALSE, timeoutMs);
    if (ready == WAIT_FAILED) {
      ended_ = true;
      return;
    }
    DWORD count = 0;
    while (GetNumberOfConsoleInputEvents(takeover.input, &count) && count > 0) {
      INPUT_RECORD records[64];
      DWORD read = 0;
      if (!ReadConsoleInputW(takeover.input, records, 64, &read) || read == 0) {
        ended_ = true;
        return;
      }
      for (DWORD i = 0; i < read; ++i) Translate(records[i]);
    }
  }

  void Translate(const INPUT_RECORD& record) {
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      FollowWindowSize();
      return;
    }
    if (record.EventType != KEY_EVENT) return;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    if (!k.bKeyDown) return;
    const ConsoleKey pressed{k.wVirtualKeyCode, static_cast<uint16_t>(k.uChar.UnicodeChar),
                             k.dwControlKeyState};
    const TypedKey typed = KeyOfConsoleEvent(pressed, typed_);
    for (WORD n = 0; n < std::max<WORD>(k.wRepeatCount, 1); ++n) Take(typed);
  }

  void Take(const TypedKey& typed) {
    switch (typed.kind) {
      case TypedKey::kNone:
        return;
      case TypedKey::kBreak:
        breakRequested = true;
        return;
      case TypedKey::kRedraw:
        if (shown_) Present(*shown_);
        return;
      case TypedKey::kKey:
        if (!tooSmall_) events_.push_back(KeyInput(typed.key));  // keys at the notice do nothing
        return;
    }
  }

  // A console that tells of a new buffer size (a window dragged larger or
  // smaller) has the own buffer fitted to its window again. Below the least
  // size the notice stands; a new height the reader can use is handed up,
  // only the newest one if several wait.
  void FollowWindowSize() {
    const WindowSize size = WindowSizeOf(takeover.ownBuffer);
    if (size.columns == 0 || size.rows == 0 || size == size_) return;
    FitBufferTo(takeover.ownBuffer, size);
    size_ = size;
    tooSmall_ = !TerminalLargeEnough(size.columns, size.rows);
    if (!tooSmall_) HandUpHeight(size.rows, handedUpRows_, events_);
    if (shown_) Present(*shown_);
  }

  WindowSize size_;
  unsigned handedUpRows_;  // the height the reader was last told
  bool tooSmall_ = false;  // the size notice stands instead of the grid
  std::array<WCHAR, 256> characters_;
  ConsoleKeySettings typed_;
  std::vector<CHAR_INFO> frame_;
  std::deque<InputEvent> events_;
  bool ended_ = false;
  Console* shown_ = nullptr;
};

std::string SizeMessage(WindowSize size) {
  return "The reader needs a console window of at least " + std::to_string(kLeastTerminalColumns) +
         " columns and " + std::to_string(kLeastTerminalRows) + " rows; this one has " +
         std::to_string(size.columns) + " columns and " + std::to_string(size.rows) + " rows.";
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

std::unique_ptr<ConsoleEdge> OpenWindowsConsoleEdge(WindowsConsoleFacts& facts, std::string& error,
                                                    const BookGlyphs& bookGlyphs) {
  if (takeover.open) {
    error = "The console is already in use by this program.";
    return nullptr;
  }
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsConsole(input) || !IsConsole(output)) {
    error = std::string("The reader needs a console: its standard ") +
            (IsConsole(input) ? "output" : "input") + " is not one.";
    return nullptr;
  }
  const WindowSize size = WindowSizeOf(output);
  if (!TerminalLargeEnough(size.columns, size.rows)) {
    error = SizeMessage(size);
    return nullptr;
  }
  HANDLE own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own == INVALID_HANDLE_VALUE) {
    error = "The reader cannot make a screen buffer in this console.";
    return nullptr;
  }
  takeover.input = input;
  takeover.userBuffer = output;
  takeover.ownBuffer = own;
  if (!takeover.wake) takeover.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  GetConsoleMode(input, &takeover.userInputMode);
  // Raw keys: no line editing, no echo, Ctrl-C as a key event, and the
  // window's size changes reported.
  SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  FitBufferTo(own, size);
  SetConsoleActiveScreenBuffer(own);
  takeover.open = true;
  static bool handlersSet = false;
  if (!handlersSet) {
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    std::atexit(GiveConsoleBack);
    handlersSet = true;
  }
  breakRequested = false;
  facts.rows = static_cast<uint8_t>(std::min(size.rows, kMostScreenRows));
  facts.colourDisplay = !NoColourAsked();
  return std::make_unique<WindowsConsoleEdge>(size, bookGlyphs);
}

void CloseWindowsConsoleEdge() {
  GiveConsoleBack();
}
