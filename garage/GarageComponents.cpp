/*
 * Hands the registry one component class and one type name per call; in every pair the name equals
 * the class name. Layout files find the components by these strings, so a renamed class must keep
 * its old string unless the layouts change with it. A new garage component needs its header above
 * and its own line here before a layout can name it.
 */
#include "garage/GarageComponents.h"

#include "engine/scene/Resources.h"
#include "garage/CarUpdatePanel.h"
#include "garage/CustomToggel.h"
#include "garage/DragRotate.h"
#include "garage/MainPanel.h"
#include "garage/MenuEntry.h"
#include "garage/NewCarPanel.h"
#include "garage/PlayOnShow.h"
#include "garage/SellBin.h"
#include "garage/SellPanel.h"
#include "garage/ShopPanel.h"
#include "garage/ShowCarPanel.h"
#include "garage/SliderBar.h"
#include "garage/UICarPosition.h"
#include "garage/UiRootSwitch.h"

void RegisterGarageComponents(engine::ComponentRegistry& registry) {
  registry.Register<MainPanel>("MainPanel");
  registry.Register<UICarPosition>("UICarPosition");
  registry.Register<NewCarPanel>("NewCarPanel");
  registry.Register<CarUpdatePanel>("CarUpdatePanel");
  registry.Register<PlayOnShow>("PlayOnShow");
  registry.Register<CustomToggel>("CustomToggel");
  registry.Register<ShopPanel>("ShopPanel");
  registry.Register<ShowCarPanel>("ShowCarPanel");
  registry.Register<DragRotate>("DragRotate");
  registry.Register<SliderBar>("SliderBar");
  registry.Register<MenuEntry>("MenuEntry");
  registry.Register<UiRootSwitch>("UiRootSwitch");
  registry.Register<SellPanel>("SellPanel");
  registry.Register<SellBin>("SellBin");
}
