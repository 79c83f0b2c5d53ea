// Pipe mode. A reader whose output goes to a closed pipe must end quietly, so
// the broken-pipe signal is ignored here and the failed write ends the run.
#include "output/pipe_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "console/glyph_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "output/block_writer.h"
#include "output/output_line.h"

namespace {

constexpr int kRefused = 1;
constexpr int kWriteFailed = 1;

// The code page glyphs whose one-character stand-in loses what they say,
// with the plain form the C library's transliteration gives them.
struct LongForm {
  uint8_t cp437;
  const char* plain;
};
constexpr LongForm kLongForms[] = {
    {0x13, "!!"}, {0x1A, "->"},  {0x1B, "<-"},  {0x1D, "<->"}, {0x91, "ae"},
    {0x92, "AE"}, {0xAB, "1/2"}, {0xAC, "1/4"}, {0xAE, "<<"},  {0xAF, ">>"},
    {0xE1, "ss"}, {0xF1, "+-"},  {0xF2, ">="},  {0xF3, "<="},
};

bool WriteManuscript(BlockWriter& writer, const PipeGlyphs& glyphs) {
  const unsigned margin = ManuscriptMargin().length;
  const unsigned lineCount = Header().lineCount();
  std::string bytes;
  for (unsigned n = 1; n <= lineCount; ++n) {
    bytes.clear();
    AppendShownLine(margin, ExpandLine(static_cast<uint16_t>(n), false), glyphs, bytes);
    if (!writer.Write(bytes)) return false;
  }
  return writer.Flush();
}

// A message for the user; one that cannot be written has nowhere else to go.
void SayOn(int messageFd, std::string_view message) {
  static_cast<void>(WriteFully(messageFd, message));
}

}  // namespace

PipeGlyphs PipeGlyphsFor(bool utf8, const BookGlyphs& book) {
  const GlyphTable shown = utf8 ? Utf8Glyphs(book) : AsciiGlyphs({}, book);
  PipeGlyphs glyphs;
  for (unsigned b = 0; b < 256; ++b) glyphs[b] = shown[b].text();
  if (utf8) return glyphs;
  for (const LongForm& form : kLongForms) {
    if (book[form.cp437].character == 0) glyphs[form.cp437] = form.plain;
  }
  for (unsigned b = 0; b < 256; ++b) {
    if (book[b].character != 0) glyphs[b] = book[b].LongForm();
  }
  return glyphs;
}

void AppendShownLine(unsigned margin, const CountedString& text, const PipeGlyphs& glyphs,
                     std::string& bytes) {
  bytes.append(margin, ' ');
  for (uint8_t c : text) {
    if (IsHiddenTilde(c) || IsAttributeCode(c)) continue;
    bytes += glyphs[c];
  }
  bytes += '\n';
}

int SendManuscriptToStream(int fd, bool utf8, int messageFd) {
  if (!OffersSendToFile(Header().outputPermissions())) {
    SayOn(messageFd, "reader: this manuscript cannot be sent to a file\n");
    return kRefused;
  }
#ifdef SIGPIPE  // Windows has no broken-pipe signal: the write fails
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const PipeGlyphs glyphs = PipeGlyphsFor(utf8, BoundBookProperties().glyphs);
  BlockWriter writer(fd);
  if (WriteManuscript(writer, glyphs)) return 0;
  // A pipe whose reader has gone (head, a pager quit early) took all it
  // wanted; any other failure cut the text short, and the user must know.
  if (writer.error() != EPIPE) {
    SayOn(messageFd, std::string("reader: cannot write the text to standard output: ") +
                         std::strerror(writer.error()) + "\n");
  }
  return kWriteFailed;
}
