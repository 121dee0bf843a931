/*
 * Looks the toast up at each call and keeps no pointer.
 */
#include "garage/PanelServices.h"

#include "rewards/NoticePanel.h"

void ShowNotice(int id) {
  if (NoticePanel* notice = NoticePanel::instance()) notice->Show(id);
}
