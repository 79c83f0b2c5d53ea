// A small hand-written option reader: every option takes at most one value,
// given as the next argument.
#include "binder/command_line.h"

#include "binder/reader_machine.h"

namespace {

// Turns the argument list into a BinderOptions in one pass from left to right, then judges the
// result as a whole. ParseCommandLine draws arguments from an ArgumentReader, whose `error` is
// shared by the helpers and ends the loop once it is set, so the user sees the first fault only.
// CheckCombination runs after the loop, since options may come in any order and their fit with the
// action is known only at the end. Help and version requests skip that last step.
struct ArgumentReader {
  std::span<const std::string> args;
  size_t next = 0;
  std::string error;

  bool Done() const { return next == args.size(); }
  // Call only when Done() is false, as there is no bounds check. The reference points into the
  // caller's arguments, so it stays good after further calls.
  const std::string& Take() { return args[next++]; }

  // The value after option `name`, into `out`, which must not be set yet.
  bool TakeValue(const std::string& name, std::string& out) {
    if (Done()) {
      error = name + " needs a value";
      return false;
    }
    // An empty `out` stands for "not given yet", which is why an empty value is refused below:
    // accepted, it would let the same option be given again unnoticed.
    if (!out.empty()) {
      error = name + " is given twice";
      return false;
    }
    // The next argument is taken whatever it looks like: in "-o --check" the output is named
    // "--check" and no check is asked for.
    out = Take();
    if (out.empty()) error = name + " needs a value";
    return !out.empty();
  }
};

// A second action is refused even when it repeats the first, as in "--check --check". Callers
// ignore the result, because the message left in `error` is what stops the parse.
bool SetAction(BinderOptions& options, BinderAction action, bool& actionGiven, std::string& error) {
  if (actionGiven) {
    error = "--check, --extract, --help and --version do not go together";
    return false;
  }
  options.action = action;
  actionGiven = true;
  return true;
}

// Each action accepts only some of the options.
bool CheckCombination(const BinderOptions& o, std::string& error) {
  if (o.input.empty()) {
    error = o.action == BinderAction::kExtract ? "--extract needs the FILE to extract from"
                                               : "no SOURCE file given";
    return false;
  }
  // The options that shape a bound reader, grouped because each action accepts or refuses them
  // together.
  bool readerOptions = !o.readerPath.empty() || !o.printerPath.empty() || !o.forMachine.empty();
  switch (o.action) {
    case BinderAction::kCheck:
      // --table is left out of this test on purpose: a check accepts it.
      if (!o.output.empty() || !o.imageOutput.empty() || readerOptions) {
        error = "--check writes nothing and takes no -o, --image, --for, --reader or --printer";
      }
      break;
    case BinderAction::kExtract:
      if (!o.imageOutput.empty() || readerOptions || HasSourceOptions(o.source) ||
          !o.table.empty()) {
        error = "--extract takes only -o SOURCE";
      }
      break;
    case BinderAction::kBind:
      // Giving both -o and --image is allowed. Past this first test, an empty `output` means that
      // only an image is wanted, which the later tests rely on.
      if (o.output.empty() && o.imageOutput.empty()) {
        error = "say where to write: -o OUTPUT for a reader, --image FILE for the image";
      } else if (o.output.empty() && readerOptions) {
        error = "--for, --reader and --printer apply only to a bound reader (-o OUTPUT)";
      } else if (o.forMachine == "all" && !o.readerPath.empty()) {
        error = "--reader names one machine's reader; --for all copies each machine's own";
      } else if (o.output.empty() && !o.table.empty()) {
        error =
            "--table applies only to a bound reader (-o OUTPUT); an image is always "
            "stored with the built-in table";
      }
      break;
    default:
      break;
  }
  // The cases above only set a message, so the result is right only if `error` was empty on entry;
  // the caller has returned already when it was not.
  return error.empty();
}

}  // namespace

