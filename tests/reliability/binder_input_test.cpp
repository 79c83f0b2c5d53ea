// The built binder against hostile inputs and a hostile environment: images
// it must not extract, inputs too large or endless, a memory limit, a file
// size limit, and the signals that end it while it writes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/built_program.h"
#include "manuscript/image_validation.h"
#include "tests/reliability/reliability_fixture.h"

namespace {

// ---- Running the binder as a child process ----

struct BinderRun {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it
  std::string errors;
};

std::string TextOf(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Starts the built binder with `args`, its standard output thrown away and
// its errors into `folder`/errors.txt; `prepare` runs in the child first.
pid_t StartBinder(const fs::path& folder, const std::vector<std::string>& args,
                  const std::function<void()>& prepare = {}) {
  const std::string program = BuiltProgram("bin/binder");
  const std::string errors = (folder / "errors.txt").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open("/dev/null", O_WRONLY);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (prepare) prepare();
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

BinderRun Outcome(const fs::path& folder, int raw) {
  BinderRun run;
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) run.signal = WTERMSIG(raw);
  run.errors = TextOf(folder / "errors.txt");
  fs::remove(folder / "errors.txt");
  return run;
}

BinderRun RunBinder(const fs::path& folder, const std::vector<std::string>& args,
                    const std::function<void()>& prepare = {}) {
  int raw = 0;
  waitpid(StartBinder(folder, args, prepare), &raw, 0);
  return Outcome(folder, raw);
}

std::function<void()> Limit(int resource, rlim_t bytes) {
  return [=] {
    const rlimit limit{bytes, bytes};
    setrlimit(resource, &limit);
  };
}

// The names in `folder`, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- Images that extract must refuse ----

void WriteImageFile(const fs::path& path, const ManuscriptImage& image) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.bytes.data()), layout::kImageSize);
}

// An uncompressed image whose `lineCount` lines start `step` bytes apart in
// a text block of "░" cut into lines of `length` by carriage returns.
std::unique_ptr<ManuscriptImage> LinesOfBlock(unsigned lineCount, unsigned step,
                                              unsigned length = 255) {
  auto image = std::make_unique<ManuscriptImage>();
  ManuscriptHeader h = HeaderOf(*image);
  h.setReservedByte(1);
  h.setMenuStyle(1);
  h.setLineCount(static_cast<uint16_t>(lineCount));
  h.setReservedWord(1, static_cast<uint16_t>(lineCount));
  for (unsigned n = 1; n <= lineCount; ++n)
    h.setLineOffset(n, static_cast<uint16_t>(step * (n - 1)));
  uint8_t* block = image->bytes.data() + layout::kHeaderSize;
  for (size_t at = 0; at < layout::kTextBlockSize; ++at)
    block[at] = at % (length + 1) == length ? 13 : 0xB0;
  return image;
}

BinderRun Extract(const fs::path& folder, const ManuscriptImage& image, const fs::path& output) {
  const fs::path input = folder / "damaged.img";
  WriteImageFile(input, image);
  return RunBinder(folder, {"--extract", input.string(), "-o", output.string()});
}

