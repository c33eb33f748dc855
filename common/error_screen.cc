#include "common/error_screen.h"
