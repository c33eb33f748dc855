/*
 * Hands out free record-file channels and closes them again, swallowing a RuntimeError from the
 * close but no other exception.
 */
#include "korvinex/channels.h"

#include "common/errors.h"
#include "common/record_file.h"

namespace korvinex {

int takeChannel() {
  const int channel = freeChannel();
  if (channel == 0) throw RuntimeError{"NF"};
  return channel;
}

void closeQuietly(int channel) {
  if (!channelOpen(channel)) return;
  try {
    closeFile(channel);
  } catch (const RuntimeError&) {
  }
}

}  // namespace korvinex
