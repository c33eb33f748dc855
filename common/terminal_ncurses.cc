#include "common/terminal_ncurses.h"

