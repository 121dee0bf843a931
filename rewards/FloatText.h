#pragma once
// A float as its shortest decimal text that reads back as the same float: 2.35, 1.5, 37.5.
#include <string>

std::string FloatText(float value);
