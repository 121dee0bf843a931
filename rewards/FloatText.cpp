/*
 * Turns a float into text through the engine's DecimalText.
 */
#include "rewards/FloatText.h"

#include "engine/DecimalText.h"

std::string FloatText(float value) { return engine::DecimalText(value); }
