#include "platform/res/CheckedFormat.h"

#include <vector>

namespace {

enum class Conversion { Literal, Signed, Unsigned, Char, Floating, Text, Pointer };

struct Spec {
  Conversion conversion = Conversion::Literal;
  std::string flags;
  bool widthArg = false;
  bool precisionArg = false;
  std::string width;
  std::string precision;  // with its '.', or empty
  int lengthBits = 0;     // 8 or 16 for hh/h, else 0
  char letter = 0;
};

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// The run of digits at `i`, which moves past it.
std::string TakeFormatDigits(std::string_view format, std::size_t& i) {
  const std::size_t from = i;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
  return std::string(format.substr(from, i - from));
}

// Flags, width and precision of the conversion at `i`, which moves past them.
void TakeFormatFlagsWidthPrecision(std::string_view format, std::size_t& i, Spec& spec) {
  while (i < format.size() &&
         std::string_view("-+ #0'").find(format[i]) != std::string_view::npos) {
    spec.flags += format[i++];
  }
  if (i < format.size() && format[i] == '*') {
    spec.widthArg = true;
    ++i;
  } else {
    spec.width = TakeFormatDigits(format, i);
  }
  if (i >= format.size() || format[i] != '.') return;
  ++i;
  if (i < format.size() && format[i] == '*') {
    spec.precision = ".";
    spec.precisionArg = true;
    ++i;
  } else {
    spec.precision = "." + TakeFormatDigits(format, i);
  }
}

// Length modifiers: sizes are taken from the arguments, so these only narrow (h, hh).
void TakeFormatLengthModifiers(std::string_view format, std::size_t& i, Spec& spec) {
  while (i < format.size()) {
    const char m = format[i];
    if (m == 'h') {
      spec.lengthBits = spec.lengthBits == 16 ? 8 : 16;
    } else if (m == 'I') {
      if (format.substr(i + 1, 2) == "64" || format.substr(i + 1, 2) == "32") i += 2;
    } else if (std::string_view("lLqjzt").find(m) == std::string_view::npos) {
      return;
    }
    ++i;
  }
}

struct SConversionLetters {
  std::string_view letters;
  Conversion conversion;
};
constexpr SConversionLetters kConversionLetters[] = {
    {"di", Conversion::Signed},         {"uoxX", Conversion::Unsigned}, {"c", Conversion::Char},
    {"eEfFgGaA", Conversion::Floating}, {"s", Conversion::Text},        {"p", Conversion::Pointer},
};

bool TakeFormatConversion(char letter, Spec& spec, std::string* error) {
  if (letter == 'n') return Fail(error, "%n is never allowed");
  for (const SConversionLetters& entry : kConversionLetters) {
    if (entry.letters.find(letter) != std::string_view::npos) {
      spec.conversion = entry.conversion;
      spec.letter = letter;
      return true;
    }
  }
  return Fail(error, FormatC("unknown conversion %%%c", letter));
}

// Splits the format into literal runs and conversions.
bool Parse(std::string_view format, std::vector<std::pair<std::string, Spec>>& parts,
           std::string* error) {
  std::string literal;
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      literal += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      literal += '%';
      ++i;
      continue;
    }
    Spec spec;
    TakeFormatFlagsWidthPrecision(format, i, spec);
    TakeFormatLengthModifiers(format, i, spec);
    if (i >= format.size()) return Fail(error, "the text ends inside a conversion");
    if (!TakeFormatConversion(format[i++], spec, error)) return false;
    parts.emplace_back(std::move(literal), spec);
    literal.clear();
  }
  if (!literal.empty()) parts.emplace_back(std::move(literal), Spec{});
  return true;
}

FormatArgKind Wanted(Conversion c) {
  switch (c) {
    case Conversion::Floating:
      return FormatArgKind::Floating;
    case Conversion::Text:
      return FormatArgKind::Text;
    case Conversion::Pointer:
      return FormatArgKind::Pointer;
    default:
      return FormatArgKind::Integer;
  }
}

