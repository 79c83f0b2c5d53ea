// The options that shape how a source is read. Setting options are handed to
// the setting overrides; the rest are read here.
#include "binder/source_options.h"

#include "binder/setting_overrides.h"
#include "common/screen_columns.h"

namespace {

// The size test must come first: for a name shorter than the tail the subtraction would wrap
// around.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Changes ASCII letters only, leaving the bytes of other UTF-8 characters in a path as they are.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool SetWidth(const std::string& value, SourceOptions& options, std::string& error) {
  unsigned width = 0;
  // Three digits at most keep the width at 999 or less before the range check.
  bool number = !value.empty() && value.size() <= 3;
  for (char c : value) {
    number = number && c >= '0' && c <= '9';
    if (number) width = width * 10 + static_cast<unsigned>(c - '0');
  }
  // After a character that is no digit, `width` holds a partial number, so `number` has to be
  // tested first.
  if (!number || width < kMinFillWidth || width > kScreenColumns) {
    error = "--width takes a whole number of columns, " + std::to_string(kMinFillWidth) + " to " +
            std::to_string(kScreenColumns);
    return false;
  }
  options.width = width;
  return true;
}

bool SetFrom(const std::string& value, SourceOptions& options, std::string& error) {
  if (value == "markdown") {
    options.from = SourceKind::kMarkdown;
  } else if (value == "native") {
    options.from = SourceKind::kNative;
  } else {
    error = "--from takes markdown or native";
    return false;
  }
  return true;
}

}  // namespace

SourceKind KindOfSource(const std::string& path, const SourceOptions& options) {
  if (options.from) return *options.from;
  std::string name = Lower(path);
  // The name is already in lower case, so "BOOK.MD" is Markdown too.
  return EndsWith(name, ".md") || EndsWith(name, ".markdown") ? SourceKind::kMarkdown
                                                              : SourceKind::kNative;
}

// `takesValue` is set even when the result is false, and means something only when it is true.
bool IsSourceOption(const std::string& name, bool& takesValue) {
  takesValue = true;
  if (name == "--wrap" || name == "--transliterate") {
    takesValue = false;
    return true;
  }
  if (name == "--from" || name == "--width") return true;
  // The prefix test guards substr(2), which throws for a name shorter than two characters.
  return name.rfind("--", 0) == 0 && IsSettingOption(name.substr(2));
}

bool SetSourceOption(const std::string& name, const std::string& value, SourceOptions& options,
                     std::string& error) {
  // Runs before the value is read or stored, so a refused repeat leaves the first value in place.
  auto once = [&](bool given) {
    if (given) error = name + " is given twice";
    return !given;
  };
  // The assignment yields true, which becomes the result; when `once` fails it is skipped.
  if (name == "--wrap") return once(options.wrap) && (options.wrap = true);
  if (name == "--transliterate")
    return once(options.transliterate) && (options.transliterate = true);
  if (name == "--from") return once(options.from.has_value()) && SetFrom(value, options, error);
  if (name == "--width") return once(options.width.has_value()) && SetWidth(value, options, error);
  // Every other name is taken as a setting with two leading dashes, so callers should pass only
  // names IsSourceOption accepts.
  return SetSettingOverride(name.substr(2), value, options.settings, error);
}

// Tests whether a setting is present, not its value: a margin of 0 given on the command line
// counts.
bool HasSourceOptions(const SourceOptions& o) {
  const SettingOverrides& s = o.settings;
  return o.from || o.width || o.wrap || o.transliterate || s.title || s.leftMargin ||
         s.schemeNumber || s.menuStyle || s.headings || s.infoLines || s.outputPermissions ||
         s.compressed;
}
