#include "audio/PlayClip.h"

#include "audio/AudioManager.h"

namespace kelvan {

void PlayClip(CHANNEL channel, AUDIO clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(channel, clip);
}

}  // namespace kelvan
