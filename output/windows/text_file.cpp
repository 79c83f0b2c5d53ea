// File operations on a Windows file system, through the C runtime's
// descriptors. Files are written in binary: a sent file's line ends are the
// CR LF the reader writes on every machine, never doubled by a text mode,
// so a file sent on Windows and one sent on Linux are the same bytes. A
// console is never written to. Windows files do
// not block a writer, and a file open in the reader cannot be removed, so a
// discarded file is closed before it goes.
#include "output/text_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace {

bool StatOf(const std::string& path, struct _stat64& facts) {
  return ::_stat64(path.c_str(), &facts) == 0;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct _stat64 facts {};
  return StatOf(path, facts) && (facts.st_mode & _S_IFMT) != _S_IFDIR;
}

bool IsFifoOrDevice(const std::string& path) {
  struct _stat64 facts {};
  if (!StatOf(path, facts)) return false;
  const auto kind = facts.st_mode & _S_IFMT;
  return kind == _S_IFCHR || kind == _S_IFIFO;
}

int CreateTextFile(const std::string& path) {
  const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                         _S_IREAD | _S_IWRITE);
  if (fd >= 0 && ::_isatty(fd)) {
    ::_close(fd);
    return -1;
  }
  return fd;
}

bool CloseTextFile(int fd) {
  return ::_close(fd) == 0;
}

void DiscardTextFile(int fd, const std::string& path) {
  struct _stat64 opened {};
  const bool regular = ::_fstat64(fd, &opened) == 0 && (opened.st_mode & _S_IFMT) == _S_IFREG;
  ::_close(fd);
  if (regular) ::_unlink(path.c_str());
}
