// The channels KORVINEX's dialogues open for files of their own (the test
// file, the file being counted, shown or converted): taking a free one and
// giving it back on the paths where nothing written can be lost.
#pragma once

namespace korvinex {

// The first free channel. Throws RuntimeError{"NF"} when all 20 are taken.
int takeChannel();

// Closes the channel when it is open; a failure to close is ignored. Only
// for channels that were read from, or whose data is abandoned anyway.
void closeQuietly(int channel);

}  // namespace korvinex
