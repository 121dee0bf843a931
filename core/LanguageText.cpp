/*
 * Looks texts up in GameData::LanguageData and returns copies, so a caller may edit the result
 * freely.
 */
#include "core/LanguageText.h"

#include "data/GameData.h"

std::string LanguageText(int id) {
  const auto it = GameData::LanguageData.find(id);
  return it == GameData::LanguageData.end() ? std::string() : it->second;
}

std::string LanguageText(int id, std::string_view argument) {
  std::string text = LanguageText(id);
  // Only the first "{0}" is replaced; 3 is its length.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  return text;
}
