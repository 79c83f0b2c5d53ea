// What the bad-input tests share beside harness/bound_reader.h: the source
// they bind, copies of a bound reader whose image is damaged on purpose, and
// the steps that bring a reader on the emulated terminal to its page and
// back out of it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/pty_program.h"
#include "manuscript/manuscript_image.h"

namespace fs = std::filesystem;

// `lineCount` lines "Line N of the book" with no sections, both output
// commands offered: the reader opens straight on its page.
std::string NumberedSource(unsigned lineCount, const std::string& settings = "");

// The whole file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);

// Writes a copy of the bound reader `reader` to `damaged`, with `damage`
// applied to its bound image. False when the reader's slot cannot be read.
bool DamageBoundImage(const std::string& reader, const std::string& damaged,
                      const std::function<void(ManuscriptImage&)>& damage);

// Writes a copy of `reader` to `damaged` with the bytes of its slot from
// `offset` on (offsets as in manuscript/bound_slot_format.h) replaced by `bytes`.
bool DamageSlotBytes(const std::string& reader, const std::string& damaged, size_t offset,
                     const std::string& bytes, bool checksumFits = true);

// The page is up once the bottom status line, drawn last, shows.
bool WaitForPage(PtyProgram& reader);
// The text of the screen's last row.
std::string BottomRow(const PtyProgram& reader);
// Q, then the reader must end with status 0 and the terminal be as it was.
void QuitAndExpectTerminalBack(PtyProgram& reader);
