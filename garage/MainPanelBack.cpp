#include "garage/MainPanel.h"

bool MainPanel::OnBack() {
  // Drawn in this order from the top: the settings' close button, the side menu's backdrop,
  // the car view's screen-wide way back.
  return ClickCloseButton("Close") || ClickCloseButton("SliderBlack") || ClickCloseButton("Back");
}
