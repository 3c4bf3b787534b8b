#pragma once

#include "audio/AudioIds.h"

namespace kelvan {

// Plays the clip on the channel through the audio manager, which is made on first use; while
// the app quits, when no manager can be had, plays nothing.
void PlayClip(CHANNEL channel, AUDIO clip);

}  // namespace kelvan
