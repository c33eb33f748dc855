#include "common/record_file.h"
