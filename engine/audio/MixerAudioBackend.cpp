#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFirstVoices = 16;
constexpr int kChunkFrames = 1024;

// A mixer chunk over a clip's own samples; holding the clip keeps them valid.
struct Chunk {
  ClipRef clip;
  Mix_Chunk* chunk;
};

}  // namespace

struct MixerAudioBackend::Impl {
  std::vector<int> voiceOwner;  // mixer voice -> our channel, -1 when free
  std::unordered_map<int, float> volumes;
  std::unordered_map<const AudioClip*, Chunk> chunks;
  int nextChannel = 0;

  ~Impl() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* ChunkFor(const ClipRef& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) return it->second.chunk;
    // The device runs in the clips' own format, and SDL_mixer only reads a quick-loaded buffer.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
    if (!chunk) {
      LogError(std::string("audio: cannot load ") + clip->name + ": " + Mix_GetError());
      return nullptr;
    }
    chunks.emplace(clip.get(), Chunk{clip, chunk});
    return chunk;
  }

  // A voice not sounding, the mixer grown when all are busy.
  int FreeVoice() {
    for (size_t v = 0; v < voiceOwner.size(); ++v) {
      if (!Mix_Playing(static_cast<int>(v))) return static_cast<int>(v);
    }
    const int first = static_cast<int>(voiceOwner.size());
    voiceOwner.resize(voiceOwner.size() * 2, -1);
    Mix_AllocateChannels(static_cast<int>(voiceOwner.size()));
    return first;
  }

  void Start(int channel, const ClipRef& clip, bool loop) {
    if (!clip || clip->samples.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int voice = FreeVoice();
    voiceOwner[voice] = channel;
    Mix_Volume(voice, MixVolume(channel));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
  }

  void Halt(int channel) {
    for (size_t v = 0; v < voiceOwner.size(); ++v) {
      if (voiceOwner[v] != channel) continue;
      Mix_HaltChannel(static_cast<int>(v));
      voiceOwner[v] = -1;
    }
  }

  int MixVolume(int channel) const {
    auto it = volumes.find(channel);
    const float volume = it == volumes.end() ? 1.0f : it->second;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
  }
};

std::unique_ptr<AudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
    return std::make_unique<NullAudioBackend>();
  }
  // No format changes allowed: SDL converts for the device, so clips load as they are.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0) != 0) {
    LogWarning(std::string("audio: no sound device (") + Mix_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  auto impl = std::make_unique<Impl>();
  impl->voiceOwner.assign(kFirstVoices, -1);
  Mix_AllocateChannels(kFirstVoices);
  return std::unique_ptr<AudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerAudioBackend::~MixerAudioBackend() = default;

int MixerAudioBackend::OpenChannel() { return impl_->nextChannel++; }

void MixerAudioBackend::CloseChannel(int channel) {
  impl_->Halt(channel);
  impl_->volumes.erase(channel);
}

void MixerAudioBackend::Play(int channel, const ClipRef& clip, bool loop) {
  impl_->Halt(channel);
  impl_->Start(channel, clip, loop);
}

void MixerAudioBackend::PlayOneShot(int channel, const ClipRef& clip) { impl_->Start(channel, clip, false); }

void MixerAudioBackend::Stop(int channel) { impl_->Halt(channel); }

bool MixerAudioBackend::IsPlaying(int channel) const {
  for (size_t v = 0; v < impl_->voiceOwner.size(); ++v) {
    if (impl_->voiceOwner[v] == channel && Mix_Playing(static_cast<int>(v))) return true;
  }
  return false;
}

void MixerAudioBackend::SetVolume(int channel, float volume) {
  impl_->volumes[channel] = volume;
  const int mixVolume = impl_->MixVolume(channel);
  for (size_t v = 0; v < impl_->voiceOwner.size(); ++v) {
    if (impl_->voiceOwner[v] == channel) Mix_Volume(static_cast<int>(v), mixVolume);
  }
}

}  // namespace engine