bool ParseCommandLine(std::span<const std::string> args, BinderOptions& options,
                      std::string& error) {
  // Clears whatever the caller left here, or TakeValue would take old values for options given
  // twice. After a failure the options may be partly filled.
  options = {};
  ArgumentReader reader{args, 0, {}};
  bool actionGiven = false;
  while (!reader.Done() && reader.error.empty()) {
    const std::string& arg = reader.Take();
    if (arg == "--help" || arg == "-h") {
      SetAction(options, BinderAction::kHelp, actionGiven, reader.error);
    } else if (arg == "--version") {
      SetAction(options, BinderAction::kVersion, actionGiven, reader.error);
    } else if (arg == "--check" || arg == "--extract") {
      // The file is the command's one plain argument, before or after the
      // options: --check --table builtin book.md checks book.md, and
      // --extract -o book.txt book extracts from book.
      SetAction(options, arg == "--check" ? BinderAction::kCheck : BinderAction::kExtract,
                actionGiven, reader.error);
    } else if (arg == "-o") {
      reader.TakeValue(arg, options.output);
    } else if (arg == "--image") {
      reader.TakeValue(arg, options.imageOutput);
    } else if (arg == "--reader") {
      reader.TakeValue(arg, options.readerPath);
    } else if (arg == "--for") {
      // The name is looked up only once a value was taken, so that a missing or repeated value
      // keeps its own message.
      if (reader.TakeValue(arg, options.forMachine) && options.forMachine != "all" &&
          MachineNamed(options.forMachine) == nullptr) {
        reader.error =
            "--for takes a machine, " + KnownMachineNames() + ", or all, not " + options.forMachine;
      }
    } else if (arg == "--printer") {
      reader.TakeValue(arg, options.printerPath);
    } else if (arg == "--table") {
      if (reader.TakeValue(arg, options.table)) {
        // The text is kept beside `tableRequest` because "--table book" equals the default
        // request; only the text shows CheckCombination that the option was given.
        if (options.table == "builtin") {
          options.tableRequest = TableRequest::kBuiltIn;
        } else if (options.table != "book") {
          reader.error = "--table takes book or builtin, not " + options.table;
        }
      }
    } else if (bool takesValue; IsSourceOption(arg, takesValue)) {
      // A value may be empty here: --info "" is an empty line of the box.
      if (takesValue && reader.Done()) {
        reader.error = arg + " needs a value";
      } else {
        // Take() runs only for an option with a value, and the test above has made sure that one
        // is left. A value may start with "-", since it never reaches the tests below.
        SetSourceOption(arg, takesValue ? reader.Take() : "", options.source, reader.error);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The length test lets a lone "-" through to become the input, meaning standard input.
      reader.error = "unknown option " + arg;
    } else if (!options.input.empty()) {
      reader.error = "more than one SOURCE file given: " + options.input + " and " + arg;
    } else {
      // An empty argument leaves `input` empty and so counts as no file at all.
      options.input = arg;
    }
  }
  error = reader.error;
  if (!error.empty()) return false;
  // Neither needs an input, so the combination test would wrongly refuse a bare --help. Faults
  // found in the loop still win: "--help --bogus" fails.
  if (options.action == BinderAction::kHelp || options.action == BinderAction::kVersion) {
    return true;
  }
  return CheckCombination(options, error);
}

// The sizes, limits and defaults named here are plain text, not built from the constants, so a
// change to one of them or to an option must be repeated here by hand.
std::string UsageText() {
  return "Usage:\n"
         "  binder SOURCE -o OUTPUT [--for MACHINE|all] [--reader PATH] [--printer PATH]\n"
         "         [--table book|builtin]\n"
         "      write a reader with SOURCE bound in (the reader copied is the\n"
         "      binder's own reader stub unless --reader names another; the\n"
         "      printer device is /dev/lp0 unless --printer names another);\n"
         "      it runs on the binder's own machine, or on the one --for names\n"
         "      (linux-x86_64, linux-arm64 or windows-x86_64, which writes\n"
         "      OUTPUT.exe); --for all writes one reader per machine,\n"
         "      OUTPUT-MACHINE (OUTPUT-linux-arm64, ...) and OUTPUT.exe;\n"
         "      the text is stored with a fragment table trained for it when\n"
         "      that takes fewer bytes than the built-in table, and always with\n"
         "      the built-in table with --table builtin\n"
         "  binder SOURCE --image FILE\n"
         "      write the raw manuscript image (101,458 bytes), stored with the\n"
         "      built-in table\n"
         "  binder --extract FILE [-o SOURCE]\n"
         "      write the source of a bound reader or a raw image (to standard\n"
         "      output without -o)\n"
         "  binder --check SOURCE [--table book|builtin]\n"
         "      check SOURCE and print its statistics, the stored size with\n"
         "      either table and the one it would be bound with; write nothing\n"
         "  binder --help | --version\n"
         "\n"
         "SOURCE is read as Markdown when its name ends in .md or .markdown, else\n"
         "in the binder's own format; - reads standard input. With a SOURCE:\n"
         "  --from markdown|native   read SOURCE in that format, whatever its name\n"
         "  --width N                fill text to N columns (20 to the page width)\n"
         "  --wrap                   fill native lines wider than the page\n"
         "  --transliterate          give characters outside code page 437 their\n"
         "                           closest plain form in the stored text\n"
         "  --title TEXT, --margin N, --scheme N, --menu-style N, --heading TEXT,\n"
         "  --info TEXT, --output none|print|file|both, --compressed yes|no\n"
         "                           book settings, over the source's own; --heading\n"
         "                           and --info may be repeated, a line each\n"
         "\n"
         "Faults in SOURCE are reported as FILE:LINE:COLUMN: message; then\n"
         "nothing is written and the exit status is 1. A wrong command line\n"
         "gives status 2.\n";
}
