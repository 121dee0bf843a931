/*
 * Runs a headless engine frame by frame and checks the scene's contracts: lookup and parenting,
 * transforms, the order of component hooks, deferred destruction, fixed steps, named timers and
 * inert scenes. Recorder writes each hook it receives into the fixture's journal, and the tests
 * compare that journal with the expected order or count entries in it. Creating objects and adding
 * components acts at once, while Start, updates, timers and queued destruction need the runner to
 * advance frames. A frame lasts 1/60 s of game time and a fixed step 0.02 s, and most of the
 * expected counts follow from those two numbers.
 */
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Records every hook it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  // The journal is borrowed, not owned, and must outlive the component because OnDestroy writes to
  // it too. The tag tells two recorders apart in one journal.
  explicit Recorder(std::vector<std::string>* journal, std::string tag = "r")
      : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Entries have the form tag.hook, such as "r.Update"; Count compares the whole text, so a test
  // must include the tag.
  void Note(const char* hook) { journal_->push_back(tag_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

class SceneTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
  engine::HeadlessDisplay display{540, 1170};
  engine::Engine engine{display, "."};
  engine::HeadlessRunner runner{engine};
  // Bound to the engine's own scene, so it has to be declared after engine.
  engine::Scene& scene = engine.scene();

  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
};

TEST_F(SceneTest, FindsDescendantsByPathAndKeepsChildOrder) {
  GameObject& buttons = scene.CreateObject("Buttons");
  GameObject& merge = scene.CreateObject("MergeCar", &buttons);
  GameObject& grid = scene.CreateObject("Grid", &merge);
  scene.CreateObject("0", &grid);
  GameObject& one = scene.CreateObject("1", &grid);

  EXPECT_EQ(scene.Find("Buttons/MergeCar/Grid"), &grid);
  EXPECT_EQ(buttons.Find("MergeCar/Grid/1"), &one);
  EXPECT_EQ(scene.Find("Buttons/Nope"), nullptr);
  // The path starts at Buttons: the scene's root is left out, which makes the result usable in
  // scene.Find.
  EXPECT_EQ(one.Path(), "Buttons/MergeCar/Grid/1");

  one.SetSiblingIndex(0);
  EXPECT_EQ(grid.child(0), &one);
  EXPECT_EQ(one.GetSiblingIndex(), 0);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPositionWhenAsked) {
  GameObject& a = scene.CreateObject("a");
  a.transform().localPosition = {10, 0, 0};
  a.transform().localScale = {2, 2, 2};
  GameObject& b = scene.CreateObject("b");
  b.transform().localPosition = {12, 4, 0};

  b.SetParent(&a, true);
  // World x stays 12, so the local value has to undo the parent's offset and scale: (12 - 10) / 2
  // = 1, and for y (4 - 0) / 2 = 2.
  EXPECT_NEAR(b.transform().position().x, 12, 1e-4);
  EXPECT_NEAR(b.transform().localPosition.x, 1, 1e-4);
  EXPECT_NEAR(b.transform().localPosition.y, 2, 1e-4);

  // A null parent means the scene's root. As the world position is not kept this time, the local x
  // of 1 is carried over and becomes the world x.
  b.SetParent(nullptr, false);
  EXPECT_EQ(b.parent(), &scene.root());
  EXPECT_NEAR(b.transform().position().x, 1, 1e-4);
}

TEST_F(SceneTest, RotatedParentMovesChildPoints) {
  GameObject& a = scene.CreateObject("a");
  // A quarter turn about y carries +z onto +x, so the child's local (0, 0, 1) ends up at world (1,
  // 0, 0). The inverse call below must bring it back to z = 1.
  a.transform().SetLocalEulerAngles({0, 90, 0});
  GameObject& b = scene.CreateObject("b", &a);
  b.transform().localPosition = {0, 0, 1};
  const Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  const Vec3 back = a.transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.z, 1, 1e-4);
}

