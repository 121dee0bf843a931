#pragma once
// Every rule the data files are held to, by the game as it loads them and by
// gearyard-datacheck alike. Only the untidy ones, which the game gets by without, are the
// checker's alone.
#include <array>
#include <cstddef>

enum class DataRule {
  // The file form.
  Unreadable,    // missing, or no plain file
  NoHeader,      // an empty first line (an empty file)
  BareLineFeed,  // a line feed without its carriage return
  BareReturn,    // a carriage return without its line feed
  NotUtf8,
  ShortLine,   // untidy: a line the loader skips
  FieldCount,  // untidy: more or fewer fields than the header
  NoDataLine,  // Config or Basic without its line
  KeyNotAnInteger,
  DuplicateKey,
  NoTextColumn,  // a Language row without the game's column
  // Columns the game reads.
  MissingColumn,
  WrongForm,
  OutOfRange,
  // Within a table and across the ten.
  KeyBelowOne,
  NoRows,
  MissingKeys,
  MissingText,
  UnknownCarGroup,
  RoadTooLong,
  LevelWithoutCity,
  TrafficSpeed,
  BLaneOverrun,
  UnknownCar,
  TooManyCarLevels,
  PayoutInterval,
  BuyableLevel,
  CaptionWithoutPlaceholder,
};

inline constexpr std::array kAllDataRules = {
    DataRule::Unreadable,       DataRule::NoHeader,
    DataRule::BareLineFeed,     DataRule::BareReturn,
    DataRule::NotUtf8,          DataRule::ShortLine,
    DataRule::FieldCount,       DataRule::NoDataLine,
    DataRule::KeyNotAnInteger,  DataRule::DuplicateKey,
    DataRule::NoTextColumn,     DataRule::MissingColumn,
    DataRule::WrongForm,        DataRule::OutOfRange,
    DataRule::KeyBelowOne,      DataRule::NoRows,
    DataRule::MissingKeys,      DataRule::MissingText,
    DataRule::UnknownCarGroup,  DataRule::RoadTooLong,
    DataRule::LevelWithoutCity, DataRule::TrafficSpeed,
    DataRule::BLaneOverrun,     DataRule::UnknownCar,
    DataRule::TooManyCarLevels, DataRule::PayoutInterval,
    DataRule::BuyableLevel,     DataRule::CaptionWithoutPlaceholder,
};
static_assert(static_cast<std::size_t>(DataRule::CaptionWithoutPlaceholder) + 1 == kAllDataRules.size());

// What the game loads anyway (a blank line, an extra field): only the shipping check refuses it.
constexpr bool IsUntidy(DataRule rule) { return rule == DataRule::ShortLine || rule == DataRule::FieldCount; }
