/*
 * Leads a new player with a pointing hand and a line of text, first to buying a car and then to
 * merging two. NoviceGuide is the shared switch: while it is set, other handlers turn taps away
 * through RefusedDuringGuide. The merge hint is a loop in which the hand appears, SlideToLeft
 * moves it, SlideOut fades it, and the end of the fade destroys it and calls GuidMergeVar for a
 * new one. EndGuide breaks the loop.
 */
#include <utility>

#include "core/Feedback.h"
#include "core/LocalText.h"
#include "core/TextIds.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiLabel.h"
#include "garage/MainPanel.h"

bool MainPanel::RefusedDuringGuide() const {
  if (!NoviceGuide) return false;
  ShowNotice(TextId::noticeGuide);
  return true;
}

void MainPanel::GuideBuyCar() {
  NoviceGuide = true;
  guideStep = 0;
  Finger = gameObject().Find("Buttons/HintFingerTouch");
  if (Finger) Finger->SetActive(true);
  ShowGuideWords(LocalText("买一辆车", "Buy a car"));
}

void MainPanel::ShowGuideWords(std::string_view words) {
  engine::GameObject* shown = gameObject().FindChild("GuideWords");
  if (!shown) return;
  shown->SetActive(!words.empty());
  // Empty words only hide the line; the label keeps its old text.
  if (auto* label = shown->GetComponent<engine::UiLabel>(); label && !words.empty()) label->SetText(words);
}

void MainPanel::GuidMergeVar() {
  if (!NoviceGuide) return;
  grid = gameObject().Find("Buttons/MergeCar/Grid");
  // The hint starts at the grid's second child, so it needs at least two.
  if (!grid || grid->childCount() < 2) return;
  engine::GameObject* model = grid->FindChild("HintFingerDrag");
  if (!model) return;
  engine::Engine& engine = engine::Engine::Current();
  Finger = engine.resources().Clone(*model, engine.scene(), grid);
  if (!Finger) return;
  Finger->transform().localPosition = grid->child(1)->transform().localPosition;
  ShowGuideWords(LocalText("把两辆相同的车拖到一起", "Drag two equal cars together"));
  engine::GameObject* hand = Finger->FindChild("Finger");
  if (auto* appear = hand ? hand->GetComponent<engine::TweenScale>() : nullptr) {
    // The same tween plays backwards as the hand leaves; only its arrival starts the slide.
    appear->onFinished.Add([this, appear] {
      if (appear->playingForward()) SlideToLeft();
    });
  }
  Finger->SetActive(true);
}

void MainPanel::SlideToLeft() {
  if (!Finger) return;
  if (engine::GameObject* ring = Finger->FindChild("circle")) {
    // Moved out of the hand so that the slide does not carry it along. Destroying Finger no longer
    // removes it either, so circle_ keeps it for its own removal.
    ring->SetParent(grid, true);
    circle_ = ring;
  }
  if (auto* slide = Finger->GetComponent<engine::TweenPosition>()) {
    slide->onFinished.Clear();
    slide->onFinished.Add([this] {
      SlideOut();
      if (circle_) gameObject().scene().Destroy(std::exchange(circle_, nullptr));
    });
    slide->ResetToBeginning();
    slide->PlayForward();
  }
}

void MainPanel::SlideOut() {
  if (!Finger) return;
  engine::GameObject* hand = Finger->FindChild("Finger");
  if (!hand) return;
  auto* fade = hand->GetComponent<engine::TweenColor>();
  if (fade) {
    fade->onFinished.Clear();
    fade->onFinished.Add([this, fade] {
      // Only the end of the backward fade counts; a forward run must not destroy the hand.
      if (fade->playingForward()) return;
      if (Finger) gameObject().scene().Destroy(std::exchange(Finger, nullptr));
      GuidMergeVar();
    });
    fade->PlayReverse();
  }
  if (auto* appear = hand->GetComponent<engine::TweenScale>()) appear->PlayReverse();
}

void MainPanel::EndGuide() {
  NoviceGuide = false;
  ShowGuideWords({});
  // The pointers are emptied as the objects go, so a later slide or fade step finds null and
  // returns.
  if (Finger) gameObject().scene().Destroy(std::exchange(Finger, nullptr));
  if (circle_) gameObject().scene().Destroy(std::exchange(circle_, nullptr));
}
