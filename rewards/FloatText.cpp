/*
 * Formats a float for display through the engine's decimal formatter.
 */
#include "rewards/FloatText.h"

#include "engine/base/DecimalText.h"

std::string FloatText(float value) { return engine::DecimalText(value); }
