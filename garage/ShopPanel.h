#pragma once
// The car shop: one row per level of the Shop table. Levels up to the limit of the highest
// car are sold for gold at their rising price, higher ones show as black silhouettes, and the
// car the garage offers for a video shows a free-video button on its row.
#include <cstdint>
#include <string>

#include "core/PopupPanel.h"

namespace engine {
class UiGrid;
}

class ShopPanel : public PopupPanel<ShopPanel> {
 public:
  ShopPanel();

  engine::UiGrid* grid = nullptr;
  int32_t backCarId = 0;

  void ButtonOpen();
  void ButtonClose() override;
  void Init();
  void updateResouce(const EventArgs& objs);
  void ButtonGetCar(const std::string& id);
  void TagVideoCar();
  void ButtonGetCarVideo();
  void ReceiveVideoInfo(const EventArgs& objs) override;
  void BackTagCar();

  void Awake() override;
  void OnDestroy() override;
  // Fields: "grid" (object path).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  engine::GameObject* Row(int level) const;
  // The row's gold button: the current price, enabled exactly when the gold reaches it.
  void RefreshPrice(int level);
  void Subscribe(bool on);
  int rows_ = 0;
  // The highest level the shop sells now (0: none); the shop opens scrolled to its row.
  int topBuyable_ = 0;
  bool subscribed_ = false;
};
