// Pipe mode. A reader whose output goes to a closed pipe must end quietly, so
// the broken-pipe signal is ignored here and the failed write ends the run.
#include "output/pipe_output.h"

#include <csignal>
#include <string>

#include "manuscript/manuscript_image.h"
#include "output/block_writer.h"
#include "output/output_line.h"

namespace {

constexpr int kRefused = 1;
constexpr int kWriteFailed = 1;

bool WriteManuscript(BlockWriter& writer) {
  if (!writer.Write(kTextFileOpening)) return false;
  const CountedString margin = ManuscriptMargin();
  const unsigned lineCount = Header().lineCount();
  std::string bytes;
  for (unsigned n = 1; n <= lineCount; ++n) {
    bytes.clear();
    AppendTextFileLine(MarginedLine(margin, static_cast<uint16_t>(n)), bytes);
    if (!writer.Write(bytes)) return false;
  }
  return writer.Flush();
}

}  // namespace

int SendManuscriptToStream(int fd, int messageFd) {
  if (!OffersSendToFile(Header().outputPermissions())) {
    WriteFully(messageFd, "reader: this manuscript cannot be sent to a file\n");
    return kRefused;
  }
  std::signal(SIGPIPE, SIG_IGN);
  BlockWriter writer(fd);
  return WriteManuscript(writer) ? 0 : kWriteFailed;
}