TEST(BinderInput, AnImageWhoseLinesOverlapIsNotExtracted) {
  ScratchFolder folder;
  for (unsigned lineCount : {2u, 16800u}) {
    SCOPED_TRACE(std::to_string(lineCount) + " lines");
    // Every line starts one byte after the one before, in one line that
    // fills the block.
    const auto image = LinesOfBlock(lineCount, 1, layout::kTextBlockSize - 1);
    ASSERT_EQ(ValidateImage(*image), "");  // the reader itself would show it
    const fs::path output = folder.path / "source.txt";
    const BinderRun run = Extract(folder.path, *image, output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("lines overlap"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST(BinderInput, LinesThatFillTheBlockOnceAreExtracted) {
  ScratchFolder folder;
  // 252 lines of 255 characters: as much text as an image can hold.
  const auto image = LinesOfBlock(252, 256);
  const fs::path output = folder.path / "source.txt";
  const BinderRun run = Extract(folder.path, *image, output);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::string expected;
  for (int i = 0; i < 255; ++i) expected += "░";
  EXPECT_NE(TextOf(output).find("\n" + expected + "\n" + expected + "\n"), std::string::npos);
}

// The reader starts with a margin of 189 or a menu style of 0; a source
// cannot give either, so extract says which field stops it.
TEST(BinderInput, AnImageWithSettingsNoSourceCanGiveIsNotExtracted) {
  ScratchFolder folder;
  auto image = LinesOfBlock(2, 256);
  HeaderOf(*image).setLeftMargin(189);
  ASSERT_EQ(ValidateImage(*image), "");
  const fs::path output = folder.path / "source.txt";
  const BinderRun run = Extract(folder.path, *image, output);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("its margin is 189, where @margin takes 0 to 79, so its source could "
                            "not be bound again"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(output));
}

// ---- Inputs too large or endless, under a memory limit ----

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr size_t kSourceLimit = size_t{2} << 20;

struct LargeInputCase {
  const char* name;
  const char* fill;  // the input's repeated text; empty: /dev/zero itself
  size_t bytes;      // its size
  bool sparse;       // a file of that size with no data written
  const char* role;  // "source", "markdown", "stdin", "reader" or "extract"
  unsigned memory;   // the limit of the binder's address space, in MiB
  int status;
  const char* message;
};

void PrintTo(const LargeInputCase& c, std::ostream* out) {
  *out << c.name;
}

class LargeInputs : public testing::TestWithParam<LargeInputCase> {};

// Each input is read under a memory limit far below what reading it whole,
// or keeping a message for each of its faults, would take.
TEST_P(LargeInputs, EndInAMessageWithinTheMemoryLimit) {
  const LargeInputCase& c = GetParam();
  // The address sanitizer reserves far more address space than the limit:
  // there the inputs too large are only refused, and those read left out.
  const bool read = c.bytes <= kSourceLimit && (c.sparse || *c.fill != 0);
  if (kAddressSanitizer && read) GTEST_SKIP() << "no memory limit under the address sanitizer";
  ScratchFolder folder;
  const std::string role = c.role;
  const fs::path source = folder.path / "book.txt";
  std::string input = "/dev/zero";
  if (c.sparse || *c.fill != '\0')
    input = (folder.path / (role == "markdown" ? "in.md" : "in")).string();
  if (c.sparse) {
    std::ofstream(input).close();
    fs::resize_file(input, c.bytes);
  } else if (*c.fill != '\0') {
    std::string text;
    text.reserve(c.bytes);
    while (text.size() < c.bytes) text += c.fill;
    text.resize(c.bytes);
    WriteFile(input, text);
  }
  WriteFile(source, "A line\n");
  const std::string output = (folder.path / "out").string();
  std::vector<std::string> args = {"--check", input};
  if (role == "stdin") args = {"--check", "-"};
  if (role == "reader") args = {source.string(), "-o", output, "--reader", input};
  if (role == "extract") args = {"--extract", input, "-o", output};
  const rlim_t memory = rlim_t{c.memory} << 20;
  const BinderRun run = RunBinder(folder.path, args, [&] {
    if (!kAddressSanitizer) Limit(RLIMIT_AS, memory)();
    if (role == "stdin") dup2(open("/dev/zero", O_RDONLY), 0);
  });
  EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
  EXPECT_EQ(run.status, c.status) << run.errors;
  EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors.substr(0, 2000);
  EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeInputs,
    testing::Values(
        // Just under the limit: every byte a fault, every byte a line, one
        // line of all of it, a Markdown paragraph for every three bytes.
        LargeInputCase{"NulBytes", "\0", kSourceLimit, true, "source", 64, 1,
                       "more errors not shown"},
        LargeInputCase{"UnknownCodes", "{q}", kSourceLimit - 1, false, "source", 64, 1,
                       "more errors not shown"},
        LargeInputCase{"EmptyLines", "\n", kSourceLimit, false, "source", 320, 1,
                       "too many lines: the source has 2,097,152 text lines"},
        LargeInputCase{"OneLongLine", "x", kSourceLimit, false, "source", 64, 1,
                       "would be cut here, at 255"},
        LargeInputCase{"MarkdownParagraphs", "a\n\n", kSourceLimit, false, "markdown", 768, 1,
                       "too many lines"},
        // Over it, by one byte or without end.
        LargeInputCase{"OneByteOver", "x", kSourceLimit + 1, false, "source", 64, 1,
                       "is larger than 2,097,152 bytes, the most a source may have"},
        LargeInputCase{"HugeSparseSource", "", size_t{1} << 40, true, "source", 64, 1,
                       "is larger than 2,097,152 bytes, the most a source may have"},
        LargeInputCase{"EndlessSource", "", 0, false, "source", 64, 1,
                       "/dev/zero is larger than 2,097,152 bytes, the most a source may have"},
        LargeInputCase{"EndlessStandardInput", "", 0, false, "stdin", 64, 1,
                       "<stdin> is larger than 2,097,152 bytes, the most a source may have"},
        LargeInputCase{"EndlessReader", "", 0, false, "reader", 256, 1,
                       "/dev/zero is larger than 67,108,864 bytes, the most a reader executable "
                       "may have"},
        LargeInputCase{"EndlessExtract", "", 0, false, "extract", 256, 1,
                       "/dev/zero is larger than 67,108,864 bytes, the most a bound reader or an "
                       "image may have"}),
    [](const auto& param_info) { return param_info.param.name; });

// Markdown nested far deeper than any text is refused with its place, where
// walking it would run out of stack.
TEST(BinderInput, MarkdownNestedTooDeepIsAnError) {
  ScratchFolder folder;
  std::string indentedList;
  for (size_t depth = 0; depth < 200; ++depth)
    indentedList += std::string(2 * depth, ' ') + "- a\n";
  const std::pair<const char*, std::string> cases[] = {
      {"quotes", std::string(100000, '>') + " deep\n"},
      {"emphasis", std::string(50000, '*') + "a" + std::string(50000, '*') + "\n"},
      {"lists",
       [] {
         std::string list;
         for (int i = 0; i < 5000; ++i) list += "- ";
         return list + "a\n";
       }()},
      {"indented lists", indentedList},
  };
  for (const auto& [name, markdown] : cases) {
    SCOPED_TRACE(name);
    const fs::path source = folder.path / "deep.md";
    WriteFile(source, markdown);
    const BinderRun run = RunBinder(folder.path, {"--check", source.string()});
    EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(": the Markdown nests more than 100 levels deep here"),
              std::string::npos)
        << run.errors.substr(0, 500);
  }
}

// Memory can still run out below the input limits; that is a message too.
TEST(BinderInput, RunningOutOfMemoryIsAMessage) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more than the limit";
  ScratchFolder folder;
  const fs::path source = folder.path / "book.txt";
  WriteFile(source, std::string(kSourceLimit, '\n'));
  const BinderRun run =
      RunBinder(folder.path, {"--check", source.string()}, Limit(RLIMIT_AS, rlim_t{64} << 20));
  EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "binder: out of memory\n");
}

// ---- Ended while writing ----

// The binder writes a reader of a few megabytes to `out`; nothing may remain
// of a run that ends early but the files there before it.
class EndedWhileWriting : public testing::Test {
 protected:
  void SetUp() override { WriteFile(source_, NumberedSource(200)); }

  std::vector<std::string> Arguments() const {
    return {source_.string(), "-o", (folder_.path / "out").string(), "--reader",
            BuiltProgram("bin/reader")};
  }

  ScratchFolder folder_;
  fs::path source_ = folder_.path / "book.txt";
};

// Past the file size limit a write fails and is reported like any other.
TEST_F(EndedWhileWriting, AFileSizeLimitIsAWriteError) {
  const BinderRun run = RunBinder(folder_.path, Arguments(), Limit(RLIMIT_FSIZE, 256 << 10));
  EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
  EXPECT_EQ(Names(folder_.path), std::vector<std::string>{"book.txt"});
}

// A folder the binder may not write in is named as the problem, before any
// work is done, in every writing mode. As root every folder is writable, so
// the binder then runs as nobody.
// Whether the user nobody may run `program`: every folder on its path must
// let other users through.
bool NobodyCanRun(const std::string& program) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(2);
    }
    _exit(access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST_F(EndedWhileWriting, AFolderThatCannotBeWrittenIsNamed) {
  const fs::path locked = folder_.path / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::function<void()> asNobody;
  if (geteuid() == 0) {
    if (!NobodyCanRun(BuiltProgram("bin/binder"))) {
      GTEST_SKIP() << "the built binder lies in a folder closed to other users, so it cannot "
                      "be run as nobody to meet a folder it may not write";
    }
    asNobody = [] {
      if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0) {
        _exit(126);
      }
    };
  }
  const std::string out = (locked / "out").string();
  const std::vector<std::string> modes[] = {
      {source_.string(), "-o", out, "--reader", BuiltProgram("bin/reader")},
      {source_.string(), "--image", out},
  };
  for (const std::vector<std::string>& args : modes) {
    SCOPED_TRACE(args[1]);
    const BinderRun run = RunBinder(folder_.path, args, asNobody);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "binder: cannot write " + out +
                              ": no permission to write in the folder " + locked.string() + "\n");
    EXPECT_TRUE(fs::is_empty(locked));
  }
}

