/*
 * Drives the audio manager built from the shipped layout and checks it by the calls that reach a
 * recording null backend. Music, effects and the win jingle each have their own source, and the
 * tests tell them apart by backend channel. Time advances only when a test runs frames or seconds,
 * so a one-second clip is still sounding until the test moves past its end. The two sound switches
 * live in the save data, and the tests change them there.
 */
#include "core/AudioManager.h"

#include "core/CoreComponents.h"
#include "core/SaveManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AudioCall;
using engine::AudioOp;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kClipSeconds = 1.0f;

// The shipped audio object, on a null backend, with one-second stand-ins for the clips.
class AudioManagerTest : public GameFixture {
 protected:
  // The order matters: the backend and the clips are in place, and the component types registered,
  // before the layout that uses them is built.
  AudioManagerTest() {
    engine::SetAudio(&audio);
    for (const char* path :
         {"Music/bgm1", "Music/bgm2", "Music/ButtonClick", "Music/shache", "Music/mingdi1", "Music/win"}) {
      engine::AudioClip clip;
      clip.name = path;
      clip.samples.assign(static_cast<size_t>(kClipSeconds * engine::AudioClip::kSampleRate), 1000);
      engine::AudioClips::Shared().Add(std::move(clip));
    }
    RegisterCoreComponents(engine().components());
    engine::RegisterAudioComponents(engine().components());
    std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/layouts/audio.json");
    const auto layout = nlohmann::json::parse(file);
    // Builds the first object of the shipped scene, so a change to audio.json is tested here as
    // well.
    engine::GameObject& object = engine().resources().Build(layout.at("scene").at(0), scene(), nullptr);
    manager = AudioManager::instance();
    // The manager reached through instance() must be the one this layout created.
    EXPECT_EQ(manager, object.GetComponent<AudioManager>());
    engine::GameObject* listener = object.FindChild("AudioListener");
    for (size_t i = 0; listener && i < listener->componentCount(); ++i) {
      // Sources keep the order of the components in the layout: 0 is music, 1 effects, 2 the win
      // jingle. A component of another type would be stored as null and so keep the later
      // positions right.
      sources.push_back(dynamic_cast<engine::AudioSource*>(listener->component(i)));
    }
  }
  ~AudioManagerTest() override { engine::AudioClips::Shared().Clear(); }

  // The backend channel a source plays on, found by a silent probe (it opens one on first use).
  int ChannelOf(size_t source) {
    // Plays one zero sample, reads the channel from the newest recorded call, then stops the
    // source. It also wipes the recorded calls, so use it before the calls a test wants to count.
    // It stops whatever the source was playing, too.
    auto probe = std::make_shared<engine::AudioClip>();
    probe->samples.assign(1, 0);
    sources.at(source)->PlayOneShot(probe);
    const int channel = audio.calls().back().channel;
    sources.at(source)->Stop();
    audio.ClearCalls();
    return channel;
  }
  // Returns copies in the order they were recorded, so the result outlives a later ClearCalls.
  std::vector<AudioCall> CallsOf(AudioOp op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : audio.calls()) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }

  engine::NullAudioBackend audio;
  AudioManager* manager = nullptr;
  std::vector<engine::AudioSource*> sources;
};

TEST_F(AudioManagerTest, LayoutGivesMusicEffectsAndWinChannelsInThatOrder) {
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(sources.size(), 3u);
  manager->DoStart();
  manager->PlaySound("Music/ButtonClick", true);
  manager->PlaySound("Music/win", true);
  EXPECT_TRUE(sources[0]->isPlaying() && sources[1]->isPlaying() && sources[2]->isPlaying());

  const auto plays = CallsOf(AudioOp::Play);
  // Only the music uses Play; both effects go out as PlayOneShot, so a single entry is expected.
  ASSERT_EQ(plays.size(), 1u);
  const int music = plays[0].channel;
  EXPECT_EQ(plays[0], (AudioCall{AudioOp::Play, music, "Music/bgm1", true})) << "the music loops";
  // Three clip lengths on, both one-shots have ended, while the looping music still plays.
  RunSeconds(3 * kClipSeconds);
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  EXPECT_FALSE(sources[2]->isPlaying());
  EXPECT_LT(audio.volume(music), 1.0f) << "music sits under the effects";
  EXPECT_EQ(manager->lastMusicName, "Music/bgm1");
}