const char* KindName(FormatArgKind k) {
  switch (k) {
    case FormatArgKind::Integer:
      return "an integer";
    case FormatArgKind::Floating:
      return "a floating number";
    case FormatArgKind::Text:
      return "a text";
    case FormatArgKind::Pointer:
      return "a pointer";
  }
  return "?";
}

unsigned long long Narrow(unsigned long long v, int bits) {
  return bits >= 64 ? v : (v & ((1ULL << bits) - 1));
}

}  // namespace

bool FormatCheckedValues(std::string& out, std::string_view format, const FormatValue* values,
                         std::size_t count, std::string* error) {
  std::vector<std::pair<std::string, Spec>> parts;
  if (!Parse(format, parts, error)) return false;
  std::string result;
  std::size_t next = 0;
  auto take = [&](FormatArgKind kind, const FormatValue*& value) {
    if (next >= count) return Fail(error, "the text asks for more values than were given");
    value = &values[next++];
    if (value->kind != kind) {
      return Fail(error, FormatC("conversion %zu wants %s but gets %s", next, KindName(kind),
                                 KindName(value->kind)));
    }
    return true;
  };
  for (const auto& [literal, spec] : parts) {
    result += literal;
    if (spec.conversion == Conversion::Literal) continue;
    std::string width = spec.width;
    std::string precision = spec.precision;
    const FormatValue* v = nullptr;
    if (spec.widthArg) {
      if (!take(FormatArgKind::Integer, v)) return false;
      width = std::to_string(v->integer);
    }
    if (spec.precisionArg) {
      if (!take(FormatArgKind::Integer, v)) return false;
      precision = "." + std::to_string(v->integer < 0 ? 0 : v->integer);
    }
    if (!take(Wanted(spec.conversion), v)) return false;
    std::string head = "%";
    head += spec.flags;
    head += width;
    head += precision;
    switch (spec.conversion) {
      case Conversion::Signed: {
        long long n = v->integer;
        if (spec.lengthBits == 16) n = static_cast<short>(n);
        // "hh": the argument's low byte, signed, as printf reads it.
        // NOLINTNEXTLINE(bugprone-signed-char-misuse)
        if (spec.lengthBits == 8) n = static_cast<signed char>(n);
        result += FormatC((head + "lld").c_str(), n);
        break;
      }
      case Conversion::Unsigned: {
        int bits =
            spec.lengthBits ? spec.lengthBits : (v->integerBytes > 0 ? v->integerBytes * 8 : 64);
        unsigned long long n = Narrow(static_cast<unsigned long long>(v->integer), bits);
        result += FormatC((head + "ll" + spec.letter).c_str(), n);
        break;
      }
      case Conversion::Char:
        result += FormatC((head + "c").c_str(), static_cast<int>(v->integer));
        break;
      case Conversion::Floating:
        result += FormatC((head + spec.letter).c_str(), v->floating);
        break;
      case Conversion::Text:
        result += FormatC((head + "s").c_str(), v->text ? v->text : "(null)");
        break;
      case Conversion::Pointer:
        result += FormatC((head + "p").c_str(), v->pointer);
        break;
      case Conversion::Literal:
        break;
    }
  }
  if (next != count)
    return Fail(error, FormatC("%zu values given, the text uses %zu", count, next));
  out = std::move(result);
  return true;
}

bool FormatTextMatches(std::string_view format, std::string_view signature, std::string* error) {
  std::vector<std::pair<std::string, Spec>> parts;
  if (!Parse(format, parts, error)) return false;
  std::string actual;
  for (const auto& [literal, spec] : parts) {
    if (spec.conversion == Conversion::Literal) continue;
    if (spec.widthArg) actual += 'd';
    if (spec.precisionArg) actual += 'd';
    switch (Wanted(spec.conversion)) {
      case FormatArgKind::Integer:
        actual += 'd';
        break;
      case FormatArgKind::Floating:
        actual += 'f';
        break;
      case FormatArgKind::Text:
        actual += 's';
        break;
      case FormatArgKind::Pointer:
        actual += 'p';
        break;
    }
  }
  if (actual != signature) {
    return Fail(error, "the text's conversions are \"" + actual + "\", expected \"" +
                           std::string(signature) + "\"");
  }
  return true;
}
