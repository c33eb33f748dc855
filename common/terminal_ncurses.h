// The ncurses terminal: draws the screen model with code page 437 glyphs and
// PC colours, decodes keys into PC key codes.
#pragma once
