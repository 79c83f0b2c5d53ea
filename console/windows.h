// Cell blocks and the stack of pop-up windows, each of which remembers the
// cells it covers and the cursor it found, so that closing it puts both back.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cursor.h"
#include "console/screen_writer.h"

struct Cell {
  uint8_t character;
  TextAttribute attribute;
};

void SaveBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellBlock& destination);
void RestoreBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                  const CellBlock& source);
void FillBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
               uint8_t background, uint8_t character);
Cell ReadCell(uint8_t column, uint8_t row);
uint8_t CellCharacter(uint8_t column, uint8_t row);

inline constexpr unsigned kMaxWindows = 10;

// The window stack (TheConsole().windowStack) empty, the normal cursor shape
// chosen for the display.
void StartWindowService();
void OpenWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
                uint8_t background, FrameStyle style);
void CloseWindow();
