// The cursor: its position (relative to the output area for MoveCursor and
// CursorColumn/Row, absolute for PlaceCursor/GetCursorState) and its shape as
// scan lines; a start line above the end line hides it.
#pragma once

#include <cstdint>

struct CursorState {
  uint8_t column;
  uint8_t row;
  uint8_t startLine;
  uint8_t endLine;
};

void MoveCursor(uint8_t column, uint8_t row);
uint8_t CursorColumn();
uint8_t CursorRow();
CursorState GetCursorState();
void PlaceCursor(uint8_t column, uint8_t row);
void SetCursorShape(uint8_t startLine, uint8_t endLine);
void ShowCursor();
void HideCursor();
bool CursorVisible();
