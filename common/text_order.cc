#include "common/text_order.h"
