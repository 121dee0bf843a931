#pragma once
// Texts of the Language table by id, for code that fills labels itself.
#include <string>
#include <string_view>

// Empty when the table has no such id.
std::string LanguageText(int id);
// The text with its "{0}" replaced by `argument`.
std::string LanguageText(int id, std::string_view argument);
