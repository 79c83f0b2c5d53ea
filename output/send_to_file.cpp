// The T command: the range question, the file name (remembered for the run),
// the overwrite question, then the lines written through a 1024-byte block
// while the bottom row shows where they go. Esc between lines, or while the
// file takes nothing (a FIFO whose reader has stopped reading), abandons the
// file and deletes it; a file that takes nothing for the stall limit is a
// write error.
#include "output/send_to_file.h"

#include <string>

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "output/block_writer.h"
#include "output/output_line.h"
#include "output/output_state.h"
#include "output/text_file.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/key_question.h"
#include "viewer/display/line_range.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kFileNameCapacity = 80;

// Asks for the name with the remembered one offered; false after Esc.
bool AskFileName() {
  std::optional<CountedString> answer =
      AskText(Counted("Filename to send to: "), TheOutput().sendFileName);
  if (!answer) {
    DrawStatusBars();
    return false;
  }
  Truncate(*answer, kFileNameCapacity);
  TheOutput().sendFileName = *answer;
  return true;
}

// True when the user lets an existing file be overwritten (Y or Enter).
bool AllowOverwrite() {
  ShowCursor();
  MoveCursor(1, View().screenRows);
  DrawStatusBars();
  const uint8_t answer = AskSingleKey(Counted(" File already exists, Overwrite? (Y/N) Y "),
                                      {'Y', 'N', key::kEnter, key::kEsc});
  UseBodyAttribute();
  DrawStatusBars();
  return answer == 'Y' || answer == key::kEnter;
}

void ReportCannotCreate() {
  CountedString message = Counted("Cannot create ");
  AppendText(message, TheOutput().sendFileName);
  ShowMessageUntilEsc(message);
  DrawStatusBars();
}

void ShowProgressLine() {
  CountedString line = Counted(" . . . sending text to ");
  AppendText(line, UpperCaseString(TheOutput().sendFileName));
  AppendChar(line, ' ');
  PutText(1, View().screenRows, TheViewer().promptAttribute, line);
}

// A file that could not be written whole: it keeps what reached it.
void ReportWriteError(int fd) {
  ShowMessageUntilEsc(Counted("File write error"));
  static_cast<void>(CloseTextFile(fd));  // the loss is shown already
  DrawStatusBars();
}

// Reads a key typed during the sending; true when it is a plain Esc.
bool EscTyped() {
  if (!KeyWaiting()) return false;
  const KeyPress key = ReadKeyPress();
  return key.code == key::kEsc && !key.extended;
}

enum class SendEnd { kDone, kWriteFailed, kCancelled };

// How a write of the sending ended, once it did not go out whole.
SendEnd EndOfFailedWrite(const BlockWriter& writer) {
  return writer.stopped() ? SendEnd::kCancelled : SendEnd::kWriteFailed;
}

SendEnd SendLines(BlockWriter& writer) {
  if (!writer.Write(kTextFileOpening)) return EndOfFailedWrite(writer);
  const CountedString margin = TheViewer().marginString;
  std::string bytes;
  for (unsigned n = TheViewer().range.first; n <= TheViewer().range.last; ++n) {
    bytes.clear();
    AppendTextFileLine(MarginedLine(margin, static_cast<uint16_t>(n)), bytes);
    writer.Write(bytes);
    if (writer.stopped() || EscTyped()) return SendEnd::kCancelled;
    if (writer.failed()) return SendEnd::kWriteFailed;
  }
  // The last block goes out here; losing it loses the end of the file.
  return writer.Flush() ? SendEnd::kDone : EndOfFailedWrite(writer);
}

void SendToPath(int fd, const std::string& path) {
  ShowProgressLine();
  BlockWriter writer(fd, EscTyped);
  switch (SendLines(writer)) {
    case SendEnd::kWriteFailed:
      ReportWriteError(fd);
      return;
    case SendEnd::kCancelled:
      DiscardTextFile(fd, path);
      DrawStatusBars();
      DrawPage();
      return;
    case SendEnd::kDone:
      if (!CloseTextFile(fd)) {
        ShowMessageUntilEsc(Counted("File write error"));
      }
      DrawStatusBars();
      return;
  }
}

}  // namespace

void SendToFile() {
  if (!ChooseOutputRange() || !AskFileName()) return;
  const std::optional<std::string> path = PathOfFileName(TheOutput().sendFileName);
  if (!path) {
    ReportCannotCreate();
    return;
  }
  // A FIFO or a device is opened before the question: one that cannot take
  // the text (a FIFO that nobody reads, a terminal) is refused at once, and
  // a FIFO's reader must not see a writer come and go meanwhile.
  const bool special = IsFifoOrDevice(*path);
  int fd = special ? CreateTextFile(*path) : -1;
  if (special && fd < 0) {
    ReportCannotCreate();
    return;
  }
  if (FileExists(*path) && !AllowOverwrite()) {
    if (fd >= 0) static_cast<void>(CloseTextFile(fd));  // nothing was written
    return;
  }
  if (!special) fd = CreateTextFile(*path);
  if (fd < 0) {
    ReportCannotCreate();
    return;
  }
  SendToPath(fd, *path);
}
