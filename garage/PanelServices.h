#pragma once
// The toast, as the garage's screens ask for it in one line. Does nothing while the toast is
// absent. Sounds, vibration and videos come from core/Feedback.h and the panel base.

// Shows the toast with Language text `id`.
void ShowNotice(int id);
