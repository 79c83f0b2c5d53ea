// Every writing mode (-o, --image, --extract -o) against each kind of file an
// output may already be: devices, FIFOs and sockets are written through and
// stay what they were, links are followed and stay links, and the places
// that cannot be written are named plainly. The nodes are made in the
// scratch folder, never in the machine's /dev.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/binder/binder_fixture.h"

namespace fs = std::filesystem;

namespace {

// What lstat says of a name: its kind, a device's numbers, a link's text.
std::string NodeOf(const fs::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return "nothing";
  if (S_ISCHR(status.st_mode)) {
    return "character device " + std::to_string(major(status.st_rdev)) + "," +
           std::to_string(minor(status.st_rdev));
  }
  if (S_ISBLK(status.st_mode)) {
    return "block device " + std::to_string(major(status.st_rdev)) + "," +
           std::to_string(minor(status.st_rdev));
  }
  if (S_ISFIFO(status.st_mode)) return "FIFO";
  if (S_ISSOCK(status.st_mode)) return "socket";
  if (S_ISDIR(status.st_mode)) return "directory";
  if (S_ISLNK(status.st_mode)) return "link to " + fs::read_symlink(path).string();
  return "regular file";
}

struct Mode {
  const char* name;
  std::function<std::vector<std::string>(const std::string& out)> args;
};

class OutputFile : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    WriteText(dir / "book.src", "@title Outputs\nfirst line\nsecond line\n");
    ASSERT_EQ(RunInProcess({Path("book.src"), "--image", Path("book.img")}).status, 0);
    modes_ = {
        {"-o",
         [this](const std::string& out) {
           return std::vector<std::string>{Path("book.src"), "-o", out};
         }},
        {"--image",
         [this](const std::string& out) {
           return std::vector<std::string>{Path("book.src"), "--image", out};
         }},
        {"--extract -o",
         [this](const std::string& out) {
           return std::vector<std::string>{"--extract", Path("book.img"), "-o", out};
         }},
    };
    // What each mode writes to a plain new file, to compare with what came
    // through a special one.
    fs::create_directory(dir / "expected");
    for (const Mode& mode : modes_) {
      std::string out = (dir / "expected" / "out").string();
      ASSERT_EQ(RunInProcess(mode.args(out)).status, 0) << mode.name;
      expected_.push_back(ReadText(out));
      fs::remove(out);
    }
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // The scratch folder's names that hold a temporary file's mark.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      if (name.find(".binder-") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // Every name in the scratch folder with what it is.
  std::string Nodes() const {
    std::string nodes;
    for (const auto& entry : fs::directory_iterator(dir)) {
      nodes += entry.path().filename().string() + ": " + NodeOf(entry.path()) + "\n";
    }
    return nodes;
  }

  std::vector<Mode> modes_;
  std::vector<std::string> expected_;  // per mode
};

// Reads everything written to a FIFO or a listening socket on a thread of
// its own, until the writer closes it. Neither waits for ever for a writer
// that never comes, even when the name no longer is what it was.
class Drain {
 public:
  // A FIFO: opened for reading when the binder opens it for writing. The
  // FIFO is held by a handle of its own, so that a thread still waiting can
  // be let go through it whatever became of the name.
  explicit Drain(const fs::path& fifo)
      : held_("/proc/self/fd/" + std::to_string(open(fifo.c_str(), O_PATH | O_CLOEXEC))) {
    thread_ = std::thread([this] {
      int fd = open(held_.c_str(), O_RDONLY);
      ReadAll(fd);
      close(fd);
    });
  }
  // A socket listening as `listening`: its first connection within a few
  // seconds is read.
  explicit Drain(int listening) {
    thread_ = std::thread([this, listening] {
      pollfd waiting{listening, POLLIN, 0};
      int fd = poll(&waiting, 1, 5000) == 1 ? accept(listening, nullptr, nullptr) : -1;
      ReadAll(fd);
      close(fd);
      close(listening);
    });
  }
  ~Drain() {
    if (thread_.joinable()) Finish();
  }
  Drain(const Drain&) = delete;
  Drain& operator=(const Drain&) = delete;

