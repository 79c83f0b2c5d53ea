// Book settings given on the command line (--title, --margin, ...): checked
// when the command line is read, and put over the source's own settings once
// it is parsed.
#pragma once

#include <string>

#include "binder/bound_source.h"
#include "binder/source_options.h"

// Sets the setting named by option `name` (without its dashes) from `value`.
// False with a message in `error` for a value the directive of the same
// name would refuse.
bool SetSettingOverride(const std::string& name, const std::string& value,
                        SettingOverrides& overrides, std::string& error);

// True when `name` (without its dashes) is a setting option.
bool IsSettingOption(const std::string& name);

// Puts every setting given over the one the source has.
void ApplySettingOverrides(const SettingOverrides& overrides, BoundSource& source);
