#include "common/terminal_script.h"