TEST_F(SceneTest, LifeCycleHooksRunInOrder) {
  GameObject& o = scene.CreateObject("o");
  o.AddComponent<Recorder>(&journal);
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

  runner.RunFrames(1);
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[2], "r.Start");
  EXPECT_EQ(journal.back(), "r.LateUpdate");

  o.SetActive(false);
  EXPECT_EQ(journal.back(), "r.OnDisable");
  // This just queues the object. Until the frame is over it can still be found and has not had
  // OnDestroy. OnDisable was already sent by SetActive(false), so it remains the last entry.
  scene.Destroy(&o);
  EXPECT_EQ(journal.back(), "r.OnDisable") << "destruction waits for the end of the frame";
  EXPECT_EQ(scene.Find("o"), &o);
  runner.RunFrames(1);
  EXPECT_EQ(journal.back(), "r.OnDestroy");
  EXPECT_EQ(scene.Find("o"), nullptr);
}

TEST_F(SceneTest, HiddenObjectsAreCreatedButGetNoFrames) {
  GameObject& panel = scene.CreateObject("panel");
  panel.SetActive(false);
  GameObject& body = scene.CreateObject("body", &panel);
  body.AddComponent<Recorder>(&journal);
  // A hidden parent holds back OnEnable but not Awake, even though body itself was never switched
  // off.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));

  runner.RunFrames(5);
  EXPECT_EQ(Count("r.Update"), 0);
  EXPECT_EQ(Count("r.FixedUpdate"), 0);

  panel.SetActive(true);
  runner.RunFrames(1);
  EXPECT_EQ(Count("r.OnEnable"), 1);
  EXPECT_EQ(Count("r.Start"), 1);
  EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(SceneTest, BuildScopeCreatesTheWholeTreeBeforeAnyAwake) {
  struct Seer : engine::Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = gameObject().parent()->FindChild("later") != nullptr; }
  };
  Seer* seer = nullptr;
  {
    // While the scope is open, Awake is held back, and leaving the block releases it. Without the
    // scope, Awake would run inside AddComponent, before the object named later exists.
    engine::Scene::BuildScope scope(scene);
    GameObject& root = scene.CreateObject("root");
    seer = &scene.CreateObject("first", &root).AddComponent<Seer>();
    scene.CreateObject("later", &root);
  }
  EXPECT_TRUE(seer->sawSibling);
}

