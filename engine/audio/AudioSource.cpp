/*
 * Turns component calls into calls on a backend channel, opened at the first sound. The channel
 * number is kept with its backend's serial, so after a backend change the old number is ignored
 * and the next Play opens a new channel. Volume is stored here and carried over.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/Resources.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
  if (HasChannel()) Audio().CloseChannel(channel_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (HasChannel()) Audio().SetVolume(channel_, volume_);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  const int channel = Channel();
  if (clip) {
    Audio().Play(channel, clip, loop);
  } else {
    Audio().Stop(channel);
  }
}

void AudioSource::PlayOneShot(const ClipRef& oneShot) {
  if (!oneShot || !isActiveAndEnabled()) return;
  Audio().PlayOneShot(Channel(), oneShot);
}

void AudioSource::Stop() {
  if (HasChannel()) Audio().Stop(channel_);
}

bool AudioSource::isPlaying() const { return HasChannel() && Audio().IsPlaying(channel_); }

void AudioSource::LoadFields(const LayoutFields& fields) {
  loop = fields.Bool("loop", loop);
  SetVolume(fields.Float("volume", volume_));
}

void AudioSource::OnDisable() { Stop(); }

int AudioSource::Channel() {
  if (!HasChannel()) {
    AudioBackend& backend = Audio();
    channel_ = backend.OpenChannel();
    backendSerial_ = backend.serial();
    // Channels open at volume 1, so only another value needs sending.
    if (volume_ != 1.0f) backend.SetVolume(channel_, volume_);
  }
  return channel_;
}

// The serial test keeps a number from one backend from closing or stopping another's channel.
bool AudioSource::HasChannel() const { return channel_ >= 0 && backendSerial_ == Audio().serial(); }

}  // namespace engine
