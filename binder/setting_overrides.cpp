// A setting option is read as the directive of the same name would be, in a
// one-line source of its own, so that both accept and refuse the same values
// with the same words.
#include "binder/setting_overrides.h"

#include <array>
#include <string_view>

#include "binder/setting_directives.h"

namespace {

// Checks command-line settings by running them through the directive code, and later lays them
// over a parsed source. SetSettingOverride applies a made-up directive line to a scratch
// BoundSource and copies the named field into the overrides; ApplySettingOverrides copies the
// fields that were given and leaves the rest alone. A name listed here also needs a branch in the
// directive code and in both functions, or its value is dropped without an error.
constexpr std::array<std::string_view, 8> kSettingNames = {
    "title", "margin", "scheme", "menu-style", "heading", "info", "output", "compressed"};

}  // namespace

bool IsSettingOption(const std::string& name) {
  for (std::string_view setting : kSettingNames) {
    if (setting == name) return true;
  }
  return false;
}

bool SetSettingOverride(const std::string& name, const std::string& value,
                        SettingOverrides& overrides, std::string& error) {
  bool repeatable = name == "heading" || name == "info";
  BoundSource scratch;
  if (repeatable) {
    // The scratch source starts with the lines given so far, so the directive's own limit counts
    // them too and the new line lands after them.
    scratch.headings = overrides.headings.value_or(std::vector<std::string>{});
    scratch.infoLines = overrides.infoLines.value_or(std::vector<std::string>{});
  }
  std::string line = "@" + name + " " + value;
  Diagnostics diagnostics;
  ApplySettingDirective(SplitDirective(line, 1, 1), scratch, diagnostics, {});
  // An error returns before `overrides` is touched. Diagnostics of any other severity are dropped
  // with the scratch list.
  for (const Diagnostic& d : diagnostics.items) {
    if (d.severity == Severity::kError) {
      error = "--" + name + " " + value + ": " + d.message;
      return false;
    }
  }
  auto once = [&](auto& field, auto setting) {
    // This asks whether the option was given, not what it holds: after --margin 0, a second
    // --margin is still refused.
    if (field) {
      error = "--" + name + " is given twice";
      return false;
    }
    field = setting;
    return true;
  };
  if (name == "title") return once(overrides.title, scratch.title);
  if (name == "margin") return once(overrides.leftMargin, scratch.leftMargin);
  if (name == "scheme") return once(overrides.schemeNumber, scratch.schemeNumber);
  if (name == "menu-style") return once(overrides.menuStyle, scratch.menuStyle);
  if (name == "output") return once(overrides.outputPermissions, scratch.outputPermissions);
  if (name == "compressed") return once(overrides.compressed, scratch.compressed);
  if (name == "heading") overrides.headings = scratch.headings;
  if (name == "info") overrides.infoLines = scratch.infoLines;
  return true;
}

void ApplySettingOverrides(const SettingOverrides& overrides, BoundSource& source) {
  if (overrides.title) source.title = *overrides.title;
  if (overrides.leftMargin) source.leftMargin = *overrides.leftMargin;
  if (overrides.schemeNumber) source.schemeNumber = *overrides.schemeNumber;
  if (overrides.menuStyle) source.menuStyle = *overrides.menuStyle;
  // The given headings replace the source's list as a whole; nothing is merged.
  if (overrides.headings) source.headings = *overrides.headings;
  if (overrides.infoLines) source.infoLines = *overrides.infoLines;
  if (overrides.outputPermissions) source.outputPermissions = *overrides.outputPermissions;
  if (overrides.compressed) source.compressed = *overrides.compressed;
}