bool HasTemporaryFile(const fs::path& folder) {
  for (const std::string& name : Names(folder)) {
    if (name.find(".binder-") != std::string::npos) return true;
  }
  return false;
}

// Starts the binder and stops it as soon as its temporary file appears.
// `writing` tells whether it was stopped with the file still there, that is,
// while it writes; if not, it has finished and ended.
pid_t StartAndStopWhileWriting(const fs::path& folder, const std::vector<std::string>& args,
                               bool& writing) {
  int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, folder.c_str(), IN_CREATE);
  pid_t pid = StartBinder(folder, args);
  bool stopped = false;
  alignas(inotify_event) char events[4096];
  pollfd wait{watch, POLLIN, 0};
  while (!stopped && poll(&wait, 1, 10000) == 1) {
    ssize_t n = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
      auto* event = reinterpret_cast<inotify_event*>(events + at);
      if (event->len > 0 && std::string(event->name).find(".binder-") != std::string::npos) {
        kill(pid, SIGSTOP);
        stopped = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  int raw = 0;
  waitpid(pid, &raw, WUNTRACED);
  writing = WIFSTOPPED(raw) && HasTemporaryFile(folder);
  if (WIFSTOPPED(raw) && !writing) {
    kill(pid, SIGCONT);
    waitpid(pid, &raw, 0);
  }
  return pid;
}

TEST_F(EndedWhileWriting, AnEndingSignalRemovesTheTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    bool caught = false;
    // The binder may now and then finish before it can be stopped.
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
      fs::remove(folder_.path / "out");
      pid_t pid = StartAndStopWhileWriting(folder_.path, Arguments(), caught);
      if (!caught) continue;
      kill(pid, signal);
      kill(pid, SIGCONT);
      int raw = 0;
      waitpid(pid, &raw, 0);
      const BinderRun run = Outcome(folder_.path, raw);
      // It still ends by the signal, as it would have.
      EXPECT_EQ(run.signal, signal) << run.errors;
      EXPECT_EQ(Names(folder_.path), std::vector<std::string>{"book.txt"});
    }
    EXPECT_TRUE(caught) << "the binder always finished before it was stopped";
  }
}

}  // namespace