TEST_F(AudioManagerTest, EffectsSwitchStoredAsZeroSilencesEveryEffectAndAnyOtherValuePlays) {
  struct Case {
    std::optional<int> stored;  // nullopt: never stored
    bool plays;
  };
  // Only a stored 0 silences. A missing value, 2 and -1 all count as on.
  const Case cases[] = {{std::nullopt, true}, {1, true}, {2, true}, {-1, true}, {0, false}};
  for (const Case& c : cases) {
    for (const char* path : {"Music/ButtonClick", "Music/win"}) {
      // Starts each case from empty save data, so that nullopt really means nothing stored.
      SaveManager::DeleteAll();
      if (c.stored) SaveManager::Save("set_yinxiao", *c.stored);
      audio.ClearCalls();
      manager->PlaySound(path, true);
      const auto plays = CallsOf(AudioOp::PlayOneShot);
      const std::string label =
          std::string(path) + " with " + (c.stored ? std::to_string(*c.stored) : "nothing");
      ASSERT_EQ(plays.size(), c.plays ? 1u : 0u) << label;
      if (c.plays) {
        EXPECT_EQ(plays[0].clip, path) << label;
      }
    }
  }
}

TEST_F(AudioManagerTest, SwitchesAreReadOnEveryCall) {
  SaveManager::Save("set_yinxiao", 0);
  manager->PlaySound("Music/ButtonClick", true);
  SaveManager::Save("set_yinxiao", 1);
  manager->PlaySound("Music/ButtonClick", true);
  // Of the two calls only the second, made with the switch back at 1, reaches the backend; the
  // music half below works the same way. A value remembered from the first call would give none.
  EXPECT_EQ(CallsOf(AudioOp::PlayOneShot).size(), 1u);

  SaveManager::Save("set_music", 0);
  manager->PlayMusic("Music/bgm1");
  SaveManager::Save("set_music", 1);
  manager->PlayMusic("Music/bgm1");
  EXPECT_EQ(CallsOf(AudioOp::Play).size(), 1u);
}

TEST_F(AudioManagerTest, SecondClickCutsTheFirst) {
  const int effects = ChannelOf(1);
  audio.ClearCalls();
  manager->PlaySound("Music/ButtonClick", true);
  RunFrames(3);
  // The second argument, true, asks for the effects channel to be cut first, which shows as a Stop
  // between the two plays.
  manager->PlaySound("Music/ButtonClick", true);
  EXPECT_THAT(audio.calls(), ElementsAre(AudioCall{AudioOp::PlayOneShot, effects, "Music/ButtonClick"},
                                         AudioCall{AudioOp::Stop, effects, ""},
                                         AudioCall{AudioOp::PlayOneShot, effects, "Music/ButtonClick"}));
  EXPECT_THAT(audio.Sounding(effects), ElementsAre("Music/ButtonClick"));

  RunSeconds(2 * kClipSeconds);
  // The click has ended by now, so even a cutting call sends no Stop.
  audio.ClearCalls();
  manager->PlaySound("Music/ButtonClick", true);
  EXPECT_THAT(CallsOf(AudioOp::Stop), IsEmpty()) << "nothing left to cut";
}

TEST_F(AudioManagerTest, HornDoesNotCutABrakingSoundStillPlaying) {
  const int effects = ChannelOf(1);
  manager->PlaySound("Music/shache", true);
  RunFrames(10);
  // With false the horn is laid over the sound still playing, and both are heard on the one
  // channel.
  manager->PlaySound("Music/mingdi1", false);
  EXPECT_THAT(CallsOf(AudioOp::Stop), IsEmpty());
  EXPECT_THAT(audio.Sounding(effects), ElementsAre("Music/shache", "Music/mingdi1"));
}

