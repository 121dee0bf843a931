#pragma once
// The race screen over the road: mounts the chosen car, shows the level and its city, starts
// the run, keeps the rage meter over the car and the progress bar, the traffic bubbles and the
// pause overlay; then ends the run with its win or fail panel, rewards and one revival.
#include <cstdint>
#include <vector>

#include "core/Panel.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Random.h"
#include "race/BubbleMap.h"

class NPC;
class ResumeCountdown;

class GamePanel : public Panel<GamePanel> {
 public:
  GamePanel();

  // Car-to-gate distance when the road was built: the progress bar's full length.
  static inline float maxDistance = 0.0f;

  engine::GameObject* startPanel = nullptr;
  engine::GameObject* endPanel = nullptr;
  // The rage meter; it follows the car on screen.
  engine::UiSprite* nuqiSprite = nullptr;
  engine::GameObject* currentLevelObj = nullptr;
  engine::GameObject* nextLevelObj = nullptr;
  engine::UiSprite* currentSchedule = nullptr;
  engine::UiLabel* winGoldLab = nullptr;
  engine::UiLabel* winShowlevelLab = nullptr;
  engine::UiLabel* rewardDiamondCountLab = nullptr;
  // The bubble template.
  engine::GameObject* emoji = nullptr;
  engine::GameObject* effect = nullptr;
  engine::GameObject* flog = nullptr;
  engine::GameObject* nuqiHint = nullptr;
  // Finish mode: every traffic car shows flowers.
  bool scatterFlwersModel = false;
  BubbleMap dic_npc_emoji;
  engine::CallbackList<int> OnGameEndEvent;
  // The next start is a revival.
  bool isRelive = false;

  void ButtonOpen();
  void SetCityName();
  // Before a new race: the last win's effect on the gate goes and the camera follows again.
  void ClearLastWin();
  void SetLevel();
  void RefreshGiftCard();
  void GetNewGiftCard(engine::GameObject* npc);
  void StartGame();
  void OpenNuQi();
  void CloseNuqi();
  void GamePause();
  void GameRunning();
  // The back key pauses a race in play, as the pause button does; elsewhere it is ignored.
  bool OnBack() override;
  void ShowZuanshi(const std::vector<engine::GameObject*>& npcs);
  void refeshVideo();

  // Traffic bubbles: at most one per car.
  bool ShowEmoji(NPC* npc);
  void ShowFlowerEmoji(NPC* npc);
  void DestroyEmoji(NPC* npc);

  void GameEnd(bool win, int winLevel);
  static void OnGameEventEvent(int level);
  void ButtonGetRewardDiamond();
  void ButtonGetRewardDiamond_Video();
  void ReceiveVideoRewardDiamondInfo(const EventArgs& objs);
  void PlayRewardVideoAd();
  void ReceiveVideoInfo(const EventArgs& objs);
  void ButtonFailReturn();
  void Relive();
  void EndPanelButton();
  void ButtonClose();

  // How long a crash stays in sight before the fail panel covers it.
  static constexpr float kCrashShownSeconds = 0.6f;

  // Losses since the screen was made or since the last revival.
  int lossesSinceRevival() const { return failCount; }

  void Start() override;
  void Update() override;
  // Fields: the references above by their names (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  engine::GameObject* NewBubble(NPC* npc, const char* sprite);
  // Hides the bubble and keeps it for the next warning: a clone made for each would allocate.
  void RetireBubble(engine::GameObject* bubble);
  void ShowFailPanel();
  void OpenEndPanel();
  ResumeCountdown* countdown() const;
  void SetFill(engine::UiSprite* sprite, float amount);

  bool havegift = false;
  engine::GameObject* finger = nullptr;
  // The bubbles' faces have their own draws: how many warnings a race gives never moves the
  // road's (its crossroads are drawn as they come into sight).
  engine::MersenneRandom faces{kFaceSeed};
  std::vector<engine::GameObject*> idleBubbles;
  static constexpr uint32_t kFaceSeed = 2027;
  bool win = false;
  int failCount = 0;
  int64_t rewardDiamond = 0;
  bool onceRelive = false;
};
