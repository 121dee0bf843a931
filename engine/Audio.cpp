/*
 * Makes AudioSource available by name through the given component registry.
 */
#include "engine/Audio.h"

#include "engine/AudioSource.h"
#include "engine/Resources.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
