#pragma once
// Where the game calls the phone's Java side: a class or method missing on the device (or any
// other failure of the call) must not stop the game. The failure is logged the first time for
// each call name, so a call made every frame or every tap does not flood the log.
#include <functional>
#include <string_view>

// Runs `call`; false when it threw.
bool GuardJavaCall(std::string_view what, const std::function<void()>& call);
// Forgets which failures were logged (for the tests).
void ResetJavaCallFailures();
