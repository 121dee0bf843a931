/*
 * Turns play requests into calls on three audio sources, which Awake picks by their order among
 * the child's components: the first plays music, the second effects and the third the win sound.
 * The three pointers are set together or all stay null, so testing one of them speaks for the
 * others. A sound or track asked for while they are null is dropped.
 */
#include "core/AudioManager.h"

#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kWinSound = "Music/win";

engine::ClipRef LoadClip(std::string_view path) {
  engine::ClipRef clip = engine::AudioClips::Shared().Find(path);
  if (!clip) engine::LogError("AudioManager: no audio clip " + std::string(path));
  return clip;
}

}  // namespace

AudioManager::~AudioManager() { _instance.Release(this); }

void AudioManager::Awake() {
  _instance.Claim(this);
  std::vector<engine::AudioSource*> sources;
  if (engine::GameObject* listener = gameObject().FindChild("AudioListener")) {
    for (size_t i = 0; i < listener->componentCount(); ++i) {
      if (auto* source = dynamic_cast<engine::AudioSource*>(listener->component(i)))
        sources.push_back(source);
    }
  }
  if (sources.size() < 3) {
    engine::LogError("AudioManager: \"AudioListener\" needs three audio sources, has " +
                     std::to_string(sources.size()));
    return;
  }
  _backMusicSource = sources[0];
  _SoundSource = sources[1];
  _WinSound = sources[2];
}

void AudioManager::PlaySound(std::string_view soundPath, bool lastStop) {
  if (SaveManager::LoadInt(StoredKey::setYinxiao, 1) == 0 || !_SoundSource) return;
  if (soundPath == kWinSound) {
    _WinSound->PlayOneShot(LoadClip(soundPath));
    return;
  }
  if (lastStop && _SoundSource->isPlaying()) _SoundSource->Stop();
  _SoundSource->PlayOneShot(LoadClip(soundPath));
}

void AudioManager::PlayMusic(std::string_view musicPath) {
  // Returning before the name is stored means that a track asked for while music is off can still
  // start on a later request.
  if (SaveManager::LoadInt(StoredKey::setMusic, 1) == 0 || !_backMusicSource) return;
  if (musicPath == lastMusicName) return;
  _backMusicSource->clip = LoadClip(musicPath);
  _backMusicSource->Play();
  lastMusicName = std::string(musicPath);
}

void AudioManager::StopMusic() {
  // Without this, PlayMusic would take the stopped track for the one still playing and return
  // early.
  lastMusicName.clear();
  if (_backMusicSource) _backMusicSource->Stop();
}

void AudioManager::DoStart() { PlayMusic("Music/bgm1"); }
