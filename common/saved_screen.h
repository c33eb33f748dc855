// The bytes of a saved screen or region (Console::saveScreen, saveRegion,
// restoreScreen and the reveal): the video mode, for a region its place and
// size, then the cells.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/console.h"

namespace korvinex {

// A saved picture may come back in mode 3 when it was taken in an 80-column
// text mode (2, 3, 7); 40-column and graphics pictures do not fit.
bool fitsMode3(int savedMode);

// The cells of a saved screen or region: in cp437 the character byte and the
// attribute, as the PC's video memory holds them; in utf-8 the attribute
// byte, then the character and the mark in four bytes each, little-endian.
// The bytes one cell takes in the character set in use.
size_t savedCellBytes();
void appendSavedCell(std::string& saved, const ScreenModel::Cell& cell);
// The cell at byte AT of a saved picture; the caller has checked that the
// cell is there.
ScreenModel::Cell savedCellAt(std::string_view saved, size_t at);

}  // namespace korvinex
