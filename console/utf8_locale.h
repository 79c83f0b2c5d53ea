// Whether the user's locale names UTF-8, decided from the locale variables
// themselves rather than from the C library's locale data: a locale that
// names UTF-8 means UTF-8 also where it is not installed (containers, ssh
// sessions) and in the statically linked reader, which loads no locale.
#pragma once

#include <string_view>

// True when the codeset of the locale name is UTF-8, in any letter case and
// with or without the hyphen: "en_US.UTF-8", "C.utf8", "de_DE.UTF-8@euro",
// or the bare codeset "UTF-8" that some systems send over ssh.
bool LocaleNameIsUtf8(std::string_view name);

// The locale in force for characters is the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty (null: not set); true when it names UTF-8.
// With none of them set the locale is "C", which does not.
bool LocaleVariablesNameUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The same for this program's environment.
bool EnvironmentNamesUtf8();
