#include "terminal/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "pc/code_page_437.h"
#include "pc/key_source.h"
#include "pc/keyboard.h"
#include "pc/utf8.h"
#include "terminal/key_tables.h"

namespace terminal {
namespace {

constexpr uint8_t kEsc = pc::kEscape;

// kAnswer: the terminal's answer to a status request, which is no key.
enum class Outcome { kKey, kDropped, kIncomplete, kAnswer };

struct Parsed {
  Outcome outcome;
  size_t length = 0;  // bytes taken by a key or dropped
  uint16_t key = 0;
  int modifiers = 0;
  bool lone_escape = false;
  int64_t wait = 0;  // how long an incomplete key is awaited from its first byte
};

Parsed KeyOf(size_t length, uint16_t key, int modifiers = 0) {
  return {Outcome::kKey, length, key, modifiers};
}
Parsed Dropped(size_t length) {
  return {Outcome::kDropped, length};
}
Parsed Answer(size_t length) {
  return {Outcome::kAnswer, length};
}
Parsed Incomplete(int64_t wait) {
  Parsed parsed{Outcome::kIncomplete};
  parsed.wait = wait;
  return parsed;
}
Parsed LoneEscape() {
  Parsed parsed = KeyOf(1, OrdinaryKey(kEsc));
  parsed.lone_escape = true;
  return parsed;
}

// Sub-parameters after ':' are ignored.
KeyParameters ParseParameters(std::span<const uint8_t> text) {
  KeyParameters parameters;
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') parameters.private_marker = true;
  int index = 0;
  int value = -1;
  bool in_sub_parameter = false;
  auto store = [&] {
    if (value >= 0) (index == 0 ? parameters.first : parameters.second) = value;
    parameters.count = index + 1;
  };
  for (const uint8_t byte : text) {
    if (byte == ';') {
      store();
      if (index < 1) ++index;
      value = -1;
      in_sub_parameter = false;
    } else if (byte == ':') {
      in_sub_parameter = true;
    } else if (byte >= '0' && byte <= '9' && !in_sub_parameter) {
      value = std::min((value < 0 ? 0 : value) * 10 + (byte - '0'), 10'000);
    }
  }
  if (!text.empty()) store();
  return parameters;
}

bool IsParameterByte(uint8_t byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool IsIntermediateByte(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool IsFinalByte(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

bool AllDigits(std::span<const uint8_t> text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](uint8_t b) { return b >= '0' && b <= '9'; });
}

// A sequence whose introducer ([ or O) stands at `at`. An interrupted one (a byte that cannot
// belong to it) is dropped up to that byte, which then starts a key of its own.
Parsed ParseIntroduced(std::span<const uint8_t> s, size_t at, bool timed_out, int extra_modifiers) {
  const bool csi = s[at] == '[';
  size_t i = at + 1;
  if (i == s.size()) {
    if (!timed_out) return Incomplete(kSequenceWait);
    // Nothing followed: Alt with [ or O typed on its own.
    return KeyOf(i, OrdinaryKey(s[at]), kAlt | extra_modifiers);
  }
  if (csi && s[i] == '[') {
    // Esc [ [ and a final: the Linux console's function keys.
    if (i + 1 == s.size()) return timed_out ? Dropped(s.size()) : Incomplete(kSequenceWait);
    const uint8_t final = s[i + 1];
    if (!IsFinalByte(final)) return Dropped(i + 1);
    if (const auto key = LinuxConsoleFunctionKey(final)) return KeyOf(i + 2, *key, extra_modifiers);
    return Dropped(i + 2);
  }
  while (i < s.size() && IsParameterByte(s[i])) ++i;
  const std::span<const uint8_t> parameters = s.subspan(at + 1, i - (at + 1));
  const bool rxvt_shift_final = csi && i < s.size() && s[i] == '$' && AllDigits(parameters);
  if (!rxvt_shift_final) {
    while (i < s.size() && IsIntermediateByte(s[i])) ++i;
  }
  if (i == s.size()) return timed_out ? Dropped(s.size()) : Incomplete(kSequenceWait);
  const uint8_t final = s[i];
  if (!rxvt_shift_final && !IsFinalByte(final)) return Dropped(i);
  if (csi && final == 'n' && i == at + 1 + parameters.size() && AllDigits(parameters))
    return Answer(i + 1);
  const KeyParameters numbers = ParseParameters(parameters);
  const auto key = csi ? CsiKey(numbers, final) : Ss3Key(numbers, final);
  if (!key) return Dropped(i + 1);
  return KeyOf(i + 1, key->key, key->modifiers | extra_modifiers);
}

// An ordinary key: an ASCII byte, or a UTF-8 character as its code page 437 code.
Parsed ParseCharacter(std::span<const uint8_t> s, bool timed_out) {
  const uint8_t lead = s[0];
  if (lead < 0x80) return KeyOf(1, OrdinaryKey(lead));
  const pc::Utf8Step step = pc::DecodeUtf8(s);
  if (step.status == pc::Utf8Status::kMalformed) return Dropped(step.length);
  if (step.status == pc::Utf8Status::kIncomplete)
    return timed_out ? Dropped(step.length) : Incomplete(kSequenceWait);
  const int cp437 = pc::UnicodeToCp437(step.code_point);
  if (cp437 < 0) return Dropped(step.length);
  return KeyOf(step.length, pc::KeyWord(0, static_cast<uint8_t>(cp437)));
}

Parsed ParseKey(std::span<const uint8_t> s, bool timed_out) {
  if (s[0] != kEsc) return ParseCharacter(s, timed_out);
  if (s.size() == 1) return timed_out ? LoneEscape() : Incomplete(kLoneEscapeWait);
  const uint8_t next = s[1];
  if (next == '[' || next == 'O') return ParseIntroduced(s, 1, timed_out, 0);
  if (next == kEsc) {
    // Esc Esc [ ... is how rxvt sends Alt with a cursor or function key; otherwise the first
    // Esc is a key of its own.
    if (s.size() == 2) return timed_out ? LoneEscape() : Incomplete(kLoneEscapeWait);
    if (s[2] == '[' || s[2] == 'O') {
      Parsed inner = ParseIntroduced(s.subspan(1), 1, timed_out, kAlt);
      // An answer right after a typed Esc: the Esc is a key of its own.
      if (inner.outcome == Outcome::kAnswer) return LoneEscape();
      if (inner.outcome != Outcome::kIncomplete) inner.length += 1;
      return inner;
    }
    return LoneEscape();
  }
  Parsed inner = ParseCharacter(s.subspan(1), timed_out);
  if (inner.outcome == Outcome::kIncomplete) return Incomplete(kSequenceWait);
  inner.length += 1;
  inner.modifiers |= kAlt;
  return inner;
}

}  // namespace

void KeyDecoder::Feed(std::span<const uint8_t> bytes, int64_t now, pc::TypeAhead& keys) {
  size_t fed = 0;
  while (fed < bytes.size()) {
    if (pending_length_ == 0) pending_since_ = now;
    const size_t take = std::min(kPendingCapacity - pending_length_, bytes.size() - fed);
    std::memcpy(pending_.data() + pending_length_, bytes.data() + fed, take);
    pending_length_ += take;
    fed += take;
    DecodePending(now, false, keys);
  }
}

void KeyDecoder::Expire(int64_t now, pc::TypeAhead& keys) {
  const auto deadline = Deadline();
  // What settles now would have settled at the deadline had anyone been looking then; the
  // function-digit window counts from there.
  if (deadline && now >= *deadline) DecodePending(*deadline, true, keys);
}

std::optional<int64_t> KeyDecoder::Deadline() const {
  if (pending_length_ == 0) return std::nullopt;
  const Parsed parsed = ParseKey(std::span<const uint8_t>(pending_.data(), pending_length_), false);
  if (parsed.outcome != Outcome::kIncomplete) return pending_since_;
  return pending_since_ + parsed.wait;
}

int KeyDecoder::TakeAnswers() {
  const int answers = answers_;
  answers_ = 0;
  return answers;
}

void KeyDecoder::Reset() {
  pending_length_ = 0;
  skipping_overlong_ = false;
  function_digits_.Reset();
}

void KeyDecoder::SkipRestOfOverlongSequence(size_t& at) {
  const uint8_t byte = pending_[at];
  if (IsParameterByte(byte) || IsIntermediateByte(byte)) {
    ++at;
    return;
  }
  if (IsFinalByte(byte)) ++at;
  skipping_overlong_ = false;
}

void KeyDecoder::DecodePending(int64_t now, bool timed_out, pc::TypeAhead& keys) {
  size_t at = 0;
  while (at < pending_length_) {
    if (skipping_overlong_) {
      SkipRestOfOverlongSequence(at);
      continue;
    }
    const Parsed parsed =
        ParseKey(std::span<const uint8_t>(pending_.data() + at, pending_length_ - at), timed_out);
    if (parsed.outcome == Outcome::kIncomplete) {
      if (at == 0 && pending_length_ == kPendingCapacity) {
        // Longer than any key sends: drop it whole, with the part still to come.
        at = pending_length_;
        skipping_overlong_ = true;
      }
      break;
    }
    if (parsed.outcome == Outcome::kKey) {
      Deliver(WithModifiers(parsed.key, parsed.modifiers), parsed.lone_escape, now, keys);
    } else if (parsed.outcome == Outcome::kAnswer) {
      ++answers_;
    }
    at += parsed.length;
  }
  std::memmove(pending_.data(), pending_.data() + at, pending_length_ - at);
  pending_length_ -= at;
  if (at > 0) pending_since_ = now;
}

void KeyDecoder::Deliver(uint16_t key, bool lone_escape, int64_t now, pc::TypeAhead& keys) {
  keys.Push(function_digits_.Next(key, lone_escape, now));
}

}  // namespace terminal