  // Lets a thread still waiting for a writer go, then waits for it.
  std::string Finish() {
    if (!held_.empty()) {
      int fd = open(held_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
    thread_.join();
    if (!held_.empty()) close(std::stoi(held_.substr(held_.rfind('/') + 1)));
    return got_;
  }

 private:
  void ReadAll(int fd) {
    char buffer[65536];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) {
      got_.append(buffer, static_cast<size_t>(n));
    }
  }

  std::string held_;  // the FIFO's handle as a name, or empty for a socket
  std::string got_;
  std::thread thread_;
};

sockaddr_un AddressOf(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

int ListeningSocket(const fs::path& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = AddressOf(path);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(OutputFile, DevicesAreWrittenThroughAndStayDevices) {
  if (geteuid() != 0) GTEST_SKIP() << "making device nodes takes root (mknod)";
  ASSERT_EQ(mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  // A disk is never written: a loop device's node, never opened.
  ASSERT_EQ(mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
  for (const Mode& mode : modes_) {
    SCOPED_TRACE(mode.name);
    // Bound and thrown away.
    BinderResult thrown = RunInProcess(mode.args(Path("null")));
    EXPECT_EQ(thrown.status, 0) << thrown.err;
    EXPECT_EQ(thrown.err, "");
    EXPECT_EQ(NodeOf(dir / "null"), "character device 1,3");
    // A device that takes nothing is a failed write, never a success.
    BinderResult full = RunInProcess(mode.args(Path("full")));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "binder: cannot write " + Path("full") + ": No space left on device\n");
    EXPECT_EQ(NodeOf(dir / "full"), "character device 1,7");
    BinderResult disk = RunInProcess(mode.args(Path("disk")));
    EXPECT_EQ(disk.status, 1);
    EXPECT_EQ(disk.err,
              "binder: " + Path("disk") + " is a block device; the binder writes no disk\n");
    EXPECT_EQ(NodeOf(dir / "disk"), "block device 7,200");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

TEST_F(OutputFile, FifosAndSocketsGetTheWholeOutputAndStayWhatTheyWere) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  for (size_t m = 0; m < modes_.size(); ++m) {
    SCOPED_TRACE(modes_[m].name);
    Drain fifo(dir / "fifo");
    BinderResult toFifo = RunInProcess(modes_[m].args(Path("fifo")));
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(fifo.Finish() == expected_[m]);
    EXPECT_EQ(NodeOf(dir / "fifo"), "FIFO");

    fs::remove(dir / "socket");
    int listening = ListeningSocket(dir / "socket");
    ASSERT_GE(listening, 0) << std::strerror(errno);
    Drain socket(listening);
    BinderResult toSocket = RunInProcess(modes_[m].args(Path("socket")));
    EXPECT_EQ(toSocket.status, 0) << toSocket.err;
    EXPECT_TRUE(socket.Finish() == expected_[m]);
    EXPECT_EQ(NodeOf(dir / "socket"), "socket");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  // Nobody listening is a plain failure, and the socket stays.
  BinderResult refused = RunInProcess(modes_[1].args(Path("socket")));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "binder: cannot write " + Path("socket") + ": Connection refused\n");
  EXPECT_EQ(NodeOf(dir / "socket"), "socket");
}

TEST_F(OutputFile, LinksAreFollowedAndStayLinks) {
  fs::create_directory(dir / "sub");
  for (size_t m = 0; m < modes_.size(); ++m) {
    SCOPED_TRACE(modes_[m].name);
    WriteText(dir / "sub" / "target", "old");
    fs::remove(dir / "sub" / "new");
    for (const char* name : {"link", "chain", "relative", "dangling"}) fs::remove(dir / name);
    fs::create_symlink(dir / "sub" / "target", dir / "link");
    fs::create_symlink("link", dir / "chain");                  // a link to a link
    fs::create_symlink("sub/target", dir / "relative");         // read from the link's folder
    fs::create_symlink(dir / "sub" / "new", dir / "dangling");  // a file to make
    struct Case {
      const char* name;
      fs::path written;  // where the contents must land
    };
    for (const Case& c :
         {Case{"link", dir / "sub" / "target"}, Case{"chain", dir / "sub" / "target"},
          Case{"relative", dir / "sub" / "target"}, Case{"dangling", dir / "sub" / "new"}}) {
      SCOPED_TRACE(c.name);
      std::string before = NodeOf(dir / c.name);
      WriteText(dir / "sub" / "target", "old");
      BinderResult r = RunInProcess(modes_[m].args(Path(c.name)));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(NodeOf(dir / c.name), before);
      EXPECT_EQ(NodeOf(c.written), "regular file");
      EXPECT_TRUE(ReadText(c.written) == expected_[m]);
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

TEST_F(OutputFile, WhatCannotBeWrittenIsNamedPlainly) {
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "folder", dir / "folder-link");
  fs::create_symlink(dir / "gone" / "out", dir / "lost-link");
  struct Case {
    std::string out;
    std::string message;
  };
  const Case cases[] = {
      {Path("folder"), Path("folder") + " is a directory"},
      {Path("folder-link"), Path("folder-link") + " is a directory"},
      {Path("gone") + "/out",
       "cannot write " + Path("gone") + "/out: no such folder " + Path("gone")},
      {Path("lost-link"), "cannot write " + Path("lost-link") + " (a link to " + Path("gone") +
                              "/out): no such folder " + Path("gone")},
      {Path("book.src") + "/out",
       "cannot write " + Path("book.src") + "/out: " + Path("book.src") + " is not a folder"},
  };
  for (const Mode& mode : modes_) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + " " + c.out);
      std::string before = NodeOf(c.out);
      BinderResult r = RunInProcess(mode.args(c.out));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "binder: " + c.message + "\n");
      EXPECT_EQ(NodeOf(c.out), before);
    }
  }
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Standard output named as a file is the pipe it stands for, written
// through: the image arrives whole at the other end. (Named through /proc,
// not /dev/stdout, so that a binder that renamed over its output could not
// harm the machine's /dev.)
TEST_F(OutputFile, StandardOutputIsWrittenThroughToItsPipe) {
  for (size_t m : {size_t{1}, size_t{2}}) {
    SCOPED_TRACE(modes_[m].name);
    BinderResult r = RunProgram(BinaryDir() / "bin" / "binder", modes_[m].args("/proc/self/fd/1"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == expected_[m]) << r.out.size() << " bytes";
  }
}

// Standard output that is a file, named by a link, is written as the shell
// opened it: after >> the output is appended and what was there stays.
TEST_F(OutputFile, StandardOutputThatIsAFileIsWrittenAsItWasOpened) {
  for (size_t m = 0; m < modes_.size(); ++m) {
    SCOPED_TRACE(modes_[m].name);
    WriteText(dir / "log", "kept\n");
    int log = open(Path("log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(log, 0);
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(log, STDOUT_FILENO);
    close(log);
    BinderResult r = RunInProcess(modes_[m].args("/proc/self/fd/1"));
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadText(dir / "log") == "kept\n" + expected_[m]);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// Two outputs that lead to one file, through a link to a file not made yet,
// are refused as two names of one file are.
TEST_F(OutputFile, OutputsThatLeadToOneNewFileAreRefused) {
  fs::create_symlink("new", dir / "to-new");
  BinderResult r = RunInProcess({Path("book.src"), "-o", Path("to-new"), "--image", Path("new")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "binder: -o and --image name the same file, " + Path("to-new") +
                       "; nothing was written\n");
  EXPECT_FALSE(fs::exists(dir / "new"));
}

// An input is never written over, whatever kind of file it is: the command is
// refused before anything is opened, so a FIFO is not even waited on.
TEST_F(OutputFile, AnOutputThatIsAnInputIsRefusedWhateverItsKind) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "fifo-link");
  fs::create_symlink(dir / "book.img", dir / "image-link");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<Case> cases = {
      {{Path("fifo"), "-o", Path("fifo-link")}, "is the same file as the source " + Path("fifo")},
      {{Path("fifo-link"), "--image", Path("fifo")},
       "is the same file as the source " + Path("fifo-link")},
      {{"--extract", Path("image-link"), "-o", Path("book.img")},
       "is the same file as the file it extracts from " + Path("image-link")},
  };
  if (geteuid() == 0) {
    ASSERT_EQ(mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    cases.push_back({{Path("book.src"), "-o", Path("null"), "--reader", Path("null")},
                     "is the same file as the reader it copies " + Path("null")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string before = Nodes();
    BinderResult r = RunInProcess(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message + "; nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(Nodes(), before);
  }
  EXPECT_EQ(ReadText(dir / "book.src"), "@title Outputs\nfirst line\nsecond line\n");
}

}  // namespace
