#include "common/dos.h"
