// Reading a source file in the native format: one manuscript line per source
// line, directive lines starting with "@", inline codes in braces. Every
// limit of the image format that a single line or directive can break is
// checked here; the size of the stored text is checked when the image is
// written.
#pragma once

#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/source_options.h"

// The manuscript in `text` (UTF-8, lines ending in LF or CR LF). Faults go to
// `diagnostics`; the result is only meant to be written when none is an error.
// The settings of `options` win over the source's directives.
BoundSource ParseSource(std::string_view text, Diagnostics& diagnostics,
                        const SourceOptions& options = {});
