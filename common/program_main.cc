#include "common/program_main.h"
