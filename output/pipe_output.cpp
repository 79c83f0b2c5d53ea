// Pipe mode. A reader whose output goes to a closed pipe must end quietly, so
// the broken-pipe signal is ignored here and the failed write ends the run.
#include "output/pipe_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "output/block_writer.h"
#include "output/output_line.h"

namespace {

constexpr int kRefused = 1;
constexpr int kWriteFailed = 1;

bool WriteManuscript(BlockWriter& writer, const GlyphTable& glyphs) {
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

}  // namespace

void AppendShownLine(unsigned margin, const CountedString& text, const GlyphTable& glyphs,
                     std::string& bytes) {
  bytes.append(margin, ' ');
  for (uint8_t c : text) {
    if (c == code::kHidden || IsAttributeCode(c)) continue;
    bytes += glyphs[c].text();
  }
  bytes += '\n';
}

int SendManuscriptToStream(int fd, bool utf8, int messageFd) {
  if (!OffersSendToFile(Header().outputPermissions())) {
    WriteFully(messageFd, "reader: this manuscript cannot be sent to a file\n");
    return kRefused;
  }
  std::signal(SIGPIPE, SIG_IGN);
  const GlyphTable glyphs = utf8 ? Utf8Glyphs() : AsciiGlyphs({});
  BlockWriter writer(fd);
  if (WriteManuscript(writer, glyphs)) return 0;
  // A pipe whose reader has gone (head, a pager quit early) took all it
  // wanted; any other failure cut the text short, and the user must know.
  if (writer.error() != EPIPE) {
    WriteFully(messageFd, std::string("reader: cannot write the text to standard output: ") +
                              std::strerror(writer.error()) + "\n");
  }
  return kWriteFailed;
}
