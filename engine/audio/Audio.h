#pragma once
// The audio layer's component types, for layout files.
namespace engine {

class ComponentRegistry;

// Registers engine::AudioSource as "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
