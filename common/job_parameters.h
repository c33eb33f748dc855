// The answers of one job as line 1 of the hand-off file "ZXYXUESX.$$$".
#pragma once
