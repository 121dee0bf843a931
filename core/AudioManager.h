#pragma once
// Plays the music and the sound effects on the three audio sources of its "AudioListener"
// child: music, effects and the win jingle. The player's music and effects switches are read
// from the store on every call.
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
 public:
  ~AudioManager() override;

  static AudioManager* instance() { return _instance; }

  // Plays an effect once unless effects are off; `lastStop` first cuts the effect still
  // sounding. "Music/win" has a channel of its own and never cuts anything.
  void PlaySound(std::string_view soundPath, bool lastStop);
  // Starts a track unless music is off or it is the track last started.
  void PlayMusic(std::string_view musicPath);
  void StopMusic();
  // The main screen's music, once the start-up screens are done.
  void DoStart();

  // Path of the track last started; empty after StopMusic.
  std::string lastMusicName;

  void Awake() override;

 private:
  static inline engine::StaticInstance<AudioManager> _instance;

  engine::AudioSource* _backMusicSource = nullptr;
  engine::AudioSource* _SoundSource = nullptr;
  engine::AudioSource* _WinSound = nullptr;
};