TEST_F(SceneTest, DestroyingAParentAndItsChildInOneFrameIsSafe) {
  GameObject& parent = scene.CreateObject("parent");
  parent.AddComponent<Recorder>(&journal, "p");
  GameObject& child = scene.CreateObject("child", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  // The child is doomed twice, once through its parent and once by its own request. The counts
  // below must still be one each, so the second request may not run OnDestroy again.
  scene.Destroy(&parent);
  scene.Destroy(&child);
  runner.RunFrames(1);
  EXPECT_EQ(Count("p.OnDestroy"), 1);
  EXPECT_EQ(Count("c.OnDestroy"), 1);
  EXPECT_EQ(scene.root().childCount(), 0u);
}

TEST_F(SceneTest, FixedStepsAreTwentyMillisecondsOfGameTime) {
  scene.CreateObject("o").AddComponent<Recorder>(&journal);
  runner.RunFrames(60);
  // Sixty frames make one second, and 1 / 0.02 = 50 steps. Fixed steps follow game time and not
  // the number of frames.
  EXPECT_EQ(Count("r.FixedUpdate"), 50);
  EXPECT_EQ(Count("r.Update"), 60);
  EXPECT_NEAR(engine::Time::time, 1.0, 1e-6);

  engine::Time::timeScale = 0.0f;
  runner.RunFrames(30);
  EXPECT_EQ(Count("r.FixedUpdate"), 50) << "a time scale of 0 stops fixed steps";
  // The 30 paused frames still call Update, so 60 + 30 = 90.
  EXPECT_EQ(Count("r.Update"), 90);
}

// A component whose registered methods count their calls.
class Ticker : public engine::Component {
 public:
  int ticks = 0;
  int once = 0;
  // Invoke finds methods by these names, so they have to be registered before a timer is set. The
  // lambdas hold this and are valid only as long as the component lives.
  Ticker() {
    RegisterMethod("Tick", [this] { ++ticks; });
    RegisterMethod("Once", [this] { ++once; });
  }
};

TEST_F(SceneTest, NamedTimersRunOnGameTimeAndCancelByName) {
  Ticker& t = scene.CreateObject("t").AddComponent<Ticker>();
  t.InvokeRepeating("Tick", 1.0f, 1.0f);
  t.Invoke("Once", 0.5f);
  EXPECT_TRUE(t.IsInvoking("Tick"));

  // 29 frames are about 0.483 s, short of the 0.5 s delay; the next frame reaches it.
  runner.RunFrames(29);
  EXPECT_EQ(t.once, 0);
  runner.RunFrames(1);
  EXPECT_EQ(t.once, 1);
  EXPECT_FALSE(t.IsInvoking("Once"));

  // 29 + 1 + 151 = 181 frames, one past the 3 s mark, so ticks are due at 1, 2 and 3 s and
  // rounding cannot lose the last one.
  runner.RunFrames(151);  // 3.02 s in all
  EXPECT_EQ(t.ticks, 3);

  t.CancelInvoke("Tick");
  runner.RunSeconds(3.0f);
  EXPECT_EQ(t.ticks, 3);
}

TEST_F(SceneTest, TimersKeepRunningWhileHiddenAndDieWithTheirComponent) {
  GameObject& o = scene.CreateObject("o");
  Ticker& t = o.AddComponent<Ticker>();
  t.InvokeRepeating("Tick", 1.0f, 1.0f);
  o.SetActive(false);
  // Just past 2 s, so two ticks are due although the object has been inactive from the start.
  runner.RunSeconds(2.01f);
  EXPECT_EQ(t.ticks, 2);

  scene.Destroy(&o);
  // Destruction takes effect in this frame, so t must not be read afterwards.
  runner.RunFrames(1);
  EXPECT_TRUE(scene.timers().Has(nullptr, -1) == false);
  runner.RunSeconds(2.0f);  // would touch freed memory under the sanitizer if still queued
}

TEST_F(SceneTest, InvokingAnUnknownMethodIsLoggedNotRun) {
  engine::CapturingSink log;
  engine::SetLogToStderr(false);
  Ticker& t = scene.CreateObject("t").AddComponent<Ticker>();
  t.Invoke("Missing", 0.1f);
  engine::SetLogToStderr(true);
  EXPECT_TRUE(log.HasError("Missing"));
  // The unknown name is refused when Invoke is called, so nothing is left in the queue to fail
  // later.
  EXPECT_FALSE(t.IsInvoking("Missing"));
}

TEST_F(SceneTest, SystemsRunBetweenTheHooksInFrameOrder) {
  // The engine gets a plain pointer to this local object, while the engine itself belongs to the
  // fixture and lives longer. Hence RemoveSystem before the test returns.
  struct Probe : engine::FrameSystem {
    std::vector<std::string>* journal;
    void FixedStep(float) override { journal->push_back("sys.Fixed"); }
    void AfterTimers(float) override { journal->push_back("sys.Tweens"); }
    void Draw() override { journal->push_back("sys.Draw"); }
  } probe;
  probe.journal = &journal;
  engine.AddSystem(&probe);
  scene.CreateObject("o").AddComponent<Recorder>(&journal);
  // One frame is 0.0167 s, less than a step; two make 0.0333 s, enough for one step of 0.02 s.
  runner.RunFrames(2);  // the second frame holds one fixed step
  engine.RemoveSystem(&probe);

  // The last six entries are the second frame alone. This cuts off Awake, OnEnable and Start,
  // which occur once at the beginning.
  const std::vector<std::string> secondFrame(journal.end() - 6, journal.end());
  EXPECT_EQ(secondFrame, (std::vector<std::string>{"r.FixedUpdate", "sys.Fixed", "r.Update", "sys.Tweens",
                                                   "r.LateUpdate", "sys.Draw"}));
}

// A layout is built into an inert scene only to be looked at: no hook of the game's components
// may run there (an Awake would claim a screen's instance or subscribe it to the game).
TEST_F(SceneTest, AnInertSceneRunsNoHookFromCreationToTeardown) {
  {
    engine::Scene inert(engine::Scene::kInert);
    {
      engine::Scene::BuildScope scope(inert);
      inert.CreateObject("built").AddComponent<Recorder>(&journal);
    }
    // On a live scene this line would record Awake, OnEnable and OnDisable. It stands outside the
    // build scope to cover components that are added directly.
    inert.CreateObject("added").AddComponent<Recorder>(&journal).SetEnabled(false);
    // Called by hand, because this scene is separate from the one the engine owns.
    inert.RunStart();
    inert.RunUpdate();
  }
  // Checked after the inert scene has gone out of scope, so hooks sent during teardown would show
  // up as well.
  EXPECT_EQ(journal, std::vector<std::string>{});
}

}  // namespace
