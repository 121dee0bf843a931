// The input script parser: any text gives commands or one error line, never a fault.
#include "app/Script.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)ParseScript(text, error);
  return 0;
}