TEST_F(AudioManagerTest, WinPlaysOnItsOwnChannelAndCutsNothing) {
  const int effects = ChannelOf(1);
  const int win = ChannelOf(2);
  audio.ClearCalls();
  manager->PlaySound("Music/shache", true);
  // Even with the cutting flag set, the win jingle leaves the effects channel alone, because it
  // plays on a source of its own.
  manager->PlaySound("Music/win", true);
  EXPECT_THAT(CallsOf(AudioOp::Stop), IsEmpty());
  EXPECT_THAT(audio.Sounding(effects), ElementsAre("Music/shache"));
  EXPECT_THAT(audio.Sounding(win), ElementsAre("Music/win"));

  manager->PlaySound("Music/ButtonClick", true);
  EXPECT_THAT(audio.Sounding(win), ElementsAre("Music/win"))
      << "a cutting effect leaves the win jingle alone";
}

TEST_F(AudioManagerTest, RaceMusicStartsOnceAndAgainAfterStopMusic) {
  manager->PlayMusic("Music/bgm2");
  // Asking for the track already playing does nothing, so it does not start over from the
  // beginning.
  manager->PlayMusic("Music/bgm2");
  EXPECT_EQ(CallsOf(AudioOp::Play).size(), 1u);
  EXPECT_EQ(manager->lastMusicName, "Music/bgm2");

  // Stopping also empties lastMusicName, and after that the same path starts again.
  manager->StopMusic();
  EXPECT_EQ(manager->lastMusicName, "");
  EXPECT_FALSE(sources[0]->isPlaying());

  manager->PlayMusic("Music/bgm2");
  const auto plays = CallsOf(AudioOp::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "Music/bgm2");
  EXPECT_TRUE(sources[0]->isPlaying());
}

TEST_F(AudioManagerTest, SwitchingTracksReplacesTheMusic) {
  const int music = ChannelOf(0);
  manager->DoStart();
  manager->PlayMusic("Music/bgm2");
  // One entry on the channel shows that the first track was stopped, not mixed with the second.
  EXPECT_THAT(audio.Sounding(music), ElementsAre("Music/bgm2"));
  EXPECT_EQ(manager->lastMusicName, "Music/bgm2");
}

TEST_F(AudioManagerTest, WithMusicSwitchedOffARaceStartLeavesSilence) {
  const int music = ChannelOf(0);
  manager->DoStart();
  // The settings screen switching music off.
  SaveManager::Save("set_music", 0);
  // The silence comes from this call; saving the switch alone does not stop a track, as the next
  // test shows.
  manager->StopMusic();
  audio.ClearCalls();

  manager->PlayMusic("Music/bgm2");
  EXPECT_THAT(CallsOf(AudioOp::Play), IsEmpty());
  EXPECT_THAT(audio.Sounding(music), IsEmpty());
  EXPECT_EQ(manager->lastMusicName, "");
}

TEST_F(AudioManagerTest, WithMusicOffATrackAlreadyPlayingKeepsPlaying) {
  const int music = ChannelOf(0);
  manager->DoStart();
  SaveManager::Save("set_music", 0);
  // With the switch off the request is dropped whole: it neither stops the current track nor
  // changes lastMusicName.
  manager->PlayMusic("Music/bgm2");
  EXPECT_THAT(audio.Sounding(music), ElementsAre("Music/bgm1"));
  EXPECT_EQ(manager->lastMusicName, "Music/bgm1");
}

TEST_F(AudioManagerTest, PathWithoutAClipPlaysNothing) {
  manager->PlaySound("Music/nothing", false);
  manager->PlaySound("Music/nothing", true);
  manager->PlayMusic("Music/nothing");
  // DoStart was not called here, so no music is running that could blur this check.
  for (engine::AudioSource* source : sources) EXPECT_FALSE(source->isPlaying());
  EXPECT_THAT(CallsOf(AudioOp::PlayOneShot), IsEmpty());
  EXPECT_TRUE(log.HasError("Music/nothing"));
}

}  // namespace
