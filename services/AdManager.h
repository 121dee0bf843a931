#pragma once
// Carries whether a rewarded video is known to be ready; every video result clears it and the
// offline-earnings panel shows its video button by it.
class AdManager {
 public:
  // Created on first use, lives for the process.
  static AdManager& instance();

  bool hasVideo = false;
};
