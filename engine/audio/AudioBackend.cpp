/*
 * Holds the current backend as an unowned pointer, with a silent fallback, and numbers backends
 * from 1, so an AudioSource's initial serial 0 matches none.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {

uint64_t nextSerial = 1;
AudioBackend* current = nullptr;

}  // namespace

AudioBackend::AudioBackend() : serial_(nextSerial++) {}

AudioBackend::~AudioBackend() {
  if (current == this) current = nullptr;
}

AudioBackend& Audio() {
  static NullAudioBackend silent;
  return current ? *current : silent;
}

void SetAudio(AudioBackend* backend) { current = backend; }

}  // namespace engine
