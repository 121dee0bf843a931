#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFirstVoices = 16;
constexpr int kChunkFrames = 1024;

// The mixer's calls we make. On the desktop SDL_mixer is loaded when a sound device opens, not
// with the program: it brings some twenty libraries of its own (decoders for formats no
// synthesised clip uses), a fifth of the start's linking and 2 MB of memory, and a headless run
// needs none of it. The browser links it in.
struct Mixer {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
};

#ifdef __EMSCRIPTEN__
const Mixer* LoadMixer(const std::string&, std::string&) {
  static const Mixer linked{&Mix_OpenAudioDevice, &Mix_CloseAudio, &Mix_AllocateChannels,
                            &Mix_QuickLoad_RAW,   &Mix_FreeChunk,  &Mix_PlayChannelTimed,
                            &Mix_HaltChannel,     &Mix_Playing,    &Mix_Volume};
  return &linked;
}
#else
// Loaded once and kept for the process: a chunk freed late must still find its code.
const Mixer* LoadMixer(const std::string& library, std::string& error) {
  static std::unordered_map<std::string, Mixer> loaded;
  if (const auto it = loaded.find(library); it != loaded.end()) return &it->second;
  void* object = SDL_LoadObject(library.c_str());
  if (!object) {
    error = SDL_GetError();
    return nullptr;
  }
  Mixer mixer;
  bool complete = true;
  const auto find = [&](auto& call, const char* name) {
    call = reinterpret_cast<std::remove_reference_t<decltype(call)> >(SDL_LoadFunction(object, name));
    complete = complete && call;
  };
  find(mixer.OpenAudioDevice, "Mix_OpenAudioDevice");
  find(mixer.CloseAudio, "Mix_CloseAudio");
  find(mixer.AllocateChannels, "Mix_AllocateChannels");
  find(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
  find(mixer.FreeChunk, "Mix_FreeChunk");
  find(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
  find(mixer.HaltChannel, "Mix_HaltChannel");
  find(mixer.Playing, "Mix_Playing");
  find(mixer.Volume, "Mix_Volume");
  if (!complete) {
    error = library + " lacks a call the game makes";
    SDL_UnloadObject(object);
    return nullptr;
  }
  return &loaded.emplace(library, mixer).first->second;
}
#endif

// A mixer chunk over a clip's own samples; holding the clip keeps them valid.
struct Chunk {
  ClipRef clip;
  Mix_Chunk* chunk;
};

}  // namespace

struct MixerAudioBackend::Impl {
  explicit Impl(const Mixer& mixer) : mix(mixer) {}
  const Mixer& mix;
  std::vector<int> voiceOwner;  // mixer voice -> our channel, -1 when free
  std::unordered_map<int, float> volumes;
  std::unordered_map<const AudioClip*, Chunk> chunks;
  int nextChannel = 0;

  ~Impl() {
    mix.HaltChannel(-1);
    for (auto& [key, c] : chunks) mix.FreeChunk(c.chunk);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* ChunkFor(const ClipRef& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) return it->second.chunk;
    // The device runs in the clips' own format, and SDL_mixer only reads a quick-loaded buffer.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
    Mix_Chunk* chunk = mix.QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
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
      if (!mix.Playing(static_cast<int>(v))) return static_cast<int>(v);
    }
    const int first = static_cast<int>(voiceOwner.size());
    voiceOwner.resize(voiceOwner.size() * 2, -1);
    mix.AllocateChannels(static_cast<int>(voiceOwner.size()));
    return first;
  }

  void Start(int channel, const ClipRef& clip, bool loop) {
    if (!clip || clip->samples.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int voice = FreeVoice();
    voiceOwner[voice] = channel;
    mix.Volume(voice, MixVolume(channel));
    mix.PlayChannelTimed(voice, chunk, loop ? -1 : 0, -1);
  }

  void Halt(int channel) {
    for (size_t v = 0; v < voiceOwner.size(); ++v) {
      if (voiceOwner[v] != channel) continue;
      mix.HaltChannel(static_cast<int>(v));
      voiceOwner[v] = -1;
    }
  }

  int MixVolume(int channel) const {
    auto it = volumes.find(channel);
    const float volume = it == volumes.end() ? 1.0f : it->second;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
  }
};

std::unique_ptr<AudioBackend> MixerAudioBackend::Open(const std::string& library) {
  std::string missing;
  const Mixer* mix = LoadMixer(library, missing);
  if (!mix) {
    LogWarning("audio: no sound device (no SDL_mixer: " + missing + "), playing silently");
    return std::make_unique<NullAudioBackend>();
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
    return std::make_unique<NullAudioBackend>();
  }
  // No format changes allowed: SDL converts for the device, so clips load as they are.
  if (mix->OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0) != 0) {
    LogWarning(std::string("audio: no sound device (") + Mix_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  auto impl = std::make_unique<Impl>(*mix);
  impl->voiceOwner.assign(kFirstVoices, -1);
  mix->AllocateChannels(kFirstVoices);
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
    if (impl_->voiceOwner[v] == channel && impl_->mix.Playing(static_cast<int>(v))) return true;
  }
  return false;
}

void MixerAudioBackend::SetVolume(int channel, float volume) {
  impl_->volumes[channel] = volume;
  const int mixVolume = impl_->MixVolume(channel);
  for (size_t v = 0; v < impl_->voiceOwner.size(); ++v) {
    if (impl_->voiceOwner[v] == channel) impl_->mix.Volume(static_cast<int>(v), mixVolume);
  }
}

}  // namespace engine
