// What the command line says about reading a source: which format it is in,
// how wide its text is filled, whether wide native lines are wrapped and
// characters outside the code page transliterated, and book settings that
// win over the source's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SourceKind { kNative, kMarkdown };

// Settings given on the command line, already converted to code page 437
// and checked against their limits.
struct SettingOverrides {
  std::optional<std::string> title;
  std::optional<uint8_t> leftMargin;
  std::optional<uint8_t> schemeNumber;
  std::optional<uint8_t> menuStyle;
  std::optional<std::vector<std::string>> headings;   // all of them, replacing the source's
  std::optional<std::vector<std::string>> infoLines;  // the same
  std::optional<uint8_t> outputPermissions;
  std::optional<bool> compressed;
};

struct BookCharacters;

struct SourceOptions {
  std::optional<SourceKind> from;  // --from; else by the file name
  std::optional<unsigned> width;   // --width; else the page: 80 minus the margin
  bool wrap = false;               // --wrap
  bool transliterate = false;      // --transliterate
  SettingOverrides settings;
  // Not from the command line: where the binder counts the characters
  // beyond code page 437 and finds the bytes they travel as.
  BookCharacters* characters = nullptr;
};

inline constexpr unsigned kMinFillWidth = 20;

// Markdown when the name ends in .md or .markdown, else native; --from wins.
SourceKind KindOfSource(const std::string& path, const SourceOptions& options);

// True when `name` is one of the options above; `takesValue` says whether
// the next argument is its value.
bool IsSourceOption(const std::string& name, bool& takesValue);

// Takes option `name` with its `value` (empty for one that takes none).
// False with a message in `error` when the value is not valid or the option
// is given twice (--heading and --info may be repeated, one line each).
bool SetSourceOption(const std::string& name, const std::string& value, SourceOptions& options,
                     std::string& error);

// True when any option here was given.
bool HasSourceOptions(const SourceOptions& options);
