/*
 * Tests sound at several levels: the silent backend that records calls and lets sounds end by game
 * time, the scene component that plays through the current backend, the SDL_mixer backend, and the
 * clip collection. Game time is set by hand or advanced by a headless runner, so clip lengths are
 * tested without waiting. The clock, the current backend, the SDL driver variable and logging to
 * stderr are shared by the process, so the fixtures put back what they change.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioCall;
using engine::AudioClip;
using engine::AudioClips;
using engine::AudioOp;
using engine::ClipRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a clip whose length follows from its number of samples: 0.5 seconds gives half of
// kSampleRate, with any fraction of a sample cut off.
ClipRef Clip(const std::string& name, float seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate), 1000);
  return clip;
}

class NullAudioBackendTest : public ::testing::Test {
 protected:
  // The clock is global and these tests set it directly, so it is reset on both sides to keep one
  // test's time out of the next.
  NullAudioBackendTest() { engine::Time::Reset(); }
  ~NullAudioBackendTest() override { engine::Time::Reset(); }

  engine::NullAudioBackend audio;
  ClipRef horn = Clip("horn", 0.5f);
  ClipRef tune = Clip("tune", 2.0f);
};

TEST_F(NullAudioBackendTest, RecordsEveryCallInOrder) {
  const int a = audio.OpenChannel();
  const int b = audio.OpenChannel();
  ASSERT_NE(a, b);
  audio.Play(a, tune, true);
  audio.PlayOneShot(b, horn);
  audio.SetVolume(b, 0.5f);
  audio.Stop(a);
  // Opening a channel leaves no entry, so six calls give four. Calls that carry no clip are
  // recorded with an empty name.
  EXPECT_THAT(audio.calls(), ElementsAre(AudioCall{AudioOp::Play, a, "tune", true},
                                         AudioCall{AudioOp::PlayOneShot, b, "horn", false},
                                         AudioCall{AudioOp::SetVolume, b, "", false},
                                         AudioCall{AudioOp::Stop, a, "", false}));
  // The recorded entry does not hold the level, so it is read back from the channel; one that was
  // never set stays at 1.
  EXPECT_FLOAT_EQ(audio.volume(b), 0.5f);
  EXPECT_FLOAT_EQ(audio.volume(a), 1.0f);
}

TEST_F(NullAudioBackendTest, OneShotSoundsForItsLengthOfGameTimeAndALoopUntilStopped) {
  const int fx = audio.OpenChannel();
  const int music = audio.OpenChannel();
  audio.PlayOneShot(fx, horn);
  audio.Play(music, tune, true);

  // The horn lasts 0.5 seconds from time 0, so the two checks sit just before and just after its
  // end.
  engine::Time::time = 0.49;
  EXPECT_TRUE(audio.IsPlaying(fx));
  engine::Time::time = 0.51;
  EXPECT_FALSE(audio.IsPlaying(fx));

  engine::Time::time = 600.0;
  EXPECT_TRUE(audio.IsPlaying(music)) << "a loop outlasts its clip";
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
}

TEST_F(NullAudioBackendTest, OneShotsOverlapAndPlayReplacesThem) {
  const int fx = audio.OpenChannel();
  audio.PlayOneShot(fx, horn);
  // The second horn starts here and runs until 0.7, and the tune until 2.2. At 0.6 just the first
  // horn, which ended at 0.5, has dropped out.
  engine::Time::time = 0.2;
  audio.PlayOneShot(fx, horn);
  audio.PlayOneShot(fx, tune);
  EXPECT_THAT(audio.Sounding(fx), ElementsAre("horn", "horn", "tune"));

  engine::Time::time = 0.6;
  EXPECT_THAT(audio.Sounding(fx), ElementsAre("horn", "tune")) << "the first horn has ended";

  // Unlike a one-shot, Play clears the channel first: the horn and the tune still sounding are
  // gone, and one new horn remains.
  audio.Play(fx, horn, false);
  EXPECT_THAT(audio.Sounding(fx), ElementsAre("horn"));
  audio.Play(fx, nullptr, false);
  EXPECT_FALSE(audio.IsPlaying(fx)) << "playing no clip silences the channel";
}

TEST_F(NullAudioBackendTest, StoppingOneChannelLeavesTheOthers) {
  const int a = audio.OpenChannel();
  const int b = audio.OpenChannel();
  audio.PlayOneShot(a, tune);
  audio.PlayOneShot(b, tune);
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
}

TEST(AudioBackendTest, DestroyedBackendStopsBeingCurrent) {
  auto first = std::make_unique<engine::NullAudioBackend>();
  engine::SetAudio(first.get());
  EXPECT_EQ(&engine::Audio(), first.get());
  // Nothing calls SetAudio after this, so the backend's own destruction has to withdraw it.
  // Otherwise the next line would inspect a destroyed object.
  first.reset();
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&engine::Audio()), nullptr)
      << "falls back to the silent default instead of a dangling backend";
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // Makes the recording backend current before a test creates a source. Registering the
    // components lets a layout name "AudioSource" as a type.
    engine::SetAudio(&audio);
    engine::RegisterAudioComponents(engine.components());
  }
  // Runs before the members are destroyed, so the recording backend is no longer current while the
  // scene is torn down.
  ~AudioSourceTest() override { engine::SetAudio(nullptr); }

  engine::AudioSource& MakeSource(const std::string& name = "Speaker") {
    return scene.CreateObject(name).AddComponent<engine::AudioSource>();
  }
  // The channel of the last call the source made.
  int LastChannel() const { return audio.calls().back().channel; }

  engine::NullAudioBackend audio;  // outlives the scene, whose sources close their channels
  engine::HeadlessDisplay display{10, 10};
  engine::Engine engine{display, "."};
  engine::HeadlessRunner runner{engine};
  engine::Scene& scene = engine.scene();
  ClipRef horn = Clip("horn", 0.5f);
  ClipRef tune = Clip("tune", 2.0f);
};

TEST_F(AudioSourceTest, PlaysItsClipOnceOrLooping) {
  engine::AudioSource& source = MakeSource();
  source.clip = horn;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Advances game time past the horn's 0.5 seconds. The later run of 5 seconds is longer than the
  // 2 second tune, so only looping can keep that one sounding.
  runner.RunSeconds(0.6f);
  EXPECT_FALSE(source.isPlaying());

  source.clip = tune;
  source.loop = true;
  source.Play();
  runner.RunSeconds(5.0f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.calls().back(), (AudioCall{AudioOp::Play, LastChannel(), "tune", true}));
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopSilencesAll) {
  engine::AudioSource& source = MakeSource();
  source.clip = tune;
  source.loop = true;
  source.Play();
  source.PlayOneShot(horn);
  source.PlayOneShot(horn);
  // Both the clip and the one-shots share the source's one channel, so the channel of the last
  // one-shot is enough to see all three sounds.
  const int channel = LastChannel();
  EXPECT_THAT(audio.Sounding(channel), ElementsAre("tune", "horn", "horn"));

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_THAT(audio.Sounding(channel), IsEmpty());
}

TEST_F(AudioSourceTest, EachSourceHasItsOwnChannel) {
  engine::AudioSource& music = MakeSource("Music");
  engine::AudioSource& effects = MakeSource("Effects");
  music.PlayOneShot(tune);
  effects.PlayOneShot(horn);
  effects.Stop();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioSourceTest, HiddenOrDisabledSourceIsSilent) {
  engine::AudioSource& source = MakeSource();
  source.clip = tune;
  source.loop = true;
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying()) << "hiding silences it";

  // Drops the calls made so far, so that anything recorded after this comes from the hidden
  // source.
  audio.ClearCalls();
  source.Play();
  source.PlayOneShot(horn);
  EXPECT_THAT(audio.calls(), IsEmpty()) << "a hidden source plays nothing";

  source.gameObject().SetActive(true);
  // Starts the loop again so that disabling the component has something to silence.
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MovesToANewBackendOnItsOwnChannel) {
  engine::AudioSource& source = MakeSource();
  source.SetVolume(0.3f);
  source.PlayOneShot(tune);
  ASSERT_TRUE(source.isPlaying());

  // The tune still has time left on the old backend, so the source reports silence because it asks
  // the current backend, not because its sound ended.
  engine::NullAudioBackend device;
  engine::SetAudio(&device);
  EXPECT_FALSE(source.isPlaying()) << "nothing of it sounds on the new backend yet";
  source.PlayOneShot(horn);
  EXPECT_TRUE(source.isPlaying());
  // Guards the back() call below. The source opened a channel on the new device by itself when it
  // played the horn.
  ASSERT_FALSE(device.calls().empty());
  EXPECT_FLOAT_EQ(device.volume(device.calls().back().channel), 0.3f) << "its volume comes along";
  // Makes the fixture's backend current again while the local device still exists.
  engine::SetAudio(&audio);
}

// Layout fields as JSON text with the values expected after loading. Volume is held between 0 and
// 1, so 1.5 becomes 1 and -1 becomes 0; missing fields mean no loop and full volume.
struct VolumeCase {
  const char* fields;
  bool loop;
  float volume;
};

TEST_F(AudioSourceTest, LayoutSetsLoopAndVolume) {
  const VolumeCase cases[] = {
      {R"({"loop": true, "volume": 0.25})", true, 0.25f},
      {R"({"volume": 1.5})", false, 1.0f},
      {R"({"volume": -1})", false, 0.0f},
      {R"({})", false, 1.0f},
  };
  for (const VolumeCase& c : cases) {
    auto description =
        nlohmann::json::parse(R"({"name": "Speaker", "components": [{"type": "AudioSource"}]})");
    // Adds the case's fields to a freshly parsed description, so nothing carries over from the
    // case before.
    description["components"][0]["fields"] = nlohmann::json::parse(c.fields);
    engine::GameObject& object = engine.resources().Build(description, scene, nullptr);
    auto* source = object.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << c.fields;
    EXPECT_EQ(source->loop, c.loop) << c.fields;
    EXPECT_FLOAT_EQ(source->volume(), c.volume) << c.fields;

    // Playing makes this source the last caller, so LastChannel() finds its channel and not that
    // of an object built for an earlier case, which is still in the scene.
    source->PlayOneShot(horn);
    EXPECT_FLOAT_EQ(audio.volume(LastChannel()), c.volume) << c.fields << ": the channel gets it";
  }
}

// The real mixer over SDL's dummy device, which needs no sound card.
class MixerAudioBackendTest : public ::testing::Test {
 protected:
  MixerAudioBackendTest() { engine::SetLogToStderr(false); }
  ~MixerAudioBackendTest() override {
    // The environment belongs to the process; a driver name left behind would reach later tests.
    unsetenv("SDL_AUDIODRIVER");
    engine::SetLogToStderr(true);
  }
  engine::CapturingSink log;
};

TEST_F(MixerAudioBackendTest, PlaysOverlapsAndStopsPerChannel) {
  // Must be set before Open, because SDL reads the variable when it initialises audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<engine::AudioBackend> mixer = engine::MixerAudioBackend::Open();
  // Open reports failure by returning the silent backend rather than a null pointer, so the type
  // tells whether a real mixer is running.
  if (dynamic_cast<engine::NullAudioBackend*>(mixer.get())) GTEST_SKIP() << "no dummy audio driver";

  // This backend runs in real time; 5 seconds is long enough that no sound ends by itself before
  // the checks.
  const ClipRef long1 = Clip("long", 5.0f);
  const int music = mixer->OpenChannel();
  const int fx = mixer->OpenChannel();
  mixer->Play(music, long1, true);
  for (int i = 0; i < 20; ++i) mixer->PlayOneShot(fx, long1);  // more voices than the mixer starts with
  mixer->SetVolume(fx, 0.5f);
  EXPECT_TRUE(mixer->IsPlaying(music));
  EXPECT_TRUE(mixer->IsPlaying(fx));

  // Has to end all 20 overlapping voices of this channel and leave the loop on the other one
  // alone.
  mixer->Stop(fx);
  EXPECT_FALSE(mixer->IsPlaying(fx));
  EXPECT_TRUE(mixer->IsPlaying(music));
  mixer->Play(music, nullptr, false);
  EXPECT_FALSE(mixer->IsPlaying(music));
  EXPECT_THAT(log.errorLines(), IsEmpty());
}

// A machine without sound plays on silently: a warning, not an error of the game.
TEST_F(MixerAudioBackendTest, WithoutADeviceFallsBackToSilenceWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<engine::AudioBackend> backend = engine::MixerAudioBackend::Open();
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.warningLines().size(), 1u);
  // Compares just the start of the line, since the reason in the brackets comes from SDL and may
  // vary.
  EXPECT_TRUE(log.warningLines()[0].starts_with("audio: no sound device (")) << log.warningLines()[0];
  EXPECT_THAT(log.errorLines(), IsEmpty());
}

// Without SDL_mixer on the machine the game plays on silently too, saying why once.
TEST_F(MixerAudioBackendTest, WithoutTheMixerLibraryFallsBackToSilenceWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy driver would work, so the library name that cannot be loaded is the one cause of the
  // fallback, and the warning must name it.
  std::unique_ptr<engine::AudioBackend> backend = engine::MixerAudioBackend::Open("libno-such-mixer.so.0");
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.warningLines().size(), 1u);
  EXPECT_TRUE(log.warningLines()[0].starts_with("audio: no sound device (no SDL_mixer: "))
      << log.warningLines()[0];
  EXPECT_THAT(log.errorLines(), IsEmpty());
}

}  // namespace

// Clips made later are there for the first call that needs them, and a clip added after the
// order replaces the made one of the same name rather than being replaced by it.
TEST(AudioClipsTest, ClipsMadeLaterArriveBeforeAnyUseAndLaterAddsWin) {
  AudioClips clips;
  // Counts the runs of the maker; atomic, so the count holds even if the maker runs on another
  // thread.
  std::atomic<int> made = 0;
  clips.AddLater([&made] {
    ++made;
    return std::vector<AudioClip>{{"Music/a", {1, 2, 3}}, {"Music/b", {4}}};
  });
  // Find has to deliver the made clip at once, with no separate call to wait for it.
  const ClipRef a = clips.Find("Music/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->samples.size(), 3u);
  // Two samples against one in the made clip of the same name, so the size shows which of them
  // won.
  clips.Add({"Music/b", {7, 7}});
  ASSERT_NE(clips.Find("Music/b"), nullptr);
  EXPECT_EQ(clips.Find("Music/b")->samples.size(), 2u);
  // Several lookups and an added clip later, the maker has still run just once.
  EXPECT_EQ(made.load(), 1);
}
