// The script terminal: keys are the bytes of standard input, the screen goes
// to the screen log of KORVINEX_SCREEN_LOG.
#pragma once
