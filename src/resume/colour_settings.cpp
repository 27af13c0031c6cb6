#include "resume/colour_settings.h"

#include <cmath>

#include "pc/run_time_error.h"
#include "pc/text_colours.h"
#include "resume/field_reader.h"

namespace resume {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void ReadConfigFields(pc::DataFile& file, ConfigFields& fields, ConfigFieldLines* lines) {
  std::string ignored;
  if (lines != nullptr) lines->fill(0);
  for (size_t number = 1; !EndOfData(file); ++number) {
    const bool kept = number < fields.size();
    FieldPlace place;
    ReadField(file, kept ? fields[number] : ignored, &place);
    if (kept && lines != nullptr) (*lines)[number] = file.PlaceOf(place.start).line;
  }
}

// Decimal notation as a BASIC number has it: sign, digits, fraction, exponent (E or D). The
// conversion stops at the first character that cannot continue the number.
int16_t FieldNumber(std::string_view field) {
  size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t')) ++at;
  double sign = 1;
  if (at < field.size() && (field[at] == '+' || field[at] == '-'))
    sign = field[at++] == '-' ? -1 : 1;
  double value = 0;
  while (at < field.size() && IsDigit(field[at])) value = value * 10 + (field[at++] - '0');
  if (at < field.size() && field[at] == '.') {
    double scale = 0.1;
    for (++at; at < field.size() && IsDigit(field[at]); ++at, scale /= 10)
      value += (field[at] - '0') * scale;
  }
  if (at + 1 < field.size() &&
      (field[at] == 'E' || field[at] == 'e' || field[at] == 'D' || field[at] == 'd')) {
    size_t digits = at + 1;
    int exponent_sign = 1;
    if (field[digits] == '+' || field[digits] == '-')
      exponent_sign = field[digits++] == '-' ? -1 : 1;
    int exponent = 0;
    for (; digits < field.size() && IsDigit(field[digits]); ++digits) {
      if (exponent < 1000) exponent = exponent * 10 + (field[digits] - '0');
    }
    value *= std::pow(10.0, exponent_sign * exponent);
  }
  // Rounded half to even, as BASIC rounds; a value beyond 16 bits is out of every colour range
  // anyway, so it is held at the limit and rejected by the colour check.
  const double rounded = std::nearbyint(sign * value);
  if (!(rounded > -32768)) return -32768;
  if (rounded > 32767) return 32767;
  return static_cast<int16_t>(rounded);
}

ColourSettings ColoursFrom(const ConfigFields& fields) {
  return {FieldNumber(fields[kForegroundField]), FieldNumber(fields[kBackgroundField])};
}

bool HoldsNumber(std::string_view field) {
  size_t at = field.find_first_not_of(" \t");
  if (at == std::string_view::npos) return false;
  if (field[at] == '+' || field[at] == '-') ++at;
  if (at < field.size() && field[at] == '.') ++at;
  return at < field.size() && IsDigit(field[at]);
}

size_t ColourOutOfRange(const ColourSettings& colours) {
  if (colours.TextForeground < 0 || colours.TextForeground > pc::kHighestForeground)
    return kForegroundField;
  if (colours.TextBackground < 0 || colours.TextBackground > pc::kHighestBackground)
    return kBackgroundField;
  return 0;
}

void RequireColoursInRange(const ColourSettings& colours, std::string_view file_name,
                           const ConfigFieldLines& lines) {
  const size_t field = ColourOutOfRange(colours);
  if (field != 0) throw pc::RunTimeError(pc::kIllegalFunctionCall, file_name, lines[field]);
}

}  // namespace resume
